#include "figure/FigureDecorations.h"

#include "figure/FigureSymbols.h"
#include "maps/CoastData.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// The texts' context, as a class would have it.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(FigureDecorations)
};

// Sizes in points (1/72 inch), times the layout's scale.
constexpr double kTickFontPoints = 7;
constexpr double kLegendFontPoints = 7;
constexpr double kTitleFontPoints = 9;
constexpr double kCreditFontPoints = 5.5;
constexpr double kTickLength = 3;
constexpr double kGap = 2;      // between a mark and its text
constexpr double kBlockGap = 9; // between the map and the legends, and between two legends
constexpr double kBarThickness = 7;
constexpr double kBarLength = 90; // the colour bar's, in a column; in a band the same
constexpr double kLeastContent = 60;
constexpr double kArrowLength = 18;
constexpr double kDepthScaleLength = 45; // at the most
constexpr double kLineWidth = 0.6;
// The decorations take at most this share of the picture's width and of its height; past it
// every size shrinks, down to kLeastScale, below which the map is drawn alone.
constexpr double kMostShare = 0.4;
constexpr double kLeastScale = 0.5;
// The magnitude whose circle the legend's room is measured for.
constexpr double kLargestLegendMagnitude = 9;

const QColor kText(30, 30, 30);
const QColor kCreditText(60, 60, 60);

// The font for texts like `sample` (by default the figure's own, in the language they are
// translated to): the system's sans serif with IPA Gothic for Japanese, or IPA Gothic first where
// the text is Japanese, so that a label is one run of one font, which a PDF or SVG reader finds
// whole ("東経130°", not "東経" and "130°").
QFont fontOf(double points, double pixelsPerPoint, QString sample = {}) {
    if (sample.isEmpty()) sample = Text::tr("Magnitude");
    const bool japanese =
        std::any_of(sample.begin(), sample.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    QFont font;
    const QString sans = QStringLiteral("DejaVu Sans"), gothic = QStringLiteral("IPAGothic");
    font.setFamilies(japanese ? QStringList{gothic, sans} : QStringList{sans, gothic});
    font.setPixelSize(std::max(1, int(std::lround(points * pixelsPerPoint))));
    return font;
}

double widthOf(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}
double heightOf(const QFont& font) {
    return QFontMetricsF(font).height();
}

QString zoneName(Zone zone) {
    return zone == Zone::Jst ? QStringLiteral("JST") : QStringLiteral("UTC");
}

// A time on the zone's clock (seconds since 1970 as that clock reads) as its date, and to the
// minute when `withTime`.
QString dateOf(double seconds, bool withTime) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::UTC);
    return t.toString(withTime ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
}

// A degree value without trailing noise: whole degrees, or tenths for steps under one.
QString degrees(double value, double step) {
    const int decimals = step < 1 ? 1 : 0;
    return QLocale::c().toString(std::abs(value), 'f', decimals);
}

QString longitudeLabel(double lon, double step) {
    double l = std::fmod(lon, 360.0);
    if (l > 180) l -= 360;
    if (l <= -180) l += 360;
    l = std::round(l / step) * step;
    const QString value = degrees(l, step);
    if (std::abs(l) < step / 2) return QStringLiteral("0°");
    if (std::abs(std::abs(l) - 180) < step / 2) return QStringLiteral("180°");
    return l > 0 ? Text::tr("%1°E").arg(value) : Text::tr("%1°W").arg(value);
}

QString latitudeLabel(double lat, double step) {
    const double l = std::round(lat / step) * step;
    if (std::abs(l) < step / 2) return QStringLiteral("0°");
    const QString value = degrees(l, step);
    return l > 0 ? Text::tr("%1°N").arg(value) : Text::tr("%1°S").arg(value);
}

// The largest of 1, 2 and 5 times a power of ten that is at most `most`.
double roundBelow(double most) {
    if (!(most > 0) || !std::isfinite(most)) return 0;
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * power <= most * (1 + 1e-9)) return f * power;
    return power;
}

