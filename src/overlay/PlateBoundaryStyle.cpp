#include "overlay/PlateBoundaryStyle.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The point at arc length `s` along the line, whose cumulative lengths are `at`. `i` is where
// the search starts and is left where it ended: asked for lengths that grow, one walk does all.
QPointF pointAlong(const QPolygonF& line, const std::vector<double>& at, double s, std::size_t& i) {
    i = std::max<std::size_t>(i, 1);
    while (i + 1 < at.size() && at[i] < s)
        ++i;
    const double length = at[i] - at[i - 1];
    const double t = length > 0 ? std::clamp((s - at[i - 1]) / length, 0.0, 1.0) : 0;
    const QPointF& a = line[qsizetype(i - 1)];
    const QPointF& b = line[qsizetype(i)];
    return a + (b - a) * t;
}

} // namespace

PlateStyle plateStyleOf(PlateBoundaryKind kind) {
    switch (kind) {
    case PlateBoundaryKind::SubductionZone:
        return PlateStyle::Subduction;
    case PlateBoundaryKind::OceanicSpreadingRidge:
    case PlateBoundaryKind::ContinentalRiftBoundary:
        return PlateStyle::Ridge;
    case PlateBoundaryKind::OceanicTransformFault:
    case PlateBoundaryKind::ContinentalTransformFault:
        return PlateStyle::Transform;
    case PlateBoundaryKind::OceanicConvergentBoundary:
    case PlateBoundaryKind::ContinentalConvergentBoundary:
        break;
    }
    return PlateStyle::Other;
}

QString plateStyleName(PlateStyle style) {
    switch (style) {
    case PlateStyle::Subduction:
        return PlateBoundaryText::tr("Subduction zone");
    case PlateStyle::Ridge:
        return PlateBoundaryText::tr("Spreading ridge or rift");
    case PlateStyle::Transform:
        return PlateBoundaryText::tr("Transform fault");
    case PlateStyle::Other:
        break;
    }
    return PlateBoundaryText::tr("Other plate boundary");
}

QPen plateBoundaryPen(PlateStyle style, double pixelsPerPoint) {
    const PlateLineStyle& look = kPlateLineStyles[std::size_t(style)];
    QPen pen(look.colour, look.width * pixelsPerPoint, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (look.dashes[0] > 0) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({look.dashes[0], look.dashes[1]});
    }
    return pen;
}

void paintTeeth(QPainter& painter, const QPolygonF& line, PlateSide side, double spacing, double base,
                double height, const QColor& colour) {
    if (side == PlateSide::None || line.size() < 2 || !(base > 0) || !(height > 0) || !(spacing > 0)) return;
    std::vector<double> at{0};
    at.reserve(std::size_t(line.size()));
    for (qsizetype i = 1; i < line.size(); ++i)
        at.push_back(at.back() + std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y()));
    const double length = at.back();
    if (!std::isfinite(length) || length < base) return;
    // As many teeth as fit whole spacings, centred on the line's length.
    const double count = std::max(1.0, std::floor(length / spacing));
    if (count > 1e6) return; // a line far off any page
    const double first = (length - (count - 1) * spacing) / 2;
    QPainterPath teeth;
    std::size_t from = 1, to = 1;
    for (int k = 0; k < int(count); ++k) {
        const double middle = first + k * spacing;
        // The base follows the line, so a tooth on a bend still sits on it.
        const QPointF a = pointAlong(line, at, std::max(0.0, middle - base / 2), from);
        const QPointF b = pointAlong(line, at, std::min(length, middle + base / 2), to);
        const QPointF along = b - a;
        const double chord = std::hypot(along.x(), along.y());
        if (chord <= 0) continue;
        // On the page y runs down: the left of a line running along (dx, dy) is (dy, -dx).
        const QPointF left(along.y() / chord, -along.x() / chord);
        const QPointF apex = (a + b) / 2 + (side == PlateSide::Left ? left : -left) * height;
        teeth.addPolygon(QPolygonF{a, b, apex, a});
        teeth.closeSubpath();
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(teeth);
    painter.restore();
}

void paintPlateBoundary(QPainter& painter, const QPolygonF& line, PlateBoundaryKind kind,
                        PlateSide overriding, double pixelsPerPoint) {
    const PlateStyle style = plateStyleOf(kind);
    const PlateLineStyle& look = kPlateLineStyles[std::size_t(style)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(plateBoundaryPen(style, pixelsPerPoint));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.restore();
    if (look.toothBase > 0)
        paintTeeth(painter, line, overriding, look.toothSpacing * pixelsPerPoint,
                   look.toothBase * pixelsPerPoint, look.toothHeight * pixelsPerPoint, look.colour);
}
