#pragma once

#include "Cell.h"

#include <vector>

// The hypocentre record table: rows 0..1000 and fields 0..12 of cells. Rows 1..1000 and
// fields 1..12 carry data (1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7 latitude in
// degrees north, 8 longitude in degrees east, 9 depth in km, 10 magnitude, 11 place, 12 a
// twelfth field kept but never drawn). Every access is checked against the bounds: an index
// outside them throws StepError and never touches memory outside the table.
class RecordTable {
  public:
    static constexpr int kLastRow = 1000;
    static constexpr int kLastField = 12;

    RecordTable() : cells_(std::size_t(kLastRow + 1) * (kLastField + 1)) {}

    const Cell& at(const Cell& row, int field) const { return cells_[index(row.toNumber(), field)]; }
    Cell& at(const Cell& row, int field) { return cells_[index(row.toNumber(), field)]; }
    const Cell& at(int row, int field) const { return cells_[index(row, field)]; }
    Cell& at(int row, int field) { return cells_[index(row, field)]; }

  private:
    // A row given as a number is turned into a whole row number first (half to even).
    static std::size_t index(double row, int field);

    std::vector<Cell> cells_;
};
