#include "ListLoader.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// The line that starts at `pos`, and where the next one starts.
QStringView nextLine(QStringView text, qsizetype& pos) {
    const qsizetype cr = text.indexOf(u'\r', pos);
    const qsizetype end = cr < 0 ? text.size() : cr;
    const QStringView line = text.sliced(pos, end - pos);
    pos = end;
    if (cr >= 0) {
        ++pos;
        if (pos < text.size() && text[pos] == u'\n') ++pos;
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

} // namespace

LoadResult loadThroughScratchFile(const QString& normalised, const QString& path) {
    LoadResult result;
    {
        QStringEncoder encode(QStringConverter::System);
        QByteArray bytes = encode(normalised);
        bytes.append("\r\n");
        if (!ScratchFile::write(path, bytes, result.failure)) return result;
    }

    // Only the lines the table can take are decoded; the lines after them are counted on the
    // bytes, so that a very long list is never held as text a second time.
    QString text;
    {
        QByteArray bytes;
        if (!ScratchFile::read(path, bytes, result.failure)) return result;
        constexpr int tableLines = RecordTable::kLastRow * RecordTable::kLastField;
        qsizetype tableEnd = 0;
        for (int line = 0; line < tableLines && tableEnd < bytes.size(); ++line)
            tableEnd = nextLineEnd(bytes, tableEnd);
        // Keep a leading byte-order mark as the character it was written from.
        QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
        text = decode(QByteArrayView(bytes).first(tableEnd));
        for (qsizetype pos = tableEnd; pos < bytes.size(); ++result.linesUnread)
            pos = nextLineEnd(bytes, pos);
    }

    // The end of the file is reached when nothing is left after the line just read; the file
    // always ends with a line end, so at least one line is read.
    qsizetype pos = 0;
    bool atEnd = false;
    for (int row = 1; row <= RecordTable::kLastRow && !atEnd; ++row) {
        for (int field = 1; field <= RecordTable::kLastField && !atEnd; ++field) {
            result.table.at(row, field) = Cell(nextLine(text, pos).toString());
            result.recordCount = row;
            atEnd = pos >= text.size();
        }
    }
    result.ok = true;
    return result;
}

QString tableEcho(const RecordTable& table, int recordCount) {
    QString echo;
    for (int row = 1; row <= recordCount; ++row) {
        for (int field = 1; field <= RecordTable::kLastField; ++field) {
            echo += table.at(row, field).toText();
            echo += u' ';
        }
        echo += u"\r\n";
    }
    return echo;
}
