// PlotRecord keeps its historical name and those of its steps (PlanX, DepthFactor, DepthDrop).
#include "PlotRecord.h"

#include "MapCatalogue.h"

using namespace PlotGeometry;

namespace {

// Runs one step of the plot; a step that fails is skipped as a whole.
template <class Step> void attempt(Step&& step) {
    try {
        step();
    } catch (const StepError&) {
    }
}

// Coordinates reach the surface in single precision. The rounding goes through memory: GCC 12
// at -O2 vectorises the two conversions of a point and then drops them as if double -> float
// -> double changed nothing, which moved plots by a pixel at half-pixel positions.
QPointF single(double x, double y) {
    const volatile float singleX = float(x), singleY = float(y);
    return {singleX, singleY};
}
QPointF single(QPointF p) {
    return single(p.x(), p.y());
}

} // namespace

QString PlotRecord(const ViewerState& state, bool stay, bool exaggerateDepth, DrawingSurface& surface) {
    // A plot over earlier ones first takes back the tail of the footer before it: right of the
    // footer box only the newest footer shows, however many pile up inside it.
    if (stay)
        surface.RemoveTail();
    else
        surface.Cls();

    const ObliqueProjection& view = state.View;
    auto field = [&](int f) -> const Cell& { return state.Records.atCursor(state.CurrentRecord, f); };

    // The depth is tripled only on the Far East map.
    const double DepthFactor = exaggerateDepth && depthCanBeTripled(view) ? 3 : 1;
    auto DepthDrop = [&] { return view.depthDrop(field(Field::Depth).toNumber(), DepthFactor); };

    // A coordinate that does not read as a number keeps the origin's value.
    GeoPoint epicentre{view.OriginLat, view.OriginLon};
    attempt([&] { epicentre.lon = field(Field::Longitude).toNumber(); });
    attempt([&] { epicentre.lat = field(Field::Latitude).toNumber(); });
    const QPointF plan = view.forward(epicentre);
    const double PlanX = plan.x(), PlanY = plan.y();

    surface.Line(single(PlanX - kCrossHalfWidth, PlanY + kCrossHalfHeight),
                 single(PlanX + kCrossHalfWidth, PlanY - kCrossHalfHeight), kEpicentreColour);
    surface.Line(single(PlanX - kCrossHalfWidth, PlanY - kCrossHalfHeight),
                 single(PlanX + kCrossHalfWidth, PlanY + kCrossHalfHeight), kEpicentreColour);
    attempt(
        [&] { surface.Line(single(PlanX, PlanY), single(PlanX, PlanY - DepthDrop()), kHypocentreColour); });
    attempt([&] {
        const double drop = DepthDrop();
        const double radius = kRadiusPerMagnitude * field(Field::Magnitude).toNumber();
        surface.Circle(single(PlanX, PlanY - drop), float(radius), kHypocentreColour);
    });
    surface.LineFilledBox(single(kFooterBoxFrom), single(kFooterBoxTo), kFooterColour);

    surface.setCurrentX(float(PlanX + kLabelOffset.x()));
    surface.setCurrentY(float(PlanY + kLabelOffset.y()));
    attempt([&] {
        surface.Print(field(Field::Depth).toText() + QStringLiteral("km M") +
                      field(Field::Magnitude).toText());
    });

    surface.setCurrentX(kFooterText.x());
    surface.setCurrentY(kFooterText.y());
    QString summary;
    attempt([&] {
        auto text = [&](int f) { return field(f).toText(); };
        summary = text(Field::Year) + u'/' + text(Field::Month) + u'/' + text(Field::Day) +
                  QStringLiteral("  ") + text(Field::Hour) + u':' + text(Field::Minute) + u':' +
                  text(Field::Second) + QStringLiteral("   N") + text(Field::Latitude) +
                  QStringLiteral("  E") + text(Field::Longitude) + QStringLiteral("  Dep") +
                  text(Field::Depth) + QStringLiteral("  M") + text(Field::Magnitude) +
                  QStringLiteral("    ") + text(Field::Place);
    });
    attempt([&] {
        surface.PrintWithTail(QStringLiteral("No.") + numberText(state.CurrentRecord.toNumber()) + u'/' +
                                  numberText(state.RecordCount.toNumber()) + QStringLiteral("   ") + summary,
                              kFooterBoxTo.x());
    });
    return summary;
}