// A tick step for a span that gives about five ticks.
double tickStep(double span) {
    const double power = std::pow(10.0, std::floor(std::log10(span / 5)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (span / (f * power) <= 6) return f * power;
    return 10 * power;
}

QString kmText(double km) {
    return Text::tr("%1 km").arg(QLocale::c().toString(km, 'g', 6));
}

QString attributionText(bool prefectures) {
    QString text = Text::tr("Shorelines and borders: GSHHG (LGPL-3).");
    if (prefectures) text += u' ' + Text::tr("Prefectures: 出典：地球地図日本（国土地理院）");
    return text;
}

// Whether the painter drew a prefecture boundary: a vertex of one lies in the map area.
bool prefecturesDrawn(const FigureFrame& frame) {
    const QRectF area(frame.mapArea());
    bool drawn = false;
    forEachCoastLine(frame.dataRegion(), frame.degreesPerPixel(), {CoastLayer::Prefecture},
                     [&](const CoastLine& line) {
                         if (drawn) return;
                         for (const CoastVertex& v : line.points)
                             if (area.contains(frame.toPixel(v.lat, v.lon))) {
                                 drawn = true;
                                 return;
                             }
                     });
    return drawn;
}

// Where the legends go: a column at the right of the map, a band below it, or nowhere.
enum class Place { None, Column, Band };

// The room the decorations take, in pixels, at a scale `k` of their points.
struct Layout {
    Place place = Place::None;
    double pt = 1; // pixels per point, the scale included
    double k = 1;
    QMargins margins;
    double tickLeft = 0, tickRight = 0, tickBottom = 0, tickTop = 0;
    double titleBand = 0, creditBand = 0;
    double legend = 0; // the column's width or the band's height, its gap to the map included
};

// The widest label of each kind any figure can have (fine steps carry a tenth).
double widestLongitude(const QFont& font) {
    double w = 0;
    for (const QString& s :
         {Text::tr("%1°E").arg(QStringLiteral("179.5")), Text::tr("%1°W").arg(QStringLiteral("179.5"))})
        w = std::max(w, widthOf(font, s));
    return w;
}
double widestLatitude(const QFont& font) {
    double w = 0;
    for (const QString& s :
         {Text::tr("%1°N").arg(QStringLiteral("89.5")), Text::tr("%1°S").arg(QStringLiteral("89.5"))})
        w = std::max(w, widthOf(font, s));
    return w;
}

QString depthHeading() {
    return Text::tr("Depth (km)");
}
QString timeHeading(Zone zone) {
    return Text::tr("Time (%1)").arg(zoneName(zone));
}
QString magnitudeHeading() {
    return Text::tr("Magnitude");
}
QString magnitudeLabel(double m) {
    return Text::tr("M%1").arg(QLocale::c().toString(m, 'g', 3));
}

// The colour bar's and the magnitude legend's widths in a column (pixels), and their heights in
// a band, for any events.
double columnContent(const FigureStyle& style, double pt, double dotsPerInch) {
    const QFont font = fontOf(kLegendFontPoints, pt);
    double width = kLeastContent * pt;
    if (style.colour != ColourBy::None) {
        const QString widest =
            style.colour == ColourBy::Time ? QStringLiteral("2024-12-31 23:59") : QStringLiteral("7000");
        width = std::max(width, (kBarThickness + kTickLength + kGap) * pt + widthOf(font, widest));
        width = std::max(
            width, widthOf(font, style.colour == ColourBy::Time ? timeHeading(style.zone) : depthHeading()));
    }
    const double circle = 2 * FigureSymbols::radius(kLargestLegendMagnitude, dotsPerInch);
    width = std::max(width, circle + kGap * pt + widthOf(font, magnitudeLabel(kLargestLegendMagnitude)));
    width = std::max(width, widthOf(font, magnitudeHeading()));
    return width;
}
double bandContent(const FigureStyle& style, double pt, double dotsPerInch) {
    const QFont font = fontOf(kLegendFontPoints, pt);
    const double line = heightOf(font);
    double height = 0;
    if (style.colour != ColourBy::None) height = line + kGap * pt + (kBarThickness + kTickLength) * pt + line;
    const double circle = 2 * FigureSymbols::radius(kLargestLegendMagnitude, dotsPerInch);
    height = std::max(height, line + kGap * pt + std::max(circle, line) + line);
    return height;
}

Layout layoutAt(const FigureStyle& style, FigureView view, QSize size, double dotsPerInch, double k) {
    Layout l;
    l.k = k;
    l.pt = dotsPerInch / 72 * k;
    const double pt = l.pt;
    l.place = size.height() > 0 && size.width() >= 1.2 * size.height() ? Place::Column : Place::Band;
    const QFont tick = fontOf(kTickFontPoints, pt);
    // The tick, a gap, the label and a gap to the picture's edge.
    const double tickRoom = (kTickLength + 2 * kGap) * pt;
    const double lonWidth = widestLongitude(tick), latWidth = widestLatitude(tick);
    const double line = heightOf(tick);
    if (view == FigureView::Plan) {
        // Latitudes at the left, longitudes below; ticks alone above and at the right.
        l.tickLeft = tickRoom + latWidth;
        l.tickBottom = tickRoom + line;
        l.tickTop = kTickLength * pt;
        l.tickRight = l.place == Place::Column ? kTickLength * pt : std::max(kTickLength * pt, lonWidth / 2);
    } else {
        // Meridians labelled at their lower-left end (left or bottom side), parallels at their
        // lower-right end (bottom or right side).
        l.tickLeft = tickRoom + std::max(lonWidth, latWidth);
        l.tickRight = tickRoom + std::max(lonWidth, latWidth);
        l.tickBottom = tickRoom + line;
        l.tickTop = kTickLength * pt;
    }
    l.titleBand = heightOf(fontOf(kTitleFontPoints, pt)) + 2 * kGap * pt;
    l.creditBand = heightOf(fontOf(kCreditFontPoints, pt)) + kGap * pt;
    if (l.place == Place::Column)
        l.legend = kBlockGap * pt + columnContent(style, pt, dotsPerInch) + kGap * pt;
    else
        l.legend = kBlockGap * pt + bandContent(style, pt, dotsPerInch);
    const double left = l.tickLeft, top = l.tickTop + l.titleBand;
    const double right = l.tickRight + (l.place == Place::Column ? l.legend : 0);
    const double bottom = l.tickBottom + (l.place == Place::Band ? l.legend : 0) + l.creditBand;
    l.margins =
        QMargins(int(std::ceil(left)), int(std::ceil(top)), int(std::ceil(right)), int(std::ceil(bottom)));
    return l;
}

Layout layoutFor(const FigureStyle& style, FigureView view, QSize size, double dotsPerInch) {
    if (!style.legend || size.width() < 1 || !(dotsPerInch > 0)) return {};
    double k = 1;
    Layout l = layoutAt(style, view, size, dotsPerInch, k);
    // Shrinks until the room fits its share of the picture (the circles keep the map's size, so
    // the room is not quite in proportion: a few rounds).
    for (int round = 0; round < 4; ++round) {
        const double across = l.margins.left() + l.margins.right();
        const double down = l.margins.top() + l.margins.bottom();
        const double height = size.height() > 0 ? size.height() : size.width();
        const double fit = std::min(kMostShare * size.width() / across, kMostShare * height / down);
        if (fit >= 1) return l;
        k *= fit * 0.98;
        if (k < kLeastScale) return {};
        l = layoutAt(style, view, size, dotsPerInch, k);
    }
    return {};
}

// ---- Painting ------------------------------------------------------------------------------

QPen penOf(const QColor& colour, double pixels) {
    return QPen(colour, pixels, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// The text drawn with its box's top-left at `at`.
void textAt(QPainter& painter, QPointF at, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    painter.drawText(at + QPointF(0, metrics.ascent()), text);
}

// Labelled ticks where the graticule's lines meet the frame.
void paintTicks(QPainter& painter, const FigureFrame& frame, const Layout& l, const QRectF& allowed,
                double dotsPerInch) {
    const QRectF area(frame.mapArea());
    const LatLonBox extent = frame.extent();
    const double step = FigurePainter::graticuleStep(frame.pixelsPerDegree(), dotsPerInch);
    const QTransform& t = frame.geoToPixel();
    const bool oblique = frame.view() == FigureView::Oblique;
    const QFont font = fontOf(kTickFontPoints, l.pt);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const double tick = kTickLength * l.pt, gap = kGap * l.pt;
    enum Side { Left, Right, Top, Bottom };
    struct Meeting {
        QPointF at;
        Side side;
    };
    // Where the line drawn from a to b meets each side of the area (a line that stops short of a
    // side, at a pole, does not meet it).
    const auto meetings = [&](QPointF a, QPointF b) {
        std::vector<Meeting> found;
        const QPointF d = b - a;
        const auto along = [](double f) { return f >= -1e-6 && f <= 1 + 1e-6; };
        const auto onVertical = [&](double x, Side side) {
            if (std::abs(d.x()) < 1e-9) return;
            const double f = (x - a.x()) / d.x(), y = a.y() + f * d.y();
            if (along(f) && y >= area.top() - 0.5 && y <= area.bottom() + 0.5)
                found.push_back({{x, y}, side});
        };
        const auto onHorizontal = [&](double y, Side side) {
            if (std::abs(d.y()) < 1e-9) return;
            const double f = (y - a.y()) / d.y(), x = a.x() + f * d.x();
            if (along(f) && x >= area.left() - 0.5 && x <= area.right() + 0.5)
                found.push_back({{x, y}, side});
        };
        onVertical(area.left(), Left);
        onVertical(area.right(), Right);
        onHorizontal(area.top(), Top);
        onHorizontal(area.bottom(), Bottom);
        return found;
    };
    std::vector<QRectF> taken;
    std::vector<QLineF> ticks;
    struct Label {
        QRectF box;
        QString text;
    };
    std::vector<Label> labels;
    const auto place = [&](const Meeting& m, const QString& text) {
        const double w = metrics.horizontalAdvance(text), h = metrics.height();
        QRectF box;
        switch (m.side) {
        case Left:
            box = QRectF(m.at.x() - tick - gap - w, m.at.y() - h / 2, w, h);
            break;
        case Right:
            box = QRectF(m.at.x() + tick + gap, m.at.y() - h / 2, w, h);
            break;
        case Top:
            box = QRectF(m.at.x() - w / 2, m.at.y() - tick - gap - h, w, h);
            break;
        case Bottom:
            box = QRectF(m.at.x() - w / 2, m.at.y() + tick + gap, w, h);
            break;
        }
        if (!allowed.contains(box)) return;
        const QRectF clear = box.adjusted(-gap, 0, gap, 0);
        for (const QRectF& other : taken)
            if (other.intersects(clear)) return;
        taken.push_back(box);
        labels.push_back({box, text});
    };
    const auto tickOut = [&](const Meeting& m) {
        const QPointF out = m.side == Left    ? QPointF(-tick, 0)
                            : m.side == Right ? QPointF(tick, 0)
                            : m.side == Top   ? QPointF(0, -tick)
                                              : QPointF(0, tick);
        ticks.emplace_back(m.at, m.at + out);
    };
    // A line's end lowest in the picture at the left (meridians in the oblique view) or at the
    // right (parallels).
    const auto lowerEnd = [&](std::vector<Meeting> ms, bool leftEnd) -> std::optional<Meeting> {
        if (ms.empty()) return std::nullopt;
        std::sort(ms.begin(), ms.end(),
                  [](const Meeting& a, const Meeting& b) { return a.at.x() < b.at.x(); });
        return leftEnd ? ms.front() : ms.back();
    };
    for (double lon = std::ceil(extent.west / step) * step; lon <= extent.east; lon += step) {
        const std::vector<Meeting> ms =
            meetings(t.map(QPointF(lon, extent.south)), t.map(QPointF(lon, extent.north)));
        for (const Meeting& m : ms)
            tickOut(m);
        const QString text = longitudeLabel(lon, step);
        if (oblique) {
            if (const auto end = lowerEnd(ms, true); end && (end->side == Left || end->side == Bottom))
                place(*end, text);
        } else {
            for (const Meeting& m : ms)
                if (m.side == Bottom) place(m, text);
        }
    }
    for (double lat = std::ceil(extent.south / step) * step; lat <= extent.north; lat += step) {
        const std::vector<Meeting> ms =
            meetings(t.map(QPointF(extent.west, lat)), t.map(QPointF(extent.east, lat)));
        for (const Meeting& m : ms)
            tickOut(m);
        const QString text = latitudeLabel(lat, step);
        if (oblique) {
            if (const auto end = lowerEnd(ms, false); end && (end->side == Right || end->side == Bottom))
                place(*end, text);
        } else {
            for (const Meeting& m : ms)
                if (m.side == Left) place(m, text);
        }
    }
    painter.setPen(penOf(Qt::black, kLineWidth * dotsPerInch / 72));
    painter.drawLines(ticks.data(), int(ticks.size()));
    painter.setPen(kText);
    for (const Label& label : labels)
        textAt(painter, label.box.topLeft(), label.text);
}

// One legend: its size, and how it paints itself with its top-left corner at a point.
struct Block {
    QSizeF size;
    std::function<void(QPainter&, QPointF)> paint;
};

// The colour bar: vertical in a column (least at the top), horizontal in a band.
std::optional<Block> colourBar(std::span<const FigureEvent> events, const FigureStyle& style, bool vertical,
                               double length, const Layout& l, double dotsPerInch) {
    if (style.colour == ColourBy::None) return std::nullopt;
    const bool byTime = style.colour == ColourBy::Time;
    bool known = false;
    for (const FigureEvent& e : events)
        if (std::isfinite(byTime ? e.time : double(e.depthKm))) {
            known = true;
            break;
        }
    if (!known) return std::nullopt;
    const FigureSymbols::ColourScale scale = FigureSymbols::scaleFor(style, events);
    const QFont font = fontOf(kLegendFontPoints, l.pt);
    const QFontMetricsF metrics(font);
    const double pt = l.pt, line = metrics.height();
    const double least = scale.least, most = scale.most;
    // Ticks: the class bounds, round depths, or the time span's ends.
    const bool classes = !byTime && scale.steps.size() >= 2;
    std::vector<std::pair<double, QString>> ticks; // place along the bar (0 .. 1), text
    if (classes) {
        const double n = double(scale.steps.size() - 1);
        for (size_t i = 0; i < scale.steps.size(); ++i)
            ticks.emplace_back(i / n, QLocale::c().toString(scale.steps[i], 'g', 6));
    } else if (byTime) {
        const bool withTime = most - least < 2 * 86400;
        ticks.emplace_back(0, dateOf(least, withTime));
        ticks.emplace_back(1, dateOf(most, withTime));
    } else {
        const double s = tickStep(most - least);
        for (double v = std::ceil(least / s) * s; v <= most + s * 1e-9; v += s)
            ticks.emplace_back((v - least) / (most - least), QLocale::c().toString(v, 'g', 6));
    }
    const QString heading = byTime ? timeHeading(style.zone) : depthHeading();
    double labelsWide = 0;
    for (const auto& [at, text] : ticks)
        labelsWide = std::max(labelsWide, metrics.horizontalAdvance(text));
    const double thick = kBarThickness * pt, tick = kTickLength * pt, gap = kGap * pt;
    QSizeF size = vertical
                      ? QSizeF(std::max(metrics.horizontalAdvance(heading), thick + tick + gap + labelsWide),
                               line + gap + line / 2 + length + line / 2)
                      : QSizeF(std::max(metrics.horizontalAdvance(heading), length + labelsWide),
                               line + gap + thick + tick + line);
    const double lineWidth = kLineWidth * dotsPerInch / 72 * l.k;
    const auto paint = [=](QPainter& painter, QPointF at) {
        painter.setFont(font);
        painter.setPen(kText);
        textAt(painter, at, heading);
        // In a band the bar is indented by half the widest label, so its end labels stay inside.
        // In a column the end labels stand half a line beyond the bar's ends.
        const QPointF origin =
            vertical ? at + QPointF(0, line + gap + line / 2) : at + QPointF(labelsWide / 2, line + gap);
        const QRectF bar =
            vertical ? QRectF(origin, QSizeF(thick, length)) : QRectF(origin, QSizeF(length, thick));
        const auto along = [&](double f) {
            return vertical ? origin + QPointF(0, f * length) : origin + QPointF(f * length, 0);
        };
        painter.setPen(Qt::NoPen);
        if (classes) {
            const size_t n = scale.steps.size() - 1;
            for (size_t i = 0; i < n; ++i) {
                const double mid = (scale.steps[i] + scale.steps[i + 1]) / 2;
                const QPointF a = along(double(i) / n), b = along(double(i + 1) / n);
                painter.setBrush(scale.colourOfValue(mid));
                painter.drawRect(vertical ? QRectF(a, QPointF(a.x() + thick, b.y()))
                                          : QRectF(a, QPointF(b.x(), a.y() + thick)));
            }
        } else {
            QLinearGradient gradient(along(0), along(1));
            constexpr int kStops = 32;
            for (int i = 0; i <= kStops; ++i)
                gradient.setColorAt(double(i) / kStops,
                                    scale.colourOfValue(least + (most - least) * i / kStops));
            painter.setBrush(gradient);
            painter.drawRect(bar);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(penOf(Qt::black, lineWidth));
        painter.drawRect(bar);
        // Every tick is marked; its label only where the labels keep apart (every n-th).
        size_t every = 1;
        if (ticks.size() > 1) {
            const double apart = length * (ticks[1].first - ticks[0].first);
            const double need = (vertical ? line : labelsWide) + 2 * gap;
            while (every < ticks.size() && apart * double(every) < need)
                ++every;
        }
        for (size_t i = 0; i < ticks.size(); ++i) {
            const auto& [f, label] = ticks[i];
            const QString text = i % every == 0 ? label : QString();
            const QPointF p = along(f);
            const double w = metrics.horizontalAdvance(text);
            if (vertical) {
                painter.setPen(penOf(Qt::black, lineWidth));
                painter.drawLine(p + QPointF(thick, 0), p + QPointF(thick + tick, 0));
                painter.setPen(kText);
                textAt(painter, p + QPointF(thick + tick + gap, -line / 2), text);
            } else {
                painter.setPen(penOf(Qt::black, lineWidth));
                painter.drawLine(p + QPointF(0, thick), p + QPointF(0, thick + tick));
                painter.setPen(kText);
                textAt(painter, p + QPointF(-w / 2, thick + tick), text);
            }
        }
    };
    return Block{size, paint};
}

// The magnitude legend: circles as the map draws them, and the labels left out when any were.
Block magnitudeLegend(std::span<const FigureEvent> events, const FigureCounts& counts, bool vertical,
                      double wrapWidth, const Layout& l, double dotsPerInch) {
    const QFont font = fontOf(kLegendFontPoints, l.pt);
    const QFontMetricsF metrics(font);
    const double pt = l.pt, line = metrics.height(), gap = kGap * pt;
    const std::vector<double> mags = FigureSymbols::legendMagnitudes(events);
    double largest = 0;
    for (double m : mags)
        largest = std::max(largest, FigureSymbols::radius(m, dotsPerInch));
    double width = metrics.horizontalAdvance(magnitudeHeading()), height = line + gap;
    double across = 0;
    for (double m : mags) {
        const double r = FigureSymbols::radius(m, dotsPerInch);
        const double w =
            (vertical ? 2 * largest : 2 * r) + gap + metrics.horizontalAdvance(magnitudeLabel(m));
        if (vertical) {
            width = std::max(width, w);
            height += std::max(2 * r, line) + gap;
        } else {
            across += w + 2 * gap;
        }
    }
    if (!vertical) width = std::max(width, across), height += std::max(2 * largest, line) + gap;
    const QString leftOut = counts.labelsLeftOut > 0
                                ? Text::tr("%n label(s) left out so as not to overprint", "",
                                           int(std::min<qint64>(counts.labelsLeftOut, INT_MAX)))
                                : QString();
    QRectF note;
    if (!leftOut.isEmpty()) {
        note = metrics.boundingRect(QRectF(0, 0, std::max(width, wrapWidth), 1e6), Qt::TextWordWrap, leftOut);
        width = std::max(width, note.width());
        height += note.height();
    }
    const double lineWidth = kLineWidth * dotsPerInch / 72 * l.k;
    const auto paint = [=](QPainter& painter, QPointF at) {
        painter.setFont(font);
        painter.setPen(kText);
        textAt(painter, at, magnitudeHeading());
        double y = at.y() + line + gap, x = at.x();
        for (double m : mags) {
            const double r = FigureSymbols::radius(m, dotsPerInch);
            const double rowHeight = vertical ? std::max(2 * r, line) : std::max(2 * largest, line);
            const double cx = vertical ? at.x() + largest : x + r;
            const QPointF centre(cx, y + rowHeight / 2);
            painter.setPen(penOf(QColor(60, 60, 60), lineWidth));
            painter.setBrush(QColor(235, 235, 235));
            painter.drawEllipse(centre, r, r);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(kText);
            const double labelX = vertical ? at.x() + 2 * largest + gap : x + 2 * r + gap;
            textAt(painter, QPointF(labelX, centre.y() - line / 2), magnitudeLabel(m));
            if (vertical)
                y += rowHeight + gap;
            else
                x = labelX + metrics.horizontalAdvance(magnitudeLabel(m)) + 2 * gap;
        }
        if (!vertical) y += std::max(2 * largest, line) + gap;
        if (!note.isEmpty())
            painter.drawText(QRectF(at.x(), y, note.width() + 1, note.height() + 1), Qt::TextWordWrap,
                             leftOut);
    };
    return Block{QSizeF(width, height), paint};
}

// The great-circle distance in km between two points (degrees), on a sphere of the mean radius.
double kmBetween(GeoPoint a, GeoPoint b) {
    constexpr double kDegree = 3.14159265358979323846 / 180, kEarthKm = 6371.0;
    const double dLat = (b.lat - a.lat) * kDegree, dLon = (b.lon - a.lon) * kDegree;
    const double h = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(a.lat * kDegree) * std::cos(b.lat * kDegree) * std::pow(std::sin(dLon / 2), 2);
    return 2 * kEarthKm * std::asin(std::min(1.0, std::sqrt(h)));
}

// The scale bar: a round length in km along the picture's horizontal through the map's centre,
// about a fifth of the map's width (less when the room is narrower).
std::optional<Block> scaleBar(const FigureFrame& frame, double room, const Layout& l, double dotsPerInch) {
    const QRectF area(frame.mapArea());
    const QPointF centre = area.center();
    const double half = area.width() / 10;
    const double kmPerPixel =
        kmBetween(frame.toGeo(centre - QPointF(half, 0)), frame.toGeo(centre + QPointF(half, 0))) /
        (2 * half);
    if (!(kmPerPixel > 0) || !std::isfinite(kmPerPixel)) return std::nullopt;
    const double km = roundBelow(std::min(area.width() / 5, room) * kmPerPixel);
    if (!(km > 0)) return std::nullopt;
    const double length = km / kmPerPixel;
    const QFont font = fontOf(kLegendFontPoints, l.pt);
    const QFontMetricsF metrics(font);
    const double pt = l.pt, gap = kGap * pt, tick = kTickLength * pt;
    const QString label = kmText(km);
    const QSizeF size(std::max(length, metrics.horizontalAdvance(label)), tick + gap + metrics.height());
    const double lineWidth = 2 * kLineWidth * dotsPerInch / 72 * l.k;
    const auto paint = [=](QPainter& painter, QPointF at) {
        painter.setPen(penOf(Qt::black, lineWidth));
        const double y = at.y() + tick;
        painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + length, y));
        painter.drawLine(QPointF(at.x(), y), QPointF(at.x(), at.y()));
        painter.drawLine(QPointF(at.x() + length, y), QPointF(at.x() + length, at.y()));
        painter.setFont(font);
        painter.setPen(kText);
        textAt(painter, QPointF(at.x() + (length - metrics.horizontalAdvance(label)) / 2, y + gap), label);
    };
    return Block{size, paint};
}

// An arrow along the meridian, pointing north, with an N at its tip.
Block northArrow(const FigureFrame& frame, const Layout& l, double dotsPerInch) {
    const QTransform& t = frame.geoToPixel();
    QPointF d(t.m21(), t.m22()); // pixels per degree of latitude
    d /= std::hypot(d.x(), d.y());
    const double length = kArrowLength * l.pt;
    const QFont font = fontOf(kLegendFontPoints, l.pt);
    const QFontMetricsF metrics(font);
    const QString n = Text::tr("N", "north");
    const QPointF tip = d * length;
    // The arrow from (0, 0) to its tip, and the letter beyond the tip; their box.
    const QRectF letter(tip + d * metrics.height() * 0.7 -
                            QPointF(metrics.horizontalAdvance(n) / 2, metrics.height() / 2),
                        QSizeF(metrics.horizontalAdvance(n), metrics.height()));
    const QRectF box = QRectF(QPointF(0, 0), tip).normalized().united(letter);
    const double lineWidth = 1.5 * kLineWidth * dotsPerInch / 72 * l.k;
    const auto paint = [=](QPainter& painter, QPointF at) {
        const QPointF base = at - box.topLeft();
        painter.setPen(penOf(Qt::black, lineWidth));
        painter.drawLine(base, base + tip);
        const QPointF side(-d.y(), d.x());
        const double head = length / 3;
        QPolygonF arrowHead;
        arrowHead << base + tip << base + tip - d * head + side * head / 3
                  << base + tip - d * head - side * head / 3;
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(arrowHead);
        painter.setBrush(Qt::NoBrush);
        painter.setFont(font);
        painter.setPen(kText);
        textAt(painter, base + letter.topLeft(), n);
    };
    return Block{box.size(), paint};
}

// The depth scale: a vertical bar as long as the depth lines of a round number of km hang.
std::optional<Block> depthScale(const FigureFrame& frame, double most, const Layout& l, double dotsPerInch) {
    const double perKm = frame.dropPerKm();
    if (!(perKm > 0)) return std::nullopt;
    const double km = roundBelow(std::min(kDepthScaleLength * l.pt, most) / perKm);
    if (!(km > 0)) return std::nullopt;
    const double length = km * perKm;
    const QFont font = fontOf(kLegendFontPoints, l.pt);
    const QFontMetricsF metrics(font);
    const double gap = kGap * l.pt, tick = kTickLength * l.pt;
    const QString label = Text::tr("%1 km deep").arg(QLocale::c().toString(km, 'g', 6));
    const QSizeF size(tick + gap + metrics.horizontalAdvance(label), std::max(length, metrics.height()));
    const double lineWidth = 2 * kLineWidth * dotsPerInch / 72 * l.k;
    const auto paint = [=](QPainter& painter, QPointF at) {
        painter.setPen(penOf(Qt::black, lineWidth));
        const double x = at.x() + tick / 2;
        painter.drawLine(QPointF(x, at.y()), QPointF(x, at.y() + length));
        painter.drawLine(QPointF(at.x(), at.y()), QPointF(at.x() + tick, at.y()));
        painter.drawLine(QPointF(at.x(), at.y() + length), QPointF(at.x() + tick, at.y() + length));
        painter.setFont(font);
        painter.setPen(kText);
        textAt(painter, QPointF(at.x() + tick + gap, at.y() + (length - metrics.height()) / 2), label);
    };
    return Block{size, paint};
}

// The blocks stacked down a column or set along a band inside `room`; a block that does not fit
// is left out, and the rest go on.
void layOut(QPainter& painter, const std::vector<Block>& blocks, const QRectF& room, bool column,
            double gap) {
    double at = column ? room.top() : room.left();
    for (const Block& b : blocks) {
        const double need = column ? b.size.height() : b.size.width();
        const double across = column ? b.size.width() : b.size.height();
        const double end = column ? room.bottom() : room.right();
        const double side = column ? room.width() : room.height();
        if (at + need > end + 0.5 || across > side + 0.5) continue;
        b.paint(painter, column ? QPointF(room.left(), at) : QPointF(at, room.top()));
        at += need + gap;
    }
}

// The time range of the events drawn (those on `frame`'s map, or all without one), and their count.
QString defaultTitle(std::span<const FigureEvent> events, const FigureStyle& style,
                     const FigureCounts& counts, const FigureFrame* frame) {
    double least = INFINITY, most = -INFINITY;
    const QRectF area = frame ? QRectF(frame->mapArea()) : QRectF();
    for (const FigureEvent& e : events)
        if (std::isfinite(e.time) && (!frame || area.contains(frame->toPixel(e.lat, e.lon))))
            least = std::min(least, e.time), most = std::max(most, e.time);
    QString count = Text::tr("%Ln event(s)", "", int(std::min<qint64>(counts.drawn, INT_MAX)));
    if (!std::isfinite(least)) return count;
    const QString first = dateOf(least, false), last = dateOf(most, false);
    const QString span = first == last ? first : Text::tr("%1 – %2").arg(first, last);
    return Text::tr("%1 %2, %3", "time span, zone, count").arg(span, zoneName(style.zone), count);
}

void paintTitle(QPainter& painter, const QRectF& band, const QString& title, const Layout& l) {
    const QFont font = fontOf(kTitleFontPoints, l.pt, title);
    painter.setFont(font);
    painter.setPen(kText);
    const QString shown = QFontMetricsF(font).elidedText(title, Qt::ElideRight, band.width());
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, shown);
}

// The attribution in `band`, aligned right; a smaller font where the line would not fit, and
// none below half its size.
void paintAttribution(QPainter& painter, const QRectF& band, const QString& text, double pt) {
    for (double points = kCreditFontPoints; points >= kCreditFontPoints / 2; points *= 0.85) {
        const QFont font = fontOf(points, pt);
        if (widthOf(font, text) > band.width()) continue;
        painter.setFont(font);
        painter.setPen(kCreditText);
        painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, text);
        return;
    }
}

// Without room around the map: the attribution alone, in a bottom corner box (the right one
// first, then the top corners) that no event's mark reaches; none when every corner has one.
void paintAttributionInside(QPainter& painter, const FigureFrame& frame, std::span<const FigureEvent> events,
                            double dotsPerInch) {
    const QRectF area(frame.mapArea());
    const double pt = dotsPerInch / 72, pad = kGap * pt;
    const QString text = attributionText(prefecturesDrawn(frame));
    QFont font = fontOf(kCreditFontPoints, pt);
    while (widthOf(font, text) + 4 * pad > area.width() && font.pixelSize() > 1)
        font.setPixelSize(font.pixelSize() - 1);
    if (widthOf(font, text) + 4 * pad > area.width()) return;
    const QSizeF size(widthOf(font, text) + 2 * pad, heightOf(font) + pad);
    const QRectF inner = area.adjusted(pad, pad, -pad, -pad);
    const std::array<QRectF, 4> corners{
        QRectF(inner.bottomRight() - QPointF(size.width(), size.height()), size),
        QRectF(QPointF(inner.left(), inner.bottom() - size.height()), size),
        QRectF(QPointF(inner.right() - size.width(), inner.top()), size), QRectF(inner.topLeft(), size)};
    const double reach = FigureSymbols::radius(kLargestLegendMagnitude, dotsPerInch) + 10 * dotsPerInch / 96;
    const bool oblique = frame.view() == FigureView::Oblique;
    for (const QRectF& box : corners) {
        const QRectF near = box.adjusted(-reach, -reach, reach, reach);
        bool free = true;
        for (const FigureEvent& e : events) {
            const QPointF at = frame.toPixel(e.lat, e.lon);
            const double drop = oblique && std::isfinite(e.depthKm) ? e.depthKm * frame.dropPerKm() : 0;
            if (near.intersects(
                    QRectF(at, at + QPointF(0, drop)).normalized().adjusted(-0.5, -0.5, 0.5, 0.5))) {
                free = false;
                break;
            }
        }
        if (!free) continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.drawRect(box);
        painter.setBrush(Qt::NoBrush);
        painter.setFont(font);
        painter.setPen(kCreditText);
        painter.drawText(box, Qt::AlignCenter, text);
        return;
    }
}

} // namespace

