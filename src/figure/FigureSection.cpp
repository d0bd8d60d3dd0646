/*
 * Turns a section's line (ends A and A′ with a half-width) into great-circle geometry, frames a
 * distance-by-depth plot for the events in its band, and paints that plot or marks the line on a
 * map. SectionGeometry keeps three unit vectors built from the ends; place() and pointAt() convert
 * between latitude/longitude and along/across distances through them. SectionFrame::make puts
 * every event through place() and inBand() to find the depth axis, then sizes the plot.
 * FigureSection::paint filters the events the same way and maps them with toPixel before drawing
 * symbols, labels, axes, ends and legends. paintOnMap rebuilds the line and band from pointAt()
 * and projects them through the map's frame; of() builds a geometry only when fault() returns
 * empty.
 */
#include "figure/FigureSection.h"

#include "figure/FigureDecorations.h"
#include "figure/FigureSymbols.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Multiplying by this gives radians; pointAt() divides by it to get degrees back.
constexpr double kRadiansPerDegree = M_PI / 180;

// Sizes in points.
constexpr double kTickPoints = 8, kTitlePoints = 9, kEndPoints = 10;
// Tick length and line widths, also in points; pixelsOfPoints() turns them into device pixels.
constexpr double kTickLength = 3;
constexpr double kAxisWidth = 0.6;
constexpr double kLineWidth = 1.2, kBandWidth = 0.8;
// The picture's margins around the plot, in points: depth labels and their title on the left,
// distance labels and theirs below, the ends' labels above.
constexpr double kLeftPoints = 44, kBottomPoints = 36, kTopPoints = 20, kRightPoints = 16;
// The legends' strip below the axes, in points (about 28 mm).
constexpr double kLegendPoints = 80;
// Ticks at least this far apart, in millimetres.
constexpr double kAcrossTickMm = 18, kDownTickMm = 8;
// Depth when the band holds no event deeper than the surface, km.
constexpr double kLeastDepthKm = 10;

// kInk is used for the axes and the ends' text, kLineColour for the section's line and halo text,
// and kBandColour for the dashed band.
const QColor kInk(30, 30, 30);
const QColor kLineColour(20, 20, 20);
const QColor kBandColour(70, 70, 70);

using Vector = std::array<double, 3>;

