#pragma once

#include "RecordTable.h"
#include "ScratchFile.h"

#include <QString>

// Loading of a normalised list (one field per line, CR LF line ends) through the scratch file
// into a fresh record table, twelve lines to a record.
struct LoadResult {
    bool ok = false;
    FileFailure failure;    // when !ok
    RecordTable table;      // every cell the load did not reach is unset
    int recordCount = 0;    // the row of the last line read, 1 .. 1000
    qint64 linesUnread = 0; // lines after the 12000th, left in the file
};

inline constexpr const char* kScratchFileName = "eqmap.tmp";

// Writes `normalised` and one CR LF to `path` in the system's narrow encoding, reads the file
// back and fills a new table. A CR ends a line and a LF right after it belongs to the line end;
// a LF alone is an ordinary character.
LoadResult loadThroughScratchFile(const QString& normalised, const QString& path);

// The table shown back to the user: rows 1 .. recordCount, each field followed by a space and
// each row by CR LF.
QString tableEcho(const RecordTable& table, int recordCount);
