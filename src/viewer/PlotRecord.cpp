// PlotRecord keeps its historical name and those of its steps (PlanX, DepthFactor, DepthDrop).
#include "viewer/PlotRecord.h"

#include "maps/BaseMaps.h"
#include <optional>
#include <utility>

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

const Cell& field(const ViewerState& state, int f) {
    return state.Records.atCursor(state.CurrentRecord, f);
}

// The record's drawings before the footer box: the epicentre cross, the depth line and the
// hypocentre circle. Returns the epicentre's place on the plan, in drawing units.
QPointF plotMarks(const ViewerState& state, bool exaggerateDepth, DrawingSurface& surface) {
    const ObliqueProjection& view = state.View;

    // The depth is tripled only on the Far East map.
    const double DepthFactor = exaggerateDepth && depthCanBeTripled(view) ? 3 : 1;

    // A coordinate that does not read as a number keeps the origin's value.
    GeoPoint epicentre{view.OriginLat, view.OriginLon};
    attempt([&] { epicentre.lon = field(state, Field::Longitude).toNumber(); });
    attempt([&] { epicentre.lat = field(state, Field::Latitude).toNumber(); });
    const QPointF plan = view.forward(epicentre);
    const double PlanX = plan.x(), PlanY = plan.y();

    surface.Line(single(PlanX - kCrossHalfWidth, PlanY + kCrossHalfHeight),
                 single(PlanX + kCrossHalfWidth, PlanY - kCrossHalfHeight), kEpicentreColour);
    surface.Line(single(PlanX - kCrossHalfWidth, PlanY - kCrossHalfHeight),
                 single(PlanX + kCrossHalfWidth, PlanY + kCrossHalfHeight), kEpicentreColour);
    // Without a depth that reads as a number, neither the depth line nor the circle.
    std::optional<double> drop;
    attempt([&] { drop = view.depthDrop(field(state, Field::Depth).toNumber(), DepthFactor); });
    if (!drop) return plan;
    surface.Line(single(PlanX, PlanY), single(PlanX, PlanY - *drop), kHypocentreColour);
    attempt([&] {
        const double radius = kRadiusPerMagnitude * field(state, Field::Magnitude).toNumber();
        surface.Circle(single(PlanX, PlanY - *drop), float(radius), kHypocentreColour);
    });
    return plan;
}

// The depth/magnitude label beside the epicentre at `plan`.
void plotLabel(const ViewerState& state, QPointF plan, DrawingSurface& surface) {
    surface.setCurrentX(float(plan.x() + kLabelOffset.x()));
    surface.setCurrentY(float(plan.y() + kLabelOffset.y()));
    attempt([&] {
        QString label;
        field(state, Field::Depth).appendText(label);
        label += QLatin1StringView("km M");
        field(state, Field::Magnitude).appendText(label);
        surface.Print(label);
    });
}

// Appends the record's summary line to `out`; nothing when the cursor lies outside the table.
void appendSummary(const ViewerState& state, QString& out) {
    const qsizetype start = out.size();
    try {
        // Each field, then what follows it in the line.
        static constexpr std::pair<int, const char*> kParts[] = {
            {Field::Year, "/"},         {Field::Month, "/"},         {Field::Day, "  "},
            {Field::Hour, ":"},         {Field::Minute, ":"},        {Field::Second, "   N"},
            {Field::Latitude, "  E"},   {Field::Longitude, "  Dep"}, {Field::Depth, "  M"},
            {Field::Magnitude, "    "}, {Field::Place, ""}};
        for (const auto& [f, after] : kParts) {
            field(state, f).appendText(out);
            out += QLatin1StringView(after);
        }
    } catch (const StepError&) {
        out.truncate(start);
    }
}

// The footer's line with the record's number; throws StepError for a cursor or a record count
// that does not read as a number.
QString footerLine(const ViewerState& state) {
    QString line;
    line.reserve(160);
    line += QLatin1StringView("No.");
    appendNumberText(line, state.CurrentRecord.toNumber());
    line += u'/';
    appendNumberText(line, state.RecordCount.toNumber());
    line += QLatin1StringView("   ");
    appendSummary(state, line);
    return line;
}

} // namespace

QString PlotRecord(const ViewerState& state, bool stay, bool exaggerateDepth, DrawingSurface& surface) {
    // A plot over earlier ones first takes back the tail of the footer before it: right of the
    // footer box only the newest footer shows, however many pile up inside it.
    if (stay)
        surface.RemoveTail();
    else
        surface.Cls();

    const QPointF plan = plotMarks(state, exaggerateDepth, surface);
    surface.LineFilledBox(single(kFooterBoxFrom), single(kFooterBoxTo), kFooterColour);
    plotLabel(state, plan, surface);

    surface.setCurrentX(kFooterText.x());
    surface.setCurrentY(kFooterText.y());
    QString summary;
    appendSummary(state, summary);
    attempt([&] { surface.PrintWithTail(footerLine(state), kFooterBoxTo.x()); });
    return summary;
}

void PlotRecordUnderNext(const ViewerState& state, bool exaggerateDepth, DrawingSurface& surface) {
    const QPointF plan = plotMarks(state, exaggerateDepth, surface);
    plotLabel(state, plan, surface);
    surface.setCurrentX(kFooterText.x());
    surface.setCurrentY(kFooterText.y());
    attempt([&] {
        surface.PrintLasting(footerLine(state), kFooterBoxTo.x(), single(kFooterBoxFrom),
                             single(kFooterBoxTo));
    });
}
