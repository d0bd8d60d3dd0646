#pragma once

#include "core/RecordTable.h"
#include "list/Normalise.h"
#include "list/ScratchFile.h"

#include <QString>

inline constexpr const char* kScratchFileName = "eqmap.tmp";
// The fields a table takes: twelve to a record.
inline constexpr int kFieldsPerRecord = RecordTable::kLastField;
inline constexpr qint64 kFieldsTaken = qint64(RecordTable::kLastRow) * kFieldsPerRecord;

// The two shapes a pasted list comes in, and their loads: LOAD(IE) for records side by side,
// one on each line; LOAD(NN) for one field on each line.
enum class ListShape { SideBySide, OnePerLine };

// A new table filled from a list with one field on each line, twelve lines to a record. A CR
// ends a line and a LF right after it belongs to the line end; a LF alone is an ordinary
// character; a line end at the very end of the text closes the last line and opens none.
// Empty lines at the very end of the list open no record. A list loaded one field per line
// keeps as many of them as its last record needs for its twelve fields: there they are that
// record's empty last fields.
struct TableFill {
    RecordTable table;   // every cell the fill did not reach is unset
    int recordCount = 0; // the row of the last line read, 1 .. 1000; 0 for a list of no field
    qint64 fields = 0;   // the list's lines, those it ends with that are empty left out as above
    // Fields the table took that were longer than RecordTable::kLongestField: each was cut there.
    qint64 longFields = 0;
    int firstLongRecord = 0; // the record of the first of them
};
// The table keeps the text, and its cells read their lines in it.
TableFill fillTable(QString text, ListShape shape);
TableFill fillTable(QStringView text, ListShape shape);

// Loading of a normalised list (one field per line, CR LF line ends) through the scratch file:
// the text and one CR LF are written in the system's narrow encoding, read back, and filled
// into a new table as the list's shape has it.
struct LoadResult : TableFill {
    bool ok = false;
    FileFailure failure; // when !ok
};
LoadResult loadThroughScratchFile(const QString& normalised, ListShape shape, const QString& path,
                                  const std::function<void()>& whileWaiting = {});

// What a load has to tell the user beside loading: a list cut at 1000 records, and a list whose
// lines do not hold twelve fields each (side by side) or whose fields are not a multiple of
// twelve (one per line), which puts the records after the fault out of step.
struct LoadNotices {
    Q_DECLARE_TR_FUNCTIONS(LoadNotices)

  public:
    ListShape shape = ListShape::SideBySide;
    qint64 recordsLeftOut = 0;
    SideBySideShape lines;   // side by side only
    qint64 fieldsTaken = 0;  // one per line: the fields the table took
    qint64 longFields = 0;   // fields cut at RecordTable::kLongestField
    int firstLongRecord = 0; // and the record of the first
    QString message() const; // empty when there is nothing to tell
    // The part of the message that says the records are out of step; empty when they are not.
    QString outOfStep() const;
    // The part that says fields were cut; empty when none was.
    QString cutFields() const;
};

// What a load of the whole list would say of its records being out of step or of a field too
// long, with no 1000-record cut and no scratch file: empty when every record of the list is
// whole and readable. A conversion passes a list on only when this is empty.
QString listFault(QStringView paste, ListShape shape);

struct ListLoad {
    enum class Status { Loaded, NothingToLoad, Failed };
    Status status = Status::Failed;
    FileFailure failure; // when Failed
    TableFill fill;      // when Loaded
    LoadNotices notices; // when Loaded
};

// Normalises a paste for its shape and loads it through the scratch file at `scratchPath`,
// making its folder (mode 0700) if it is missing. A paste of nothing but spaces and line breaks
// has nothing to load: the file is not touched. `whileWaiting` runs while the load waits for
// another program to let go of the scratch file.
ListLoad loadList(QStringView paste, ListShape shape, const QString& scratchPath,
                  const std::function<void()>& whileWaiting = {});

// The table shown back to the user: rows 1 .. recordCount, each field followed by a space and
// each row by CR LF.
QString tableEcho(const RecordTable& table, int recordCount);
