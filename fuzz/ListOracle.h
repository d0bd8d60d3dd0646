#pragma once

// What a load must give for a normalised list, worked out the slow and obvious way; the fuzz
// targets hold the real load to it.
#include "core/RecordTable.h"
#include "list/ListLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void broken(const char* target, const char* promise, const QString& detail = QString()) {
    std::fprintf(stderr, "%s: %s %s\n", target, promise, qPrintable(detail));
    std::abort();
}

// How many lines `text` has by the loader's rule: a CR ends a line, a LF right after it belongs
// to the line end, and text after the last CR is one more line.
inline qint64 lineCount(QStringView text) {
    qint64 lines = 0;
    for (qsizetype pos = 0; pos < text.size(); ++lines) {
        qsizetype cr = text.indexOf(u'\r', pos);
        if (cr < 0) cr = text.size();
        pos = cr + 1;
        if (cr < text.size() && pos < text.size() && text[pos] == u'\n') ++pos;
    }
    return lines;
}

// Whether a normalised list holds no field at all: nothing but line ends.
inline bool holdsNothing(QStringView normalised) {
    for (QChar c : normalised)
        if (c != u'\r' && c != u'\n') return false;
    return true;
}

// The side-by-side normalisation as eight whole-text replacements, one after the other.
inline QString sideBySideByPasses(QStringView text) {
    QString result = text.toString();
    for (int k = 7; k >= 2; --k)
        result = replaceAll(result, QString(k, u' '), u" ");
    result = replaceAll(result, u" ", u"\r\n");
    return replaceAll(result, u"\r\n\r\n", u"\r\n");
}

// The table holds the first 12000 lines of the list written with its final line end, empty
// lines at its end left out, twelve to a record, and nothing else; one field per line, cut at the
// longest field the table keeps; the empty lines at the end that the last record needs for its
// twelve fields are its fields.
inline void checkFill(const char* target, const QString& normalised, ListShape shape, const TableFill& fill) {
    const QString written = normalised + QStringLiteral("\r\n");
    // The lines, walked without keeping them: where each starts and ends.
    qint64 lines = 0, lastFull = 0;
    for (qsizetype pos = 0; pos < written.size(); ++lines) {
        qsizetype cr = written.indexOf(u'\r', pos);
        if (cr < 0) cr = written.size();
        const QStringView line = QStringView(written).sliced(pos, cr - pos);
        if (!line.isEmpty()) lastFull = lines + 1;
        // A field longer than the table keeps is cut there (the load's notice says so).
        if (lines < 12000 && fill.table.at(int(lines / 12 + 1), int(lines % 12 + 1)).toText() !=
                                 line.first(std::min<qsizetype>(line.size(), RecordTable::kLongestField)))
            broken(target, "a cell differs from its line", QString::number(lines));
        pos = cr + 1;
        if (cr < written.size() && pos < written.size() && written[pos] == u'\n') ++pos;
    }
    qint64 fields = lastFull;
    const qint64 missing = (12 - lastFull % 12) % 12;
    if (shape == ListShape::OnePerLine && lines - lastFull >= missing) fields += missing;
    if (fill.fields != fields) broken(target, "fields miscounted:", QString::number(fill.fields));
    const qint64 loaded = std::min<qint64>(fields, 12000);
    if (fill.recordCount != (loaded + 11) / 12) broken(target, "record count does not match the lines");
    if (loaded < 12000 && !fill.table.at(int(loaded / 12 + 1), int(loaded % 12 + 1)).isUnset())
        broken(target, "a cell after the last line is set");
    const QString echo = tableEcho(fill.table, fill.recordCount);
    if (echo.count(u'\r') != fill.recordCount) broken(target, "the echo does not hold one line per record");
}
