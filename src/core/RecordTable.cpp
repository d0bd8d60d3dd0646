#include "core/RecordTable.h"

#include <cmath>

std::size_t RecordTable::index(double row, int field) {
    const double whole = std::nearbyint(row); // NaN stays NaN and fails both tests below
    if (!(whole >= 0 && whole <= kLastRow) || field < 0 || field > kLastField)
        throw StepError("index outside the record table");
    return std::size_t(whole) * (kLastField + 1) + std::size_t(field);
}
