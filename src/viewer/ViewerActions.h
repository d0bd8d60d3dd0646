#pragma once

#include "list/ListLoader.h"
#include "picture/PictureBox.h"
#include "viewer/ViewerState.h"

#include <optional>

// What the window's procedures do to the viewer's state and its drawing surface, shared with the
// command line's renderer, so that the two draw the same picture from the same steps.
namespace ViewerActions {

// A load's table put in force: the record count, and the field counter and the cursor on 1.
void takeLoad(ViewerState& state, TableFill&& fill);

// The record under the cursor plotted again, as a map choice and "x3 Depth" do. A cursor left
// past the last loaded record (by ALL) first comes back to the last record, as "↓" would take
// it: the plot never draws a record that does not exist. Returns the record's summary line.
QString redrawRecord(ViewerState& state, DrawingSurface& surface, bool stay, bool exaggerateDepth);

// A map choice: the map's picture on the surface (every drawing on the old one gone), its view
// in force, and the record under the cursor plotted again. Returns the record's summary line.
QString chooseMap(ViewerState& state, PictureBox& surface, const QImage& picture, int map, bool stay,
                  bool exaggerateDepth);

// ALL, once "STAY" is ticked: every record from 1 to the record count (read once, before the
// loop) plotted over the picture, the cursor left one past the last. Returns the last record's
// summary line, or nothing when no record was plotted.
std::optional<QString> plotAll(ViewerState& state, PictureBox& surface, bool exaggerateDepth);

} // namespace ViewerActions
