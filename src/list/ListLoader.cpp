#include "list/ListLoader.h"

#include "list/ScratchFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace {

// The line that starts at `pos`, and where the next one starts.
QStringView nextLine(QStringView text, qsizetype& pos) {
    // Lines of a table are a few characters each: a plain loop finds their ends sooner than a
    // call of indexOf() does.
    const char16_t* const chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype end = pos;
    while (end < size && chars[end] != u'\r')
        ++end;
    const QStringView line = text.sliced(pos, end - pos);
    pos = end;
    if (end < size) {
        ++pos;
        if (pos < size && chars[pos] == u'\n') ++pos;
    }
    return line;
}

// Where the line that starts at byte `pos` ends, its line end included: the same rule as
// nextLine, on the file's bytes. A CR byte is the character CR in the system's narrow
// encoding (UTF-8 here, as Qt takes it on every Unix system), never part of another character.
qsizetype nextLineEnd(QByteArrayView bytes, qsizetype pos) {
    const qsizetype cr = bytes.indexOf('\r', pos);
    if (cr < 0) return bytes.size();
    pos = cr + 1;
    return pos < bytes.size() && bytes[pos] == '\n' ? pos + 1 : pos;
}

// How many CRs, each the end of a line, the text holds: with std::count, which the compiler
// can do many characters a step, where Qt's count() reads one at a time.
qint64 crCount(QStringView text) {
    return std::count(text.utf16(), text.utf16() + text.size(), u'\r');
}
qint64 crCount(QByteArrayView text) {
    return std::count(text.data(), text.data() + text.size(), '\r');
}

// Where the text ends without the line end (CR, or CR LF) it ends with; `end` itself when it
// ends with none. A LF alone is a character of a line.
template <class View> qsizetype beforeLineEnd(View text, qsizetype end) {
    if (end >= 2 && text[end - 1] == u'\n' && text[end - 2] == u'\r') return end - 2;
    if (end >= 1 && text[end - 1] == u'\r') return end - 1;
    return end;
}

// The text without the empty lines it ends with: without the line ends that close nothing but
// empty lines, and without the last line end before them, which closes the last line that is
// not empty.
//
// One field per line, though, an empty line is an empty field: as many of those empty lines
// as the last record needs for its twelve fields stay (with their line ends), when the list
// has that many. Side by side, a record's fields stand on its own pasted line, so the empty
// lines after the last one are never its fields: none stays.
template <class View> View withoutTrailingEmptyLines(View text, ListShape shape) {
    qsizetype end = text.size();
    qint64 lineEnds = 0;
    for (qsizetype shorter; (shorter = beforeLineEnd(text, end)) != end; end = shorter)
        ++lineEnds;
    // Every line end but the last one taken closes an empty line; the last one closes the last
    // line that is not empty, if there is one.
    if (shape == ListShape::SideBySide || end == 0 || lineEnds < 2) return text.first(end);
    const qint64 emptyLines = lineEnds - 1;
    const qint64 lines = crCount(text.first(end)) + 1; // every CR ends a line
    const qint64 missing = (kFieldsPerRecord - lines % kFieldsPerRecord) % kFieldsPerRecord;
    if (missing == 0 || missing > emptyLines) return text.first(end);
    // Keep `missing` empty lines: take off the line ends of the others only.
    end = text.size();
    for (qint64 extra = emptyLines - missing; extra > 0; --extra)
        end = beforeLineEnd(text, end);
    return text.first(end);
}

qint64 linesOf(QByteArrayView bytes) {
    qint64 lines = 0;
    for (qsizetype pos = 0; pos < bytes.size(); ++lines)
        pos = nextLineEnd(bytes, pos);
    return lines;
}

bool holdsNoField(QStringView normalised) {
    for (QChar c : normalised)
        if (c != u'\r' && c != u'\n') return false;
    return true;
}

} // namespace

TableFill fillTable(QStringView text, ListShape shape) {
    return fillTable(text.toString(), shape);
}

