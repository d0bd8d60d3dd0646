#pragma once

#include "core/Cell.h"

// Cursor moves of the arrow buttons. The cursor and the record count only ever hold whole
// numbers or nothing, so none of these can fail.

// Back by `step` records, never below record 1.
inline Cell stepBack(const Cell& cursor, int step) {
    const double moved = cursor.toNumber() - step;
    return moved < 1 ? Cell(1.0) : Cell(moved);
}

// Forward by `step` records, never past the record count; beyond it the cursor becomes a copy
// of the count, so an unset count leaves the cursor unset.
inline Cell stepForward(const Cell& cursor, int step, const Cell& recordCount) {
    const double moved = cursor.toNumber() + step;
    return moved > recordCount.toNumber() ? recordCount : Cell(moved);
}