namespace FigureDecorations {

QMargins margins(const FigureStyle& style, FigureView view, QSize size, double dotsPerInch) {
    return layoutFor(style, view, size, dotsPerInch).margins;
}

void paint(QPainter& painter, const FigureFrame& frame, std::span<const FigureEvent> events,
           const FigureStyle& style, const FigureCounts& counts, double dotsPerInch) {
    if (!style.legend) return;
    const QSize size = frame.size();
    const QRect area = frame.mapArea();
    const QMargins taken(area.left(), area.top(), size.width() - area.right() - 1,
                         size.height() - area.bottom() - 1);
    // The layout that gave the frame its margins: asked at the picture's size, or at its width
    // alone when the region's shape set the height.
    Layout l;
    for (QSize asked : {size, QSize(size.width(), 0)}) {
        const Layout candidate = layoutFor(style, frame.view(), asked, dotsPerInch);
        if (candidate.place != Place::None && candidate.margins == taken) {
            l = candidate;
            break;
        }
    }
    painter.save();
    if (l.place == Place::None) {
        paintAttributionInside(painter, frame, events, dotsPerInch);
        painter.restore();
        return;
    }
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    const QRectF map(area);
    const double pt = l.pt, gap = kGap * pt;
    // The bands: the title above the map, the attribution at the foot, the legends at the right
    // or below the ticks' labels.
    const QRectF creditBand(0, picture.bottom() - l.creditBand, picture.width() - gap, l.creditBand);
    const QRectF titleBand(0, 0, picture.width(), map.top() - l.tickTop);
    QRectF legendRoom;
    const bool column = l.place == Place::Column;
    if (column) {
        const double left = map.right() + l.tickRight + kBlockGap * pt;
        legendRoom = QRectF(left, map.top(), picture.right() - gap - left, map.height());
    } else {
        const double top = map.bottom() + l.tickBottom + kBlockGap * pt;
        legendRoom = QRectF(map.left(), top, map.width(), creditBand.top() - top);
    }
    // Tick labels keep off the legends, the title and the attribution.
    const QRectF allowed(0, titleBand.bottom() - heightOf(fontOf(kTickFontPoints, pt)) / 2,
                         column ? legendRoom.left() - gap : picture.width(),
                         (column ? creditBand.top() : legendRoom.top()) - titleBand.bottom() +
                             heightOf(fontOf(kTickFontPoints, pt)) / 2);
    paintTicks(painter, frame, l, allowed, dotsPerInch);

    const QString title = style.title.isEmpty() ? defaultTitle(events, style, counts, &frame) : style.title;
    // Over the map, or over the whole picture when it is wider than the map.
    const bool wide = widthOf(fontOf(kTitleFontPoints, pt, title), title) > map.width();
    paintTitle(painter,
               wide ? QRectF(gap, 0, picture.width() - 2 * gap, titleBand.height())
                    : QRectF(map.left(), 0, map.width(), titleBand.height()),
               title, l);

    std::vector<Block> blocks;
    const double barLength =
        std::min(kBarLength * pt, column ? legendRoom.height() / 3 : legendRoom.width() / 5);
    if (auto bar = colourBar(events, style, column, barLength, l, dotsPerInch)) blocks.push_back(*bar);
    blocks.push_back(
        magnitudeLegend(events, counts, column, column ? legendRoom.width() : 0, l, dotsPerInch));
    if (auto bar = scaleBar(frame, column ? legendRoom.width() : legendRoom.width() / 5, l, dotsPerInch))
        blocks.push_back(*bar);
    if (frame.view() == FigureView::Oblique) {
        blocks.push_back(northArrow(frame, l, dotsPerInch));
        const double most = column ? kDepthScaleLength * pt : legendRoom.height();
        if (auto depth = depthScale(frame, most, l, dotsPerInch)) blocks.push_back(*depth);
    }
    layOut(painter, blocks, legendRoom, column, (column ? 1 : 1.5) * kBlockGap * pt);

    paintAttribution(painter, creditBand, attributionText(prefecturesDrawn(frame)), pt);
    painter.restore();
}

void paintLegends(QPainter& painter, const QRectF& room, std::span<const FigureEvent> events,
                  const FigureStyle& style, const FigureCounts& counts, double dotsPerInch) {
    if (!style.legend || room.isEmpty()) return;
    painter.save();
    Layout l;
    l.place = room.width() >= room.height() ? Place::Band : Place::Column;
    l.pt = dotsPerInch / 72;
    const bool column = l.place == Place::Column;
    const double pt = l.pt, gap = kGap * pt;
    const double creditHeight = heightOf(fontOf(kCreditFontPoints, pt)) + gap;
    const QString title = style.title.isEmpty() ? defaultTitle(events, style, counts, nullptr) : style.title;
    // The title wraps in a narrow room, to two lines at the most.
    const QFont titleFont = fontOf(kTitleFontPoints, pt, title);
    const QFontMetricsF titleMetrics(titleFont);
    const double titleHeight =
        std::min(titleMetrics.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap, title).height(),
                 2 * titleMetrics.height()) +
        2 * gap;
    painter.setFont(titleFont);
    painter.setPen(kText);
    painter.drawText(QRectF(room.left(), room.top() + gap, room.width(), titleHeight - 2 * gap),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    const QRectF legendRoom(room.left(), room.top() + titleHeight, room.width(),
                            room.height() - titleHeight - creditHeight);
    std::vector<Block> blocks;
    const double barLength =
        std::min(kBarLength * pt, column ? legendRoom.height() / 3 : legendRoom.width() / 5);
    if (auto bar = colourBar(events, style, column, barLength, l, dotsPerInch)) blocks.push_back(*bar);
    blocks.push_back(
        magnitudeLegend(events, counts, column, column ? legendRoom.width() : 0, l, dotsPerInch));
    layOut(painter, blocks, legendRoom, column, (column ? 1 : 1.5) * kBlockGap * pt);
    // A section shows no coastline: its attribution is the coastlines' under the map beside it.
    paintAttribution(painter, QRectF(room.left(), room.bottom() - creditHeight, room.width(), creditHeight),
                     attributionText(false), pt);
    painter.restore();
}

} // namespace FigureDecorations