TableFill fillTable(QString owned, ListShape shape) {
    TableFill fill;
    // One text for the whole table: its cells read their lines in place, so that a load makes
    // no string for each of its 12,000 fields.
    QStringView text = withoutTrailingEmptyLines(fill.table.keep(std::move(owned)), shape);
    // At most one more than the lines: every CR ends one, and the last may have no line end.
    const qsizetype lines = text.isEmpty() ? 0 : crCount(text) + 1;
    fill.table.reserveRows(
        int(std::min<qsizetype>((lines + kFieldsPerRecord - 1) / kFieldsPerRecord, RecordTable::kLastRow)));
    qsizetype pos = 0;
    for (int row = 1; row <= RecordTable::kLastRow && pos < text.size(); ++row) {
        for (int field = 1; field <= RecordTable::kLastField && pos < text.size(); ++field) {
            QStringView line = nextLine(text, pos);
            if (line.size() > RecordTable::kLongestField) [[unlikely]] {
                line = line.first(RecordTable::kLongestField);
                if (fill.longFields++ == 0) fill.firstLongRecord = row;
            }
            fill.table.appendInPlace(line); // row `row`, field `field`
            fill.recordCount = row;
            ++fill.fields;
        }
    }
    while (pos < text.size()) { // lines after those the table takes are counted, not kept
        nextLine(text, pos);
        ++fill.fields;
    }
    return fill;
}

LoadResult loadThroughScratchFile(const QString& normalised, ListShape shape, const QString& path,
                                  const std::function<void()>& whileWaiting) {
    LoadResult result;
    QByteArray bytes;
    {
        QStringEncoder encode(QStringConverter::System);
        QByteArray written = encode(normalised);
        written.append("\r\n");
        ScratchFile::ReadBack readBack =
            ScratchFile::writeAndReadBack(path, written, ScratchFile::kLockWait, whileWaiting);
        if (!readBack.ok) {
            result.failure = std::move(readBack.failure);
            return result;
        }
        bytes = std::move(readBack.bytes);
    }

    // Only the lines the table can take are decoded; the lines after them are counted on the
    // bytes, so that a very long list is never held as text a second time.
    const QByteArrayView list = withoutTrailingEmptyLines(QByteArrayView(bytes), shape);
    // A list of fewer CRs than the table takes lines has at most as many lines as it takes.
    qsizetype tableEnd = crCount(list) < kFieldsTaken ? list.size() : 0;
    for (qint64 line = 0; line < kFieldsTaken && tableEnd < list.size(); ++line)
        tableEnd = nextLineEnd(list, tableEnd);
    // Keep a leading byte-order mark as the character it was written from.
    QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    static_cast<TableFill&>(result) = fillTable(QString(decode(list.first(tableEnd))), shape);
    result.fields += linesOf(list.sliced(tableEnd));
    result.ok = true;
    return result;
}

ListLoad loadList(QStringView paste, ListShape shape, const QString& scratchPath,
                  const std::function<void()>& whileWaiting) {
    ListLoad load;
    // Side by side, the scan that normalises the paste also finds how its fields fall on its lines.
    SideBySideList sideBySide;
    if (shape == ListShape::SideBySide) sideBySide = normaliseSideBySideWithShape(paste, kFieldsTaken);
    const QString normalised =
        shape == ListShape::SideBySide ? std::move(sideBySide.normalised) : normaliseOnePerLine(paste);
    if (holdsNoField(normalised)) {
        load.status = ListLoad::Status::NothingToLoad;
        return load;
    }
    // The user's cache folder may not exist yet.
    if (auto failure = ScratchFolder::make(QFileInfo(scratchPath).path())) {
        load.failure = std::move(*failure);
        return load;
    }
    LoadResult result = loadThroughScratchFile(normalised, shape, scratchPath, whileWaiting);
    if (!result.ok) {
        load.failure = result.failure;
        return load;
    }
    load.status = ListLoad::Status::Loaded;
    load.notices.shape = shape;
    const qint64 taken = std::min(result.fields, kFieldsTaken);
    load.notices.recordsLeftOut = (result.fields - taken + kFieldsPerRecord - 1) / kFieldsPerRecord;
    load.notices.fieldsTaken = taken;
    load.notices.longFields = result.longFields;
    load.notices.firstLongRecord = result.firstLongRecord;
    // The scan took the fields as far as the last one not empty; should the file have given
    // another count, the lines are counted again with the file's.
    if (shape == ListShape::SideBySide)
        load.notices.lines = sideBySide.fields == result.fields
                                 ? sideBySide.shape
                                 : sideBySideShape(paste, result.fields, kFieldsTaken);
    load.fill = std::move(result);
    return load;
}

