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

} // namespace

LoadResult loadThroughScratchFile(const QString& normalised, const QString& path) {
    LoadResult result;
    {
        QStringEncoder encode(QStringConverter::System);
        QByteArray bytes = encode(normalised);
        bytes.append("\r\n");
        if (!ScratchFile::write(path, bytes, result.failure)) return result;
    }

    QString text;
    {
        QByteArray bytes;
        if (!ScratchFile::read(path, bytes, result.failure)) return result;
        // Keep a leading byte-order mark as the character it was written from.
        QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
        text = decode(bytes);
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
    for (; pos < text.size(); ++result.linesUnread)
        nextLine(text, pos);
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
