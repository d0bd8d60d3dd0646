#pragma once

#include "core/Cell.h"

#include <algorithm>
#include <vector>

// The fields of a hypocentre record, numbered as the table holds them.
namespace Field {
enum : int {
    Year = 1,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    Latitude,  // degrees north
    Longitude, // degrees east
    Depth,     // km
    Magnitude,
    Place,
    Extra, // a twelfth field, kept but never drawn
};
} // namespace Field

// The hypocentre record table: rows 0..1000 and fields 0..12 of cells. Rows 1..1000 and
// fields 1..12 carry data. Every access is checked against the bounds: an index outside them
// throws StepError and never touches memory outside the table.
class RecordTable {
  public:
    static constexpr int kLastRow = 1000;
    static constexpr int kLastField = Field::Extra;
    // The longest field a record keeps, in characters. No catalogue or list gives one near it
    // (places run to a few dozen characters); a longer one is a fault of the source, and drawing
    // it would hold the viewer for as long as its text takes to lay out.
    static constexpr qsizetype kLongestField = 1000;

    // The table holds memory only for the rows up to the last one written: every cell beyond
    // reads as unset.
    RecordTable() = default;

    const Cell& at(int row, int field) const { return cell(index(row, field)); }
    Cell& at(int row, int field) { return writable(index(row, field)); }

    // The row under a cursor: the cursor is turned into a whole row number first (half to even);
    // a cursor that does not read as a number throws StepError.
    const Cell& atCursor(const Cell& cursor, int field) const {
        return cell(index(cursor.toNumber(), field));
    }
    Cell& atCursor(const Cell& cursor, int field) { return writable(index(cursor.toNumber(), field)); }

    // Keeps `text` as long as the table, or a table moved from it, lives: the text that its
    // cells made with Cell::inPlace read. Returns the kept text.
    QStringView keep(QString text) {
        kept_.push_back(std::move(text));
        return kept_.back();
    }

    // Writes Cell::inPlace(text) to the cell after the last one the table holds, field 0 of every
    // row left unset: into a table that holds nothing yet, fields 1..12 of row 1, then those of
    // row 2, and so on. For a fill that goes field by field, without the checks and the
    // assignment of at(). Past the last row throws StepError, as at() does.
    void appendInPlace(QStringView text) {
        if (cells_.size() % kRowCells == 0) {             // a row begins
            if (cells_.empty()) cells_.resize(kRowCells); // row 0, never written by a fill
            if (cells_.size() > std::size_t(kLastRow) * kRowCells)
                throw StepError("index outside the record table");
            cells_.emplace_back(); // field 0
        }
        cells_.push_back(Cell::inPlace(text));
    }

    // Makes room for rows 0 .. lastRow at once, for a fill that knows how far it will go.
    void reserveRows(int lastRow) {
        cells_.reserve(std::size_t(std::clamp(lastRow, 0, kLastRow) + 1) * kRowCells);
    }

    // A row given as a fraction would be cut silently: say atCursor(Cell(row), field) instead.
    const Cell& at(double row, int field) const = delete;
    Cell& at(double row, int field) = delete;

  private:
    static constexpr std::size_t kRowCells = kLastField + 1;
    static std::size_t index(double row, int field);
    const Cell& cell(std::size_t i) const {
        static const Cell unset;
        return i < cells_.size() ? cells_[i] : unset;
    }
    Cell& writable(std::size_t i) {
        if (i >= cells_.size()) cells_.resize((i / kRowCells + 1) * kRowCells);
        return cells_[i];
    }

    std::vector<Cell> cells_;
    std::vector<QString> kept_; // the texts that cells read in place
};