// The point on the unit sphere: x towards 0°N 0°E, y towards 0°N 90°E, z towards the north pole;
// for example, (0, 90) gives about (0, 1, 0).
Vector unitOf(double lat, double lon) {
    const double la = lat * kRadiansPerDegree, lo = lon * kRadiansPerDegree;
    return {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
}
double dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// For two unit vectors, the length of the result is the sine of the angle between them; the
// constructor and fault() rely on this.
Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector scaled(const Vector& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
Vector sum(const Vector& a, const Vector& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// There are 72 points to an inch, so 10 pt at 96 dots an inch is 13.33 px.
double pixelsOfPoints(double points, double dotsPerInch) {
    return points * dotsPerInch / 72;
}

// The size is rounded to whole pixels and is never below 1, so a very low dotsPerInch still yields
// a font; IPAGothic is the fallback for glyphs that DejaVu Sans lacks.
QFont fontOf(double points, double dotsPerInch, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")});
    font.setPixelSize(std::max(1, int(std::lround(pixelsOfPoints(points, dotsPerInch)))));
    font.setBold(bold);
    return font;
}

// The least of 1, 2, 5 times a power of ten that is at least `least` (> 0).
double niceStep(double least) {
    // For least = 37 the power is 10; 10 and 20 fall short, so the result is 50. The 1e-9 slack
    // keeps a value such as 20.0000000001 at 20 instead of 50.
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= least * (1 - 1e-9)) return m * power;
    return 10 * power;
}

// `km` rounded up to a round depth: to the next 5 in the place of the first digit when that is
// under 5, else to the next 10 (12 -> 15, 120 -> 150, 315 -> 350, 687 -> 700).
double roundUpDepth(double km) {
    // Written as a negation so that zero, negative and NaN depths all get the least axis.
    if (!(km > 0)) return kLeastDepthKm;
    double step = std::pow(10.0, std::floor(std::log10(km)));
    if (km / step < 5) step /= 2;
    // For 315 the step is 100, and 3.15 < 5 halves it to 50; ceil(6.3) = 7 gives 350. For 687 the
    // step stays 100 and ceil(6.87) gives 700. The 1e-12 keeps an exact 150 at 150.
    return std::ceil(km / step * (1 - 1e-12)) * step;
}

QString kmText(double value, double step) {
    // Enough decimals to show the step: 0.5 or 0.2 gives 1 decimal, 0.05 gives 2, and steps of 1
    // or more give none.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    return QString::number(value, 'f', decimals);
}

QString coordinatesText(double lat, double lon) {
    // The remainder folds the longitude into ±180, so 190 is written as 170.00°W.
    lon = std::remainder(lon, 360);
    const QString latText = QString::number(std::abs(lat), 'f', 2);
    const QString lonText = QString::number(std::abs(lon), 'f', 2);
    return FigureSection::tr("%1, %2").arg(
        lat >= 0 ? FigureSection::tr("%1°N").arg(latText) : FigureSection::tr("%1°S").arg(latText),
        lon >= 0 ? FigureSection::tr("%1°E").arg(lonText) : FigureSection::tr("%1°W").arg(lonText));
}

// Text with a white halo, readable over land, sea and symbols alike.
void haloText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
              double dotsPerInch) {
    // The glyphs' outline is stroked with a 2 pt white pen before the text is drawn over it, which
    // leaves a white border 1 pt wide around the letters.
    QPainterPath path;
    path.addText(baseline, font, text);
    painter.setPen(
        QPen(Qt::white, pixelsOfPoints(2, dotsPerInch), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(kLineColour);
    painter.setFont(font);
    painter.drawText(baseline, text);
}

} // namespace

// --- the line on the sphere ---

SectionGeometry::SectionGeometry(const SectionLine& line) : line_(line) {
    // n = A × A′ has the sine of their angle as its length. Dividing by that length gives the
    // circle's unit pole, and pole × A is the unit tangent at A pointing towards A′. atan2(sine,
    // cosine) keeps the length accurate for short and nearly half-circle arcs. The division
    // requires a non-zero sine, which is why the constructor is private and is reached through
    // of().
    a_ = unitOf(line.lat1, line.lon1);
    const Vector b = unitOf(line.lat2, line.lon2);
    const Vector n = cross(a_, b);
    const double sine = std::sqrt(dot(n, n));
    pole_ = scaled(n, 1 / sine);
    tangent_ = cross(pole_, a_);
    lengthKm_ = std::atan2(sine, dot(a_, b)) * kEarthRadiusKm;
}

QString SectionGeometry::fault(const SectionLine& line) {
    // Checked first, because a NaN latitude would pass the ±90 test: every comparison with NaN is
    // false.
    for (double v : {line.lat1, line.lon1, line.lat2, line.lon2})
        if (!std::isfinite(v))
            return tr("A section's line needs four numbers: LAT1,LON1,LAT2,LON2 in degrees.");
    if (std::abs(line.lat1) > 90 || std::abs(line.lat2) > 90)
        return tr("A section's line cannot have a latitude past ±90°.");
    // The negated form refuses NaN as well as zero and negatives.
    if (!(line.halfWidthKm > 0) || !std::isfinite(line.halfWidthKm))
        return tr("A section's half-width must be a number of km more than 0.");
    if (!(line.exaggeration > 0) || !std::isfinite(line.exaggeration))
        return tr("A section's vertical exaggeration must be a number more than 0.");
    const Vector a = unitOf(line.lat1, line.lon1), b = unitOf(line.lat2, line.lon2);
    const Vector n = cross(a, b);
    // Under a millionth of a radian (6 m) apart or from opposite: no one great circle.
    if (dot(n, n) < 1e-12)
        return dot(a, b) > 0 ? tr("A section's line has no length: A and A′ are the same point.")
                             : tr("A section's line cannot join opposite points of the Earth: every great "
                                  "circle joins them.");
    // An empty string means the line is usable, and of() tests exactly that.
    return {};
}

std::optional<SectionGeometry> SectionGeometry::of(const SectionLine& line) {
    if (!fault(line).isEmpty()) return std::nullopt;
    return SectionGeometry(line);
}

SectionPlace SectionGeometry::place(double lat, double lon) const {
    const Vector p = unitOf(lat, lon);
    // The angle from A within the circle's plane, in (−π, π], so points behind A get a negative
    // distance. For A = 0°N 0°E and A′ = 0°N 10°E, the point 1°N 5°E gives along ≈ 556 km and
    // across ≈ 111 km (north is left when heading east).
    const double along = std::atan2(dot(p, tangent_), dot(p, a_));
    // The clamp keeps rounding from pushing the sine past ±1 and making asin return NaN.
    const double across = std::asin(std::clamp(dot(p, pole_), -1.0, 1.0));
    return {along * kEarthRadiusKm, across * kEarthRadiusKm};
}

std::array<double, 2> SectionGeometry::pointAt(double alongKm, double acrossKm) const {
    const double s = alongKm / kEarthRadiusKm, d = acrossKm / kEarthRadiusKm;
    // A is rotated by s along the circle and then tilted by d towards the pole, which reverses
    // place() for any |across| under a quarter circle.
    const Vector onCircle = sum(scaled(a_, std::cos(s)), scaled(tangent_, std::sin(s)));
    const Vector p = sum(scaled(onCircle, std::cos(d)), scaled(pole_, std::sin(d)));
    return {std::asin(std::clamp(p[2], -1.0, 1.0)) / kRadiansPerDegree,
            std::atan2(p[1], p[0]) / kRadiansPerDegree};
}

// --- the section's frame ---

std::optional<SectionFrame> SectionFrame::make(const SectionGeometry& geometry,
                                               std::span<const FigureEvent> events, QSize size,
                                               double dotsPerInch, bool legend) {
    SectionFrame frame(geometry);
    // Both start at 0, so the axis starts at sea level unless an event in the band lies above it;
    // an empty band gives 0 to 10 km.
    double shallowest = 0, deepest = 0;
    for (const FigureEvent& e : events) {
        if (!std::isfinite(e.depthKm) || !geometry.inBand(geometry.place(e.lat, e.lon))) continue;
        shallowest = std::min(shallowest, double(e.depthKm));
        deepest = std::max(deepest, double(e.depthKm));
    }
    // A shallowest depth of −1.3 gives a top of −2.
    frame.topKm_ = std::floor(shallowest);
    frame.bottomKm_ = roundUpDepth(deepest);
    const double depthSpan = frame.bottomKm_ - frame.topKm_;
    const double exaggeration = geometry.line().exaggeration;

    const auto px = [&](double points) { return pixelsOfPoints(points, dotsPerInch); };
    const double left = px(kLeftPoints), right = px(kRightPoints), top = px(kTopPoints);
    // The legend strip is taken from the bottom margin, below the distance labels.
    const double bottom = px(kBottomPoints) + (legend ? px(kLegendPoints) : 0);
    const double roomWidth = size.width() - left - right;
    // The negated form also refuses a NaN width.
    if (!(roomWidth >= 1)) return std::nullopt;
    double plotWidth = roomWidth, plotHeight = 0;
    if (size.height() == 0) {
        // A height of 0 sets the scale by the width alone. For example, a 500 km line in 400 px
        // gives 0.8 px/km, and a depth of 0–100 km at ×2 then needs a plot 160 px high.
        frame.pixelsPerKm_ = roomWidth / geometry.lengthKm();
        plotHeight = depthSpan * frame.pixelsPerKm_ * exaggeration;
        const double height = std::ceil(top + plotHeight + bottom);
        // The area is computed in qint64 so that the product of two large sides cannot overflow an
        // int.
        if (!(height <= kLargestFigureSide) || qint64(size.width()) * qint64(height) > kLargestFigureArea)
            return std::nullopt;
        size.setHeight(int(height));
    } else {
        const double roomHeight = size.height() - top - bottom;
        if (!(roomHeight >= 1)) return std::nullopt;
        // The smaller of the two scales, so the plot fits both ways. For a room of 400×200 px, a
        // 500 km line and 100 km of depth at ×2, the width gives 0.8 and the height gives 1, so
        // the plot is 400×160.
        frame.pixelsPerKm_ =
            std::min(roomWidth / geometry.lengthKm(), roomHeight / (depthSpan * exaggeration));
        plotWidth = geometry.lengthKm() * frame.pixelsPerKm_;
        plotHeight = depthSpan * frame.pixelsPerKm_ * exaggeration;
    }
    if (!(plotHeight >= 1) || !(plotWidth >= 1)) return std::nullopt;
    frame.size_ = size;
    // Centred in the room the margins leave; at its own shape it fills it.
    const double x = left + (roomWidth - plotWidth) / 2;
    // Recomputed here because the height-0 branch has only just set the height.
    const double roomHeight = size.height() - top - bottom;
    const double y = top + (roomHeight - plotHeight) / 2;
    frame.plot_ = QRectF(x, y, plotWidth, plotHeight);
    if (legend) {
        const double pad = px(4);
        // The legend room spans the page less 4 pt on each side and fills the bottom strip,
        // keeping 4 pt clear at its foot.
        frame.legendRoom_ =
            QRectF(pad, size.height() - px(kLegendPoints), size.width() - 2 * pad, px(kLegendPoints) - pad);
    }
    return frame;
}

// --- drawing ---

QString FigureSection::exaggerationText(double exaggeration) {
    // An exaggeration of exactly 1 reads 1:1; other values get up to 4 significant digits (2.5
    // gives ×2.5, 1/3 gives ×0.3333).
    if (exaggeration == 1) return tr("Vertical exaggeration 1:1");
    return tr("Vertical exaggeration ×%1").arg(QString::number(exaggeration, 'g', 4));
}

FigureSection::Counts FigureSection::paint(QPainter& painter, const SectionFrame& frame,
                                           std::span<const FigureEvent> events, const FigureStyle& style,
                                           double dotsPerInch) {
    const SectionGeometry& geometry = frame.geometry();
    Counts counts;
    // The band's events with a depth, and their distance along the line.
    std::vector<FigureEvent> shown;
    std::vector<double> along;
    // Each event falls into one of three counts. shown and along are filled together, so the same
    // index refers to the same event in both.
    for (const FigureEvent& e : events) {
        const SectionPlace place = geometry.place(e.lat, e.lon);
        if (!geometry.inBand(place)) {
            ++counts.figure.outside;
        } else if (!std::isfinite(e.depthKm)) {
            ++counts.noDepth;
        } else {
            shown.push_back(e);
            along.push_back(place.alongKm);
        }
    }
    counts.figure.drawn = qint64(shown.size());
    // The scale is built from the drawn events only, so the colours span what the section shows.
    const FigureSymbols::ColourScale scale = FigureSymbols::scaleFor(style, shown);

    const auto px = [&](double points) { return pixelsOfPoints(points, dotsPerInch); };
    const QRectF page(QPointF(0, 0), QSizeF(frame.size()));
    const QRectF plot = frame.plotArea();
    // This outer save is matched by the restore before return; the inner save holds only the
    // plot's clip.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(page, Qt::white);

    // The events, clipped to the plot.
    painter.save();
    painter.setClipRect(plot);
    if (frame.topKm() < 0) {
        // Sea level, where the axis starts above it.
        painter.setPen(QPen(QColor(150, 150, 150), px(0.4), Qt::DashLine));
        // The pixel row of depth 0.
        const double y = frame.toPixel(0, 0).y();
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    // As on a map: the largest first, then the deepest (or oldest), and the same fills, outlines
    // and stamping.
    std::vector<QPointF> centres;
    centres.reserve(shown.size());
    // centres is indexed like shown. drawingOrder() returns indices into shown, so each symbol is
    // matched with its own event, and the symbols are painted in that order.
    for (std::size_t i = 0; i < shown.size(); ++i)
        centres.push_back(frame.toPixel(along[i], shown[i].depthKm));
    std::vector<FigureSymbols::Symbol> symbols;
    symbols.reserve(shown.size());
    for (std::uint32_t i : FigureSymbols::drawingOrder(shown, scale))
        symbols.push_back(
            {centres[i], FigureSymbols::radius(shown[i].mag, dotsPerInch), scale.colourOf(shown[i]).rgb()});
    FigureSymbols::paintSymbols(painter, symbols, dotsPerInch);
    // The labels the style asks for, placed as on a map, inside the plot.
    if (style.labelsFrom) {
        const FigureSymbols::LabelPlacement placement =
            FigureSymbols::placeLabels(plot, centres, shown, style, dotsPerInch);
        FigureSymbols::paintLabels(painter, placement, dotsPerInch);
        counts.figure.labelled = qint64(placement.labels.size());
        counts.figure.labelsLeftOut = placement.leftOut;
    }
    // Removing the clip lets the frame, ticks and titles outside the plot be drawn.
    painter.restore();

    // The frame and its axes.
    const QPen axisPen(kInk, px(kAxisWidth), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(axisPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    const double tick = px(kTickLength);
    const QFont tickFont = fontOf(kTickPoints, dotsPerInch);
    const QFontMetricsF tickMetrics(tickFont, painter.device());
    painter.setFont(tickFont);
    // Device pixels per millimetre.
    const double mm = dotsPerInch / 25.4;
    // Distance across: 0 at A.
    const double acrossStep = niceStep(kAcrossTickMm * mm / frame.pixelsPerKm());
    // The slack keeps the tick at the line's end when the summed steps land just past it.
    for (double km = 0; km <= geometry.lengthKm() + acrossStep * 1e-9; km += acrossStep) {
        const double x = frame.toPixel(km, 0).x();
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        const QString label = kmText(km, acrossStep);
        const double w = tickMetrics.horizontalAdvance(label);
        painter.drawText(QPointF(x - w / 2, plot.bottom() + tick + px(1.5) + tickMetrics.ascent()), label);
    }
    // Depth down: from the axis' top, multiples of the step.
    const double downStep = niceStep(kDownTickMm * mm / (frame.pixelsPerKm() * geometry.line().exaggeration));
    double labelsWidth = 0;
    // Starts at the first multiple of the step at or below the top. A top of −2 km with a 20 km
    // step gives a start of −0.
    for (double km = std::ceil(frame.topKm() / downStep) * downStep; km <= frame.bottomKm() + downStep * 1e-9;
         km += downStep) {
        const double y = frame.toPixel(0, km).y();
        painter.drawLine(QPointF(plot.left() - tick, y), QPointF(plot.left(), y));
        const QString label = kmText(km == 0 ? 0 : km, downStep); // no "-0"
        const double w = tickMetrics.horizontalAdvance(label);
        // The widest depth label is used to set the rotated depth title clear of the labels.
        labelsWidth = std::max(labelsWidth, w);
        painter.drawText(QPointF(plot.left() - tick - px(1.5) - w, y + tickMetrics.capHeight() / 2), label);
    }

    // The axes' titles and the exaggeration.
    const QFont titleFont = fontOf(kTitlePoints, dotsPerInch);
    const QFontMetricsF titleMetrics(titleFont, painter.device());
    painter.setFont(titleFont);
    // The baseline sits below the tick labels: the tick, a 3 pt gap, one line of tick text, then
    // the title's ascent.
    const double titleBaseline = plot.bottom() + tick + px(3) + tickMetrics.height() + titleMetrics.ascent();
    const QString acrossTitle = tr("Distance from A (km)");
    const QString exaggeration = exaggerationText(geometry.line().exaggeration);
    const double acrossWidth = titleMetrics.horizontalAdvance(acrossTitle);
    const double exaggerationWidth = titleMetrics.horizontalAdvance(exaggeration);
    double acrossX = plot.center().x() - acrossWidth / 2;
    // On a narrow plot the title moves left of the exaggeration rather than under it.
    if (acrossX + acrossWidth + px(6) > plot.right() - exaggerationWidth) acrossX = plot.left();
    painter.drawText(QPointF(acrossX, titleBaseline), acrossTitle);
    painter.drawText(QPointF(plot.right() - exaggerationWidth, titleBaseline), exaggeration);
    const QString downTitle = tr("Depth (km)");
    painter.save();
    // The title is moved to the left of the widest label at the plot's mid-height; rotating by −90
    // makes it read bottom to top, and the negative x offset centres it there.
    painter.translate(plot.left() - tick - px(3) - labelsWidth - titleMetrics.descent(), plot.center().y());
    painter.rotate(-90);
    painter.drawText(QPointF(-titleMetrics.horizontalAdvance(downTitle) / 2, 0), downTitle);
    painter.restore();

    // The ends: A on the left, A' on the right, with their places.
    const SectionLine& line = geometry.line();
    const QFont endFont = fontOf(kEndPoints, dotsPerInch, true);
    const QFont placeFont = fontOf(kTickPoints, dotsPerInch);
    const QFontMetricsF endMetrics(endFont, painter.device());
    const QFontMetricsF placeMetrics(placeFont, painter.device());
    const double endBaseline = plot.top() - px(5);
    const QString a = QStringLiteral("A"), aPrime = QStringLiteral("A′");
    // The coordinates follow A to its right; for A′ they end two spaces before it, so A′ sits
    // flush with the plot's right edge.
    const QString aPlace = QStringLiteral("  ") + coordinatesText(line.lat1, line.lon1);
    const QString aPrimePlace = coordinatesText(line.lat2, line.lon2) + QStringLiteral("  ");
    painter.setPen(kInk);
    painter.setFont(endFont);
    painter.drawText(QPointF(plot.left(), endBaseline), a);
    painter.setFont(placeFont);
    painter.drawText(QPointF(plot.left() + endMetrics.horizontalAdvance(a), endBaseline), aPlace);
    const double aPrimeWidth = endMetrics.horizontalAdvance(aPrime);
    painter.drawText(
        QPointF(plot.right() - aPrimeWidth - placeMetrics.horizontalAdvance(aPrimePlace), endBaseline),
        aPrimePlace);
    painter.setFont(endFont);
    painter.drawText(QPointF(plot.right() - aPrimeWidth, endBaseline), aPrime);

    // The legends go into the strip that make() kept when asked to; without that strip,
    // legendRoom() is an empty rectangle.
    if (style.legend)
        FigureDecorations::paintLegends(painter, frame.legendRoom(), shown, style, counts.figure,
                                        dotsPerInch);
    painter.restore();
    return counts;
}

void FigureSection::paintOnMap(QPainter& painter, const FigureFrame& frame, const FigureStyle& style,
                               double dotsPerInch) {
    if (!style.sectionLine) return;
    const std::optional<SectionGeometry> geometry = SectionGeometry::of(*style.sectionLine);
    if (!geometry) return;
    // With no marked line, or a line that fault() refuses, nothing is drawn.
    const double length = geometry->lengthKm(), half = style.sectionLine->halfWidthKm;
    // Points every 1/256 of the line (under 80 km on the longest): the great circle and the
    // band's edges bend between them by less than a line's width at a figure's scales.
    constexpr int kPieces = 256;
    // The band runs along its left edge from A to A′ and back along its right edge from A′ to A,
    // so the closed polygon is a ring that does not cross itself.
    std::vector<std::array<double, 2>> linePoints, bandPoints;
    for (int i = 0; i <= kPieces; ++i)
        linePoints.push_back(geometry->pointAt(length * i / kPieces, 0));
    for (int i = 0; i <= kPieces; ++i)
        bandPoints.push_back(geometry->pointAt(length * i / kPieces, half));
    for (int i = kPieces; i >= 0; --i)
        bandPoints.push_back(geometry->pointAt(length * i / kPieces, -half));
    // Longitudes unwrapped along the way, the first in the figure's turn: a line across 180°
    // or across the figure's edge stays in one piece.
    const auto pixels = [&](const std::vector<std::array<double, 2>>& points) {
        QPolygonF polygon;
        double lon = frame.nearCentre(points.front()[1]);
        double previous = points.front()[1];
        for (const auto& [lat, l] : points) {
            // Each step adds the shortest signed change in longitude: 179 followed by −179 adds +2
            // and reaches 181, instead of jumping by −358.
            lon += std::remainder(l - previous, 360);
            previous = l;
            polygon.append(frame.geoToPixel().map(QPointF(lon, lat)));
        }
        return polygon;
    };
    const QPolygonF line = pixels(linePoints), band = pixels(bandPoints);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(
        QPen(kBandColour, pixelsOfPoints(kBandWidth, dotsPerInch), Qt::DashLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolygon(band);
    painter.setPen(QPen(kLineColour, pixelsOfPoints(kLineWidth, dotsPerInch), Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.drawPolyline(line);
    // A and A' just beyond their ends, along the line's direction.
    const QFont font = fontOf(kEndPoints, dotsPerInch, true);
    const QFontMetricsF metrics(font, painter.device());
    const auto label = [&](QPointF end, QPointF inward, const QString& text) {
        // The direction runs from the neighbouring point out through the end, so the letter sits
        // beyond the line. It falls back to the left when the two points coincide.
        QPointF away = end - inward;
        const double norm = std::hypot(away.x(), away.y());
        away = norm > 0 ? away / norm : QPointF(-1, 0);
        const QSizeF box(metrics.horizontalAdvance(text), metrics.capHeight());
        // 4 pt plus half the text box's diagonal keeps the box centred there clear of the end
        // whichever way the line runs.
        const double reach = pixelsOfPoints(4, dotsPerInch) + std::hypot(box.width(), box.height()) / 2;
        const QPointF centre = end + away * reach;
        // The baseline is moved left by half the width and down by half the cap height, which
        // centres the capitals on that point.
        haloText(painter, centre + QPointF(-box.width() / 2, box.height() / 2), text, font, dotsPerInch);
    };
    // With 257 points, both neighbours exist.
    label(line.first(), line.at(1), QStringLiteral("A"));
    label(line.last(), line.at(line.size() - 2), QStringLiteral("A′"));
    painter.restore();
}
