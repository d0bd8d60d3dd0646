#include "viewer/ViewerActions.h"

#include "maps/BaseMaps.h"
#include "viewer/PlotRecord.h"
#include "viewer/Stepping.h"

#include <utility>

void ViewerActions::takeLoad(ViewerState& state, TableFill&& fill) {
    state.Records = std::move(fill.table);
    state.RecordCount = Cell(double(fill.recordCount));
    state.FieldIndex = Cell(1.0);
    state.CurrentRecord = Cell(1.0);
}

QString ViewerActions::redrawRecord(ViewerState& state, DrawingSurface& surface, bool stay,
                                    bool exaggerateDepth) {
    // Before any load the count is unset and there is no last record to come back to.
    const double last = state.RecordCount.toNumber();
    if (last >= 1 && state.CurrentRecord.toNumber() > last)
        state.CurrentRecord = stepForward(state.CurrentRecord, 1, state.RecordCount);
    return PlotRecord(state, stay, exaggerateDepth, surface);
}

QString ViewerActions::chooseMap(ViewerState& state, PictureBox& surface, const QImage& picture, int map,
                                 bool stay, bool exaggerateDepth) {
    surface.setPicture(picture);
    state.View = baseMap(map).view;
    return redrawRecord(state, surface, stay, exaggerateDepth);
}

std::optional<QString> ViewerActions::plotAll(ViewerState& state, PictureBox& surface, bool exaggerateDepth) {
    const double last = state.RecordCount.toNumber();
    state.CurrentRecord = Cell(1.0);
    if (!(state.CurrentRecord.toNumber() <= last)) return std::nullopt;
    // The same picture as plotting every record in turn with "STAY" ticked, but each record
    // before the last draws only what the records after it leave showing. Nothing is shown
    // before the loop ends, so only the last record's summary can ever be seen.
    // One notice of the change for the whole picture rather than one for each of its drawings.
    auto changed = std::exchange(surface.changed, nullptr);
    surface.RemoveTail();
    for (; state.CurrentRecord.toNumber() + 1 <= last;
         state.CurrentRecord = Cell(state.CurrentRecord.toNumber() + 1))
        PlotRecordUnderNext(state, exaggerateDepth, surface);
    const QString summary = PlotRecord(state, true, exaggerateDepth, surface);
    state.CurrentRecord = Cell(state.CurrentRecord.toNumber() + 1);
    surface.changed = std::move(changed);
    if (surface.changed) surface.changed();
    return summary;
}
