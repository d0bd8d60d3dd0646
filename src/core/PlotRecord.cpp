#include "PlotRecord.h"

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
QPointF at(double x, double y) {
    const volatile float singleX = float(x), singleY = float(y);
    return {singleX, singleY};
}

} // namespace

QString PlotRecord(const ViewerState& state, bool stay, bool exaggerateDepth, DrawingSurface& surface) {
    if (!stay) surface.Cls();

    const RecordTable& records = state.Records;
    const Cell& row = state.CurrentRecord;
    auto field = [&](int f) -> const Cell& { return records.at(row, f); };

    const double DepthFactor = exaggerateDepth && state.DepthScale == 10 ? 3 : 1;
    // Vertical distance from the epicentre down to the hypocentre, in drawing units.
    auto DepthDrop = [&] { return ((field(9).toNumber() * state.DepthScale) * DepthFactor) * 0.01; };

    // Projection: east points down-right, north up-right.
    double EastUnits = 0, NorthUnits = 0;
    attempt([&] { EastUnits = (field(8).toNumber() - state.OriginLon) * state.MapScale; });
    attempt([&] { NorthUnits = (field(7).toNumber() - state.OriginLat) * state.MapScale; });
    const double PlanX = EastUnits + NorthUnits;
    const double PlanY = NorthUnits / 2 - EastUnits / 2;

    surface.Line(at(PlanX - 10, PlanY + 5), at(PlanX + 10, PlanY - 5), kEpicentreColour);
    surface.Line(at(PlanX - 10, PlanY - 5), at(PlanX + 10, PlanY + 5), kEpicentreColour);
    attempt([&] { surface.Line(at(PlanX, PlanY), at(PlanX, PlanY - DepthDrop()), kHypocentreColour); });
    attempt([&] {
        const double drop = DepthDrop();
        surface.Circle(at(PlanX, PlanY - drop), float(2 * field(10).toNumber()), kHypocentreColour);
    });
    surface.LineFilledBox(at(15, 5), at(500, 25), kFooterColour);

    surface.setCurrentX(float(PlanX - 25));
    surface.setCurrentY(float(PlanY + 20));
    attempt([&] { surface.Print(field(9).toText() + QStringLiteral("km M") + field(10).toText()); });

    surface.setCurrentX(30);
    surface.setCurrentY(20);
    QString summary;
    attempt([&] {
        summary = field(1).toText() + u'/' + field(2).toText() + u'/' + field(3).toText() +
                  QStringLiteral("  ") + field(4).toText() + u':' + field(5).toText() + u':' +
                  field(6).toText() + QStringLiteral("   ") + u'N' + field(7).toText() +
                  QStringLiteral("  E") + field(8).toText() + QStringLiteral("  Dep") + field(9).toText() +
                  QStringLiteral("  M") + field(10).toText() + QStringLiteral("    ") + field(11).toText();
    });
    attempt([&] {
        surface.Print(QStringLiteral("No.") + numberText(state.CurrentRecord.toNumber()) + u'/' +
                      numberText(state.RecordCount.toNumber()) + QStringLiteral("   ") + summary);
    });
    return summary;
}
