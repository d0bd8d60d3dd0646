#pragma once

// PlotRecord and the names inside it (PlanX, DepthDrop, ...) keep the viewer's historical names.

#include "core/DrawingSurface.h"
#include "viewer/ViewerState.h"

// Colours of the plot, as 0x00BBGGRR.
inline constexpr quint32 kEpicentreColour = 255;      // red
inline constexpr quint32 kHypocentreColour = 7829503; // light red (255, 119, 119)
inline constexpr quint32 kFooterColour = 0xFFFFFF;    // white

// Where the plot puts things, in drawing units.
namespace PlotGeometry {
// The epicentre cross: 20 units wide and 10 high, centred on the epicentre.
inline constexpr double kCrossHalfWidth = 10;
inline constexpr double kCrossHalfHeight = 5;
// The hypocentre circle's radius per unit of magnitude.
inline constexpr double kRadiusPerMagnitude = 2;
// The depth/magnitude label's top-left corner, from the epicentre.
inline constexpr QPointF kLabelOffset{-25, 20};
// The white footer box along the bottom of the surface, and where its line starts.
inline constexpr QPointF kFooterBoxFrom{15, 5};
inline constexpr QPointF kFooterBoxTo{500, 25};
inline constexpr QPointF kFooterText{30, 20};
} // namespace PlotGeometry

// Draws the record under the cursor onto `surface` with the view in force: the epicentre
// cross, the depth line, the hypocentre circle, the depth/magnitude label, and the footer with
// the record's number and summary. `stay` keeps what is already drawn, but for the part of the
// footer before it that ran past the footer box's right end; `exaggerateDepth` triples the
// depth on a view whose depth scale is 10.
//
// Returns the summary line (empty when the cursor lies outside the table). A step that cannot
// run (a field that does not read as a number, a cursor outside the table) is skipped and the
// next one runs.
QString PlotRecord(const ViewerState& state, bool stay, bool exaggerateDepth, DrawingSurface& surface);

// What PlotRecord(state, true, exaggerateDepth, surface) leaves of the record under the cursor
// once the next record is plotted over it with "STAY": its cross, depth line, circle and label,
// and of its footer only what neither the next footer box nor the taking back of its tail
// covers. ALL plots every record but the last this way: the footer box and the footer line,
// most of a plot's work, are drawn once. Takes back no tail before it.
void PlotRecordUnderNext(const ViewerState& state, bool exaggerateDepth, DrawingSurface& surface);