QString LoadNotices::message() const {
    QStringList parts;
    if (recordsLeftOut > 0) {
        QString cut =
            tr("The list holds more than %1 records: the first %1 were loaded and the %n record(s) after "
               "them were left out.",
               nullptr, int(std::min<qint64>(recordsLeftOut, INT_MAX)))
                .arg(RecordTable::kLastRow);
        if (shape == ListShape::SideBySide && lines.linesLeftOut > 0)
            cut += u' ' + tr("That is the last %n pasted line(s).", nullptr,
                             int(std::min<qint64>(lines.linesLeftOut, INT_MAX)));
        parts << cut;
    }
    if (const QString step = outOfStep(); !step.isEmpty()) parts << step;
    if (const QString cut = cutFields(); !cut.isEmpty()) parts << cut;
    return parts.join(QLatin1String("\n\n"));
}

QString LoadNotices::outOfStep() const {
    if (shape == ListShape::SideBySide && lines.oddLines > 0) {
        return tr("Line %1 of the list holds %n field(s), not 12, so every record after it is shifted: its "
                  "fields went into the wrong places.",
                  nullptr, int(std::min<qint64>(lines.firstOddFields, INT_MAX)))
                   .arg(lines.firstOddLine) +
               u' ' +
               tr("%n line(s) of the list hold(s) other than 12 fields.", nullptr,
                  int(std::min<qint64>(lines.oddLines, INT_MAX)));
    }
    if (fieldsTaken % kFieldsPerRecord != 0) {
        return tr("The list gives %1 fields, which is not a multiple of 12: a field is missing or one too "
                  "many, "
                  "so the records after it are shifted and the last record is incomplete.")
            .arg(fieldsTaken);
    }
    return {};
}

QString LoadNotices::cutFields() const {
    if (longFields == 0) return {};
    return tr("Record %1 holds a field of more than %2 characters, longer than any list or catalogue gives: "
              "%n such field(s) were cut there.",
              nullptr, int(std::min<qint64>(longFields, INT_MAX)))
        .arg(firstLongRecord)
        .arg(RecordTable::kLongestField);
}

QString listFault(QStringView paste, ListShape shape) {
    LoadNotices notices;
    notices.shape = shape;
    QString written;
    if (shape == ListShape::SideBySide) {
        // Every line taken: a conversion has no cap.
        SideBySideList list = normaliseSideBySideWithShape(paste, std::numeric_limits<qint64>::max());
        notices.lines = list.shape;
        notices.fieldsTaken = list.fields;
        if (QString step = notices.outOfStep(); !step.isEmpty()) return step;
        written = std::move(list.normalised);
    } else {
        written = normaliseOnePerLine(paste);
    }
    // The fields as a load counts them: the normalised text and its final line end, without the
    // empty lines the last record does not need.
    written += QLatin1String("\r\n");
    const QStringView list = withoutTrailingEmptyLines(QStringView(written), shape);
    qint64 fields = 0;
    for (qsizetype pos = 0; pos < list.size(); ++fields) {
        if (nextLine(list, pos).size() > RecordTable::kLongestField && notices.longFields++ == 0)
            notices.firstLongRecord = int(std::min<qint64>(fields / kFieldsPerRecord + 1, INT_MAX));
    }
    if (shape == ListShape::OnePerLine) {
        notices.fieldsTaken = fields;
        if (QString step = notices.outOfStep(); !step.isEmpty()) return step;
    }
    return notices.cutFields();
}

QString tableEcho(const RecordTable& table, int recordCount) {
    QString echo;
    for (int row = 1; row <= recordCount; ++row) {
        for (int field = 1; field <= RecordTable::kLastField; ++field) {
            table.at(row, field).appendText(echo);
            echo += u' ';
        }
        echo += u"\r\n";
    }
    return echo;
}
