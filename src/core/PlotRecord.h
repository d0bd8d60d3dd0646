#pragma once

#include "DrawingSurface.h"
#include "ViewerState.h"

// Colours of the plot, as 0x00BBGGRR.
inline constexpr quint32 kEpicentreColour = 255;      // red
inline constexpr quint32 kHypocentreColour = 7829503; // light red (255, 119, 119)
inline constexpr quint32 kFooterColour = 0xFFFFFF;    // white

// Draws the record under the cursor onto `surface` with the view in force: the epicentre
// cross, the depth line, the hypocentre circle, the depth/magnitude label, and the footer with
// the record's number and summary. `stay` keeps what is already drawn; `exaggerateDepth`
// triples the depth on a view whose depth scale is 10.
//
// Returns the summary line (empty when the cursor lies outside the table). A step that cannot
// run (a field that does not read as a number, a cursor outside the table) is skipped and the
// next one runs.
QString PlotRecord(const ViewerState& state, bool stay, bool exaggerateDepth, DrawingSurface& surface);
