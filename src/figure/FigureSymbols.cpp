#include "figure/FigureSymbols.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>
#include <unordered_map>

namespace {

// viridis, by Nathaniel J. Smith, Stefan van der Walt and Eric Firing for matplotlib (CC0): its
// 256 colours, sRGB, from the least value to the most.
constexpr unsigned char kViridis[256][3] = {
    {68, 1, 84},    {68, 2, 86},    {69, 4, 87},    {69, 5, 89},    {70, 7, 90},    {70, 8, 92},
    {70, 10, 93},   {70, 11, 94},   {71, 13, 96},   {71, 14, 97},   {71, 16, 99},   {71, 17, 100},
    {71, 19, 101},  {72, 20, 103},  {72, 22, 104},  {72, 23, 105},  {72, 24, 106},  {72, 26, 108},
    {72, 27, 109},  {72, 28, 110},  {72, 29, 111},  {72, 31, 112},  {72, 32, 113},  {72, 33, 115},
    {72, 35, 116},  {72, 36, 117},  {72, 37, 118},  {72, 38, 119},  {72, 40, 120},  {72, 41, 121},
    {71, 42, 122},  {71, 44, 122},  {71, 45, 123},  {71, 46, 124},  {71, 47, 125},  {70, 48, 126},
    {70, 50, 126},  {70, 51, 127},  {70, 52, 128},  {69, 53, 129},  {69, 55, 129},  {69, 56, 130},
    {68, 57, 131},  {68, 58, 131},  {68, 59, 132},  {67, 61, 132},  {67, 62, 133},  {66, 63, 133},
    {66, 64, 134},  {66, 65, 134},  {65, 66, 135},  {65, 68, 135},  {64, 69, 136},  {64, 70, 136},
    {63, 71, 136},  {63, 72, 137},  {62, 73, 137},  {62, 74, 137},  {62, 76, 138},  {61, 77, 138},
    {61, 78, 138},  {60, 79, 138},  {60, 80, 139},  {59, 81, 139},  {59, 82, 139},  {58, 83, 139},
    {58, 84, 140},  {57, 85, 140},  {57, 86, 140},  {56, 88, 140},  {56, 89, 140},  {55, 90, 140},
    {55, 91, 141},  {54, 92, 141},  {54, 93, 141},  {53, 94, 141},  {53, 95, 141},  {52, 96, 141},
    {52, 97, 141},  {51, 98, 141},  {51, 99, 141},  {50, 100, 142}, {50, 101, 142}, {49, 102, 142},
    {49, 103, 142}, {49, 104, 142}, {48, 105, 142}, {48, 106, 142}, {47, 107, 142}, {47, 108, 142},
    {46, 109, 142}, {46, 110, 142}, {46, 111, 142}, {45, 112, 142}, {45, 113, 142}, {44, 113, 142},
    {44, 114, 142}, {44, 115, 142}, {43, 116, 142}, {43, 117, 142}, {42, 118, 142}, {42, 119, 142},
    {42, 120, 142}, {41, 121, 142}, {41, 122, 142}, {41, 123, 142}, {40, 124, 142}, {40, 125, 142},
    {39, 126, 142}, {39, 127, 142}, {39, 128, 142}, {38, 129, 142}, {38, 130, 142}, {38, 130, 142},
    {37, 131, 142}, {37, 132, 142}, {37, 133, 142}, {36, 134, 142}, {36, 135, 142}, {35, 136, 142},
    {35, 137, 142}, {35, 138, 141}, {34, 139, 141}, {34, 140, 141}, {34, 141, 141}, {33, 142, 141},
    {33, 143, 141}, {33, 144, 141}, {33, 145, 140}, {32, 146, 140}, {32, 146, 140}, {32, 147, 140},
    {31, 148, 140}, {31, 149, 139}, {31, 150, 139}, {31, 151, 139}, {31, 152, 139}, {31, 153, 138},
    {31, 154, 138}, {30, 155, 138}, {30, 156, 137}, {30, 157, 137}, {31, 158, 137}, {31, 159, 136},
    {31, 160, 136}, {31, 161, 136}, {31, 161, 135}, {31, 162, 135}, {32, 163, 134}, {32, 164, 134},
    {33, 165, 133}, {33, 166, 133}, {34, 167, 133}, {34, 168, 132}, {35, 169, 131}, {36, 170, 131},
    {37, 171, 130}, {37, 172, 130}, {38, 173, 129}, {39, 173, 129}, {40, 174, 128}, {41, 175, 127},
    {42, 176, 127}, {44, 177, 126}, {45, 178, 125}, {46, 179, 124}, {47, 180, 124}, {49, 181, 123},
    {50, 182, 122}, {52, 182, 121}, {53, 183, 121}, {55, 184, 120}, {56, 185, 119}, {58, 186, 118},
    {59, 187, 117}, {61, 188, 116}, {63, 188, 115}, {64, 189, 114}, {66, 190, 113}, {68, 191, 112},
    {70, 192, 111}, {72, 193, 110}, {74, 193, 109}, {76, 194, 108}, {78, 195, 107}, {80, 196, 106},
    {82, 197, 105}, {84, 197, 104}, {86, 198, 103}, {88, 199, 101}, {90, 200, 100}, {92, 200, 99},
    {94, 201, 98},  {96, 202, 96},  {99, 203, 95},  {101, 203, 94}, {103, 204, 92}, {105, 205, 91},
    {108, 205, 90}, {110, 206, 88}, {112, 207, 87}, {115, 208, 86}, {117, 208, 84}, {119, 209, 83},
    {122, 209, 81}, {124, 210, 80}, {127, 211, 78}, {129, 211, 77}, {132, 212, 75}, {134, 213, 73},
    {137, 213, 72}, {139, 214, 70}, {142, 214, 69}, {144, 215, 67}, {147, 215, 65}, {149, 216, 64},
    {152, 216, 62}, {155, 217, 60}, {157, 217, 59}, {160, 218, 57}, {162, 218, 55}, {165, 219, 54},
    {168, 219, 52}, {170, 220, 50}, {173, 220, 48}, {176, 221, 47}, {178, 221, 45}, {181, 222, 43},
    {184, 222, 41}, {186, 222, 40}, {189, 223, 38}, {192, 223, 37}, {194, 223, 35}, {197, 224, 33},
    {200, 224, 32}, {202, 225, 31}, {205, 225, 29}, {208, 225, 28}, {210, 226, 27}, {213, 226, 26},
    {216, 226, 25}, {218, 227, 25}, {221, 227, 24}, {223, 227, 24}, {226, 228, 24}, {229, 228, 25},
    {231, 228, 25}, {234, 229, 26}, {236, 229, 27}, {239, 229, 28}, {241, 229, 29}, {244, 230, 30},
    {246, 230, 32}, {248, 230, 33}, {251, 231, 35}, {253, 231, 37},
};

constexpr double kLeastMagnitude = 1, kMostMagnitude = 10;
constexpr double kPointsPerMagnitude = 1; // the radius, in points
// The oblique view's marks: a cross at the epicentre and the line down to the hypocentre.
constexpr double kEpicentreHalfPoints = 2, kEpicentreLinePoints = 0.5, kDepthLinePoints = 0.4;
const QColor kEpicentreColour(90, 90, 90);
const QColor kDepthLineColour(150, 150, 150);
// Labels: their size, their distance from their symbol, in points.
constexpr double kLabelPoints = 6.5, kLabelGapPoints = 1;
const QColor kLabelColour(25, 25, 25);
const QColor kLabelBacking(255, 255, 255, 170);

double toPixels(double points, double dotsPerInch) {
    return points * dotsPerInch / 72;
}

// The coverage of one circle at one radius and quarter-pixel position: how much of each pixel the
// fill and the outline cover (0 to 255), in a square of `side` pixels whose pixel `half` holds
// the centre.
struct Mask {
    int side = 0, half = 0;
    std::vector<unsigned char> fill, outline;
    std::vector<int> first, last; // each row's first and last pixel covered at all (last < first: none)
};

Mask makeMask(double radius, double phaseX, double phaseY, double outlineWidth) {
    Mask mask;
    mask.half = int(std::ceil(radius + outlineWidth / 2)) + 1;
    mask.side = 2 * mask.half + 2;
    QImage picture(mask.side, mask.side, QImage::Format_ARGB32_Premultiplied);
    const QPointF centre(mask.half + phaseX, mask.half + phaseY);
    const auto cover = [&](const QPen& pen, const QBrush& brush, std::vector<unsigned char>& out) {
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.setBrush(brush);
        painter.drawEllipse(centre, radius, radius);
        painter.end();
        out.resize(std::size_t(mask.side) * mask.side);
        for (int y = 0; y < mask.side; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < mask.side; ++x)
                out[std::size_t(y) * mask.side + x] = static_cast<unsigned char>(qAlpha(line[x]));
        }
    };
    cover(Qt::NoPen, Qt::white, mask.fill);
    if (outlineWidth > 0)
        cover(QPen(Qt::white, outlineWidth), Qt::NoBrush, mask.outline);
    else
        mask.outline.assign(mask.fill.size(), 0);
    mask.first.assign(std::size_t(mask.side), mask.side);
    mask.last.assign(std::size_t(mask.side), -1);
    for (int y = 0; y < mask.side; ++y)
        for (int x = 0; x < mask.side; ++x)
            if (mask.fill[std::size_t(y) * mask.side + x] | mask.outline[std::size_t(y) * mask.side + x]) {
                mask.first[std::size_t(y)] = std::min(mask.first[std::size_t(y)], x);
                mask.last[std::size_t(y)] = x;
            }
    return mask;
}

// `over` on `under` at `alpha` (0 to 255), two channels at a time, each rounded as x / 255.
inline QRgb blend(QRgb under, QRgb over, unsigned alpha) {
    const unsigned rest = 255 - alpha;
    const auto divide = [](unsigned t) {
        return ((t + 0x800080u + ((t >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    };
    const unsigned rb = divide((over & 0xff00ffu) * alpha + (under & 0xff00ffu) * rest);
    const unsigned ag = divide(((over >> 8) & 0xff00ffu) * alpha + ((under >> 8) & 0xff00ffu) * rest);
    return rb | ag << 8;
}

// A symbol placed on the image: its mask's corner pixel and the mask.
struct Stamp {
    int left, top;
    const Mask* mask;
    QRgb fill;
};

// Stamps `stamps` in their order, each clipped to `clip` (rows `clip.top()` to `clip.bottom()`).
void stampRows(QRgb* bits, qsizetype stride, std::span<const Stamp> stamps,
               std::span<const std::uint32_t> which, QRect clip, QRgb outline) {
    for (std::uint32_t i : which) {
        const Stamp& s = stamps[i];
        const Mask& m = *s.mask;
        const int y0 = std::max(s.top, clip.top()), y1 = std::min(s.top + m.side - 1, clip.bottom());
        for (int y = y0; y <= y1; ++y) {
            const std::size_t my = std::size_t(y - s.top);
            const int x0 = std::max(s.left + m.first[my], clip.left());
            const int x1 = std::min(s.left + m.last[my], clip.right());
            QRgb* row = bits + y * stride;
            const unsigned char* f = m.fill.data() + my * m.side - s.left;
            const unsigned char* o = m.outline.data() + my * m.side - s.left;
            for (int x = x0; x <= x1; ++x) {
                const unsigned a = f[x], b = o[x];
                if (a == 255 && b == 0)
                    row[x] = s.fill; // the inside, most of a symbol
                else
                    row[x] = blend(blend(row[x], s.fill, a), outline, b);
            }
        }
    }
}

// Stamps the symbols into `image` (its pixels the painter's, moved by `offset`) within `clip`.
// Symbols land all over the picture, so each is stamped band by band of rows that stay in the
// cache, in the given order within each band; the bands are shared among the cores.
void stampSymbols(QImage& image, QPoint offset, QRect clip, std::span<const FigureSymbols::Symbol> symbols,
                  double dotsPerInch) {
    clip &= image.rect();
    if (clip.isEmpty()) return;
    // Radii in sixteenths of a pixel, positions in quarters: the mask of each, made when first
    // needed.
    std::unordered_map<std::uint64_t, Mask> masks;
    constexpr int kBandRows = 32;
    const int bandCount = (clip.height() + kBandRows - 1) / kBandRows;
    std::vector<Stamp> stamps;
    stamps.reserve(symbols.size());
    std::vector<std::vector<std::uint32_t>> bands(static_cast<std::size_t>(bandCount));
    for (const FigureSymbols::Symbol& s : symbols) {
        const double cx = s.centre.x() + offset.x(), cy = s.centre.y() + offset.y();
        if (!std::isfinite(cx) || !std::isfinite(cy) || !(s.radius > 0) || std::abs(cx) > 1e6 ||
            std::abs(cy) > 1e6)
            continue;
        const double qx = std::round(cx * 4) / 4, qy = std::round(cy * 4) / 4;
        const int ix = int(std::floor(qx)), iy = int(std::floor(qy));
        const int px = int((qx - ix) * 4), py = int((qy - iy) * 4);
        const std::uint64_t sixteenths = std::uint64_t(std::lround(s.radius * 16));
        const std::uint64_t key = sixteenths << 4 | std::uint64_t(px) << 2 | std::uint64_t(py);
        auto found = masks.find(key);
        if (found == masks.end())
            found = masks
                        .emplace(key, makeMask(sixteenths / 16.0, px / 4.0, py / 4.0,
                                               FigureSymbols::outlineWidth(sixteenths / 16.0, dotsPerInch)))
                        .first;
        const Mask& m = found->second;
        const Stamp stamp{ix - m.half, iy - m.half, &m, s.fill | 0xff000000u};
        if (stamp.left > clip.right() || stamp.left + m.side <= clip.left() || stamp.top > clip.bottom() ||
            stamp.top + m.side <= clip.top())
            continue;
        const int firstBand = std::max(0, (stamp.top - clip.top()) / kBandRows);
        const int lastBand = std::min(bandCount - 1, (stamp.top + m.side - 1 - clip.top()) / kBandRows);
        for (int band = firstBand; band <= lastBand; ++band)
            bands[std::size_t(band)].push_back(std::uint32_t(stamps.size()));
        stamps.push_back(stamp);
    }
    const QRgb outline = FigureSymbols::outlineColour().rgba();
    // Taken once: bits() may detach, which is no thing for several threads to do.
    QRgb* const bits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    const auto stampBands = [&](int from, int step) {
        for (int band = from; band < bandCount; band += step) {
            const QRect rows(clip.left(), clip.top() + band * kBandRows, clip.width(), kBandRows);
            stampRows(bits, stride, stamps, bands[std::size_t(band)], rows & clip, outline);
        }
    };
    // A second thread pays for itself only past a few thousand symbols.
    const int threads = stamps.size() < 5000 ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(stampBands, t, threads);
    stampBands(0, threads);
    for (std::thread& helper : helpers)
        helper.join();
}

// Whether the painter draws straight into a QImage's pixels, moved by whole pixels at most, so
// that symbols can be stamped.
QImage* stampable(QPainter& painter, QPoint& offset) {
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster) return nullptr;
    if (painter.device()->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(painter.device());
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    if (painter.opacity() < 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return nullptr;
    offset = QPoint(int(t.dx()), int(t.dy()));
    return image;
}

// The map's pixels that labels and labelled symbols take, marked whole wherever they reach into
// a pixel at all: a label is placed only on pixels none of them takes, so none overprints
// another (a label may be refused for a fraction of a pixel; it never overlaps). A check stops at
// the first pixel taken, which keeps a crowd of a million symbols quick.
class Occupied {
  public:
    explicit Occupied(const QRect& area)
        : area_(area), taken_(std::size_t(std::max(0, area.width())) * std::max(0, area.height())) {}
    void addRect(const QRectF& r) {
        const QRect p = pixels(r);
        for (int y = p.top(); y <= p.bottom(); ++y)
            std::fill_n(row(y) + p.left(), p.width(), 1);
    }
    void addCircle(QPointF c, double r) {
        const QRect p = pixels(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        for (int y = p.top(); y <= p.bottom(); ++y) {
            // The circle's widest across this row of pixels (y to y + 1, in map coordinates).
            const double top = y + area_.top(), dy = std::max({0.0, top - c.y(), c.y() - (top + 1)});
            if (dy >= r) continue;
            const double half = std::sqrt(r * r - dy * dy);
            const int from = std::max(p.left(), int(std::floor(std::max(c.x() - half, -1e6))) - area_.left());
            const int to = std::min(p.right(), int(std::floor(std::min(c.x() + half, 1e6))) - area_.left());
            if (to >= from) std::fill_n(row(y) + from, to - from + 1, 1);
        }
    }
    bool free(const QRectF& r) const {
        const QRect p = pixels(r);
        for (int y = p.top(); y <= p.bottom(); ++y) {
            const unsigned char* line = row(y);
            if (std::any_of(line + p.left(), line + p.left() + p.width(), [](unsigned char v) { return v; }))
                return false;
        }
        return true;
    }

  private:
    // The pixels `r` reaches into, counted from the area's corner, within it.
    QRect pixels(const QRectF& r) const {
        // Clamped before they become integers: a hypocentre may hang far below the map.
        const auto inside = [](double v, int size) { return int(std::clamp(v, -1.0, double(size) + 1)); };
        const int left = std::max(0, inside(std::floor(r.left()) - area_.left(), area_.width()));
        const int top = std::max(0, inside(std::floor(r.top()) - area_.top(), area_.height()));
        const int right =
            std::min(area_.width() - 1, inside(std::ceil(r.right()) - 1 - area_.left(), area_.width()));
        const int bottom =
            std::min(area_.height() - 1, inside(std::ceil(r.bottom()) - 1 - area_.top(), area_.height()));
        return QRect(QPoint(left, top), QPoint(std::max(left - 1, right), std::max(top - 1, bottom)));
    }
    unsigned char* row(int y) { return taken_.data() + std::size_t(y) * std::size_t(area_.width()); }
    const unsigned char* row(int y) const {
        return taken_.data() + std::size_t(y) * std::size_t(area_.width());
    }

    QRect area_;
    std::vector<unsigned char> taken_;
};

// Texts marked with QT_TRANSLATE_NOOP in the context "FigureSymbols", for lupdate.
QString translated(const char* text) {
    return QCoreApplication::translate("FigureSymbols", text);
}

} // namespace

namespace FigureSymbols {

double radius(double mag, double dotsPerInch) {
    const double m = std::isfinite(mag) ? std::clamp(mag, kLeastMagnitude, kMostMagnitude) : kLeastMagnitude;
    return toPixels(m * kPointsPerMagnitude, dotsPerInch);
}

std::vector<double> legendMagnitudes(std::span<const FigureEvent> events) {
    double least = INFINITY, most = -INFINITY;
    for (const FigureEvent& e : events)
        if (std::isfinite(e.mag))
            least = std::min(least, double(e.mag)), most = std::max(most, double(e.mag));
    if (!std::isfinite(least)) return {};
    least = std::clamp(std::floor(least), kLeastMagnitude, kMostMagnitude);
    most = std::clamp(std::ceil(most), least, kMostMagnitude);
    const double span = most - least;
    const double step = span <= 3 ? 1 : span <= 6 ? 2 : 3;
    std::vector<double> shown;
    for (double m = least;; m += step) {
        shown.push_back(std::min(m, kMostMagnitude));
        if (m >= most) break;
    }
    return shown;
}

QColor colourAt(double t) {
    if (!std::isfinite(t)) t = 0;
    // The nearest of the map's 256 steps, closer than the eye parts them: symbols of one size
    // then share few colours, which a PDF draws in runs of one colour.
    const auto& step = kViridis[size_t(std::lround(std::clamp(t, 0.0, 1.0) * 255))];
    return QColor(step[0], step[1], step[2]);
}

QColor unknownColour() {
    return QColor(170, 170, 170);
}

QColor singleColour() {
    return QColor(220, 30, 30);
}

QString unknownText(ColourBy by) {
    return by == ColourBy::Time ? translated(QT_TRANSLATE_NOOP("FigureSymbols", "time not known"))
                                : translated(QT_TRANSLATE_NOOP("FigureSymbols", "depth not known"));
}

QColor outlineColour() {
    return QColor(40, 40, 40);
}

double outlineWidth(double radius, double dotsPerInch) {
    return radius < 2 ? 0 : toPixels(0.25, dotsPerInch);
}

QColor ColourScale::colourOf(const FigureEvent& event) const {
    if (by == ColourBy::None) return singleColour();
    const double value = by == ColourBy::Depth ? double(event.depthKm) : event.time;
    if (!std::isfinite(value)) return unknownColour();
    return colourOfValue(value);
}

QColor ColourScale::colourOfValue(double value) const {
    if (by == ColourBy::Depth && steps.size() >= 2) {
        const std::size_t classes = steps.size() - 1;
        // The class whose upper bound is the first step above the value.
        const std::size_t above =
            std::size_t(std::upper_bound(steps.begin(), steps.end(), value) - steps.begin());
        const std::size_t index = std::clamp<std::size_t>(above, 1, classes) - 1;
        return colourAt(classes == 1 ? 0.5 : double(index) / double(classes - 1));
    }
    return colourAt((value - least) / (most - least));
}

ColourScale scaleFor(const FigureStyle& style, std::span<const FigureEvent> events) {
    ColourScale scale;
    scale.by = style.colour;
    if (style.colour == ColourBy::Depth && style.depthSteps.size() >= 2) {
        scale.steps = style.depthSteps;
        scale.least = scale.steps.front();
        scale.most = scale.steps.back();
        return scale;
    }
    double least = INFINITY, most = -INFINITY;
    for (const FigureEvent& e : events) {
        const double value = style.colour == ColourBy::Time ? e.time : double(e.depthKm);
        if (!std::isfinite(value)) continue;
        least = std::min(least, value), most = std::max(most, value);
    }
    if (style.colourRange && style.colourRange->second > style.colourRange->first) {
        // A range fixed beforehand (the frames of one sequence share their colours).
        scale.least = style.colourRange->first, scale.most = style.colourRange->second;
        return scale;
    }
    if (style.colour == ColourBy::Time) {
        if (std::isfinite(least)) scale.least = least, scale.most = most > least ? most : least + 1;
        return scale;
    }
    // Depth: from the surface to the deepest, rounded up to one significant digit (587 -> 600 km).
    scale.least = 0;
    if (std::isfinite(most) && most > 0) {
        const double unit = std::pow(10.0, std::floor(std::log10(most)));
        scale.most = std::ceil(most / unit - 1e-9) * unit;
    }
    return scale;
}

std::vector<std::uint32_t> drawingOrder(std::span<const FigureEvent> events, const ColourScale& scale) {
    // The key within one size: unknown colours first, then the deepest (depth negated) or the
    // oldest; ties keep the given order.
    const auto within = [&](const FigureEvent& e) {
        if (scale.by == ColourBy::Depth) return std::isfinite(e.depthKm) ? -double(e.depthKm) : -INFINITY;
        if (scale.by == ColourBy::Time) return std::isfinite(e.time) ? e.time : -INFINITY;
        return 0.0;
    };
    const auto size = [](const FigureEvent& e) {
        return std::isfinite(e.mag) ? std::clamp(double(e.mag), kLeastMagnitude, kMostMagnitude)
                                    : kLeastMagnitude;
    };
    struct Key {
        double size, within;
        std::uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        keys.push_back({size(events[i]), within(events[i]), std::uint32_t(i)});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.size != b.size) return a.size > b.size;
        if (a.within != b.within) return a.within < b.within;
        return a.index < b.index;
    });
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& k : keys)
        order.push_back(k.index);
    return order;
}

void paintSymbols(QPainter& painter, std::span<const Symbol> symbols, double dotsPerInch) {
    QPoint offset;
    if (QImage* image = stampable(painter, offset)) {
        QRect clip = image->rect();
        if (painter.hasClipping()) clip &= painter.clipBoundingRect().toAlignedRect().translated(offset);
        stampSymbols(*image, offset, clip, symbols, dotsPerInch);
        return;
    }
    // Vectors: each run of symbols of one size and colour is drawn at once. In a PDF each symbol
    // is a dot of a round-capped pen as wide as the symbol (PDF draws it as a filled circle) over
    // a dot of the outline's colour a little wider: some 20 bytes a symbol where a path of curves
    // takes a hundred, and a fifth of the time. Elsewhere (SVG, which would draw such a dot at
    // twice its size) each run is one path of circles, filled and outlined.
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    painter.save();
    constexpr double kEighths = 8;
    if (pdf) painter.scale(1 / kEighths, 1 / kEighths);
    std::vector<QLine> dots;
    for (std::size_t first = 0; first < symbols.size();) {
        std::size_t end = first + 1;
        while (end < symbols.size() && symbols[end].radius == symbols[first].radius &&
               symbols[end].fill == symbols[first].fill)
            ++end;
        const double r = symbols[first].radius, width = outlineWidth(r, dotsPerInch);
        const QColor fill = QColor::fromRgb(symbols[first].fill);
        if (pdf) {
            // In eighths of a pixel, so that the PDF writes each dot's place as whole numbers (a
            // scale in the page's matrix carries the eighths): half the bytes to compress that
            // fractions take. A dot is a line an eighth long, as a line of no length is dropped.
            dots.clear();
            for (std::size_t i = first; i < end; ++i) {
                const QPointF at = symbols[i].centre * kEighths;
                if (!(std::abs(at.x()) < 1e9 && std::abs(at.y()) < 1e9)) continue; // far off the page
                const int x = int(std::lround(at.x())), y = int(std::lround(at.y()));
                dots.emplace_back(x, y, x + 1, y);
            }
            painter.setBrush(Qt::NoBrush);
            if (width > 0) {
                painter.setPen(
                    QPen(outlineColour(), (2 * r + width) * kEighths, Qt::SolidLine, Qt::RoundCap));
                painter.drawLines(dots.data(), int(dots.size()));
            }
            painter.setPen(QPen(fill, (2 * r - width) * kEighths, Qt::SolidLine, Qt::RoundCap));
            painter.drawLines(dots.data(), int(dots.size()));
        } else {
            QPainterPath path;
            for (std::size_t i = first; i < end; ++i)
                path.addEllipse(symbols[i].centre, r, r);
            painter.setPen(width > 0 ? QPen(outlineColour(), width) : QPen(Qt::NoPen));
            painter.setBrush(fill);
            painter.drawPath(path);
        }
        first = end;
    }
    painter.restore();
}

QString labelText(const FigureEvent& event) {
    const bool mag = std::isfinite(event.mag), depth = std::isfinite(event.depthKm);
    const QString m = QString::number(double(event.mag), 'f', 1);
    const QString d = QString::number(std::lround(double(event.depthKm)));
    if (mag && depth) return translated(QT_TRANSLATE_NOOP("FigureSymbols", "M%1 %2km")).arg(m, d);
    if (mag) return translated(QT_TRANSLATE_NOOP("FigureSymbols", "M%1")).arg(m);
    if (depth) return translated(QT_TRANSLATE_NOOP("FigureSymbols", "%1km")).arg(d);
    return {};
}

QFont labelFont(double dotsPerInch) {
    QFont font;
    // The system's sans serif, with IPA Gothic for Japanese.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")});
    font.setPixelSize(std::max(1, int(std::lround(toPixels(kLabelPoints, dotsPerInch)))));
    return font;
}

QPointF symbolCentre(const FigureFrame& frame, const FigureEvent& event) {
    const QPointF at = frame.toPixel(event.lat, event.lon);
    if (frame.view() != FigureView::Oblique || !std::isfinite(event.depthKm)) return at;
    return at + QPointF(0, event.depthKm * frame.dropPerKm());
}

// The labels asked for among the events that `eligible` takes, each beside its symbol at
// `centre`, within `area`.
template <typename Eligible, typename Centre>
LabelPlacement placeLabelsIn(const QRectF& area, std::span<const FigureEvent> events,
                             const FigureStyle& style, double dotsPerInch, Eligible eligible, Centre centre) {
    LabelPlacement placement;
    if (!style.labelsFrom) return placement;
    const bool all = std::isinf(*style.labelsFrom) && *style.labelsFrom < 0;
    // The labels asked for, the largest magnitude first (unknown last), then as given.
    std::vector<std::uint32_t> asked;
    for (std::uint32_t i = 0; i < events.size(); ++i) {
        const double mag = events[i].mag;
        if (!eligible(i)) continue;
        if ((all || (std::isfinite(mag) && mag >= *style.labelsFrom - 1e-9)) &&
            !labelText(events[i]).isEmpty())
            asked.push_back(i);
    }
    std::stable_sort(asked.begin(), asked.end(), [&](std::uint32_t a, std::uint32_t b) {
        const double ma = std::isfinite(events[a].mag) ? events[a].mag : -INFINITY;
        const double mb = std::isfinite(events[b].mag) ? events[b].mag : -INFINITY;
        return ma > mb;
    });
    const QFontMetricsF metrics(labelFont(dotsPerInch));
    const double gap = toPixels(kLabelGapPoints, dotsPerInch);
    Occupied occupied(area.toAlignedRect());
    for (std::uint32_t i : asked)
        occupied.addCircle(centre(i), radius(events[i].mag, dotsPerInch));
    for (std::uint32_t i : asked) {
        const QString text = labelText(events[i]);
        const double w = metrics.horizontalAdvance(text), h = metrics.height();
        const QPointF c = centre(i);
        const double r = radius(events[i].mag, dotsPerInch) + gap, d = r * M_SQRT1_2;
        // Right, left, above, below, then the four corners.
        const QPointF corners[] = {{c.x() + r, c.y() - h / 2},     {c.x() - r - w, c.y() - h / 2},
                                   {c.x() - w / 2, c.y() - r - h}, {c.x() - w / 2, c.y() + r},
                                   {c.x() + d, c.y() - d - h},     {c.x() + d, c.y() + d},
                                   {c.x() - d - w, c.y() - d - h}, {c.x() - d - w, c.y() + d}};
        bool placed = false;
        for (const QPointF& corner : corners) {
            const QRectF box(corner, QSizeF(w, h));
            if (!area.contains(box) || !occupied.free(box)) continue;
            occupied.addRect(box);
            placement.labels.push_back({i, box, text, metrics.ascent()});
            placed = true;
            break;
        }
        if (!placed) ++placement.leftOut;
    }
    return placement;
}

LabelPlacement placeLabels(const FigureFrame& frame, std::span<const FigureEvent> events,
                           const FigureStyle& style, double dotsPerInch) {
    const QRectF picture(frame.mapArea());
    return placeLabelsIn(
        picture, events, style, dotsPerInch,
        [&](std::uint32_t i) { return picture.contains(frame.toPixel(events[i].lat, events[i].lon)); },
        [&](std::uint32_t i) { return symbolCentre(frame, events[i]); });
}

LabelPlacement placeLabels(const QRectF& area, std::span<const QPointF> centres,
                           std::span<const FigureEvent> events, const FigureStyle& style,
                           double dotsPerInch) {
    return placeLabelsIn(
        area, events, style, dotsPerInch, [&](std::uint32_t i) { return area.contains(centres[i]); },
        [&](std::uint32_t i) { return centres[i]; });
}

void paintLabels(QPainter& painter, const LabelPlacement& placement, double dotsPerInch) {
    painter.save();
    painter.setFont(labelFont(dotsPerInch));
    painter.setPen(kLabelColour);
    for (const Label& label : placement.labels) {
        // A pale box under the text, so that it reads over the symbols of events not labelled.
        painter.fillRect(label.box, kLabelBacking);
        painter.drawText(label.box.topLeft() + QPointF(0, label.ascent), label.text);
    }
    painter.restore();
}

FigureCounts paintEvents(QPainter& painter, const FigureFrame& frame, std::span<const FigureEvent> events,
                         const FigureStyle& style, double dotsPerInch) {
    const ColourScale scale = scaleFor(style, events);
    const bool oblique = frame.view() == FigureView::Oblique;
    const QRectF picture(frame.mapArea());
    const double cross = toPixels(kEpicentreHalfPoints, dotsPerInch);
    FigureCounts counts;
    std::vector<Symbol> symbols;
    symbols.reserve(events.size());
    std::vector<QLineF> depthLines, crosses;
    for (std::uint32_t i : drawingOrder(events, scale)) {
        const FigureEvent& e = events[i];
        const QPointF at = frame.toPixel(e.lat, e.lon);
        ++(picture.contains(at) ? counts.drawn : counts.outside);
        if (!std::isfinite(at.x()) || !std::isfinite(at.y())) continue;
        const bool hasDepth = std::isfinite(e.depthKm);
        const double drop = oblique && hasDepth ? e.depthKm * frame.dropPerKm() : 0;
        const double r = radius(e.mag, dotsPerInch);
        const QPointF centre = at + QPointF(0, drop);
        // Whatever reaches into the picture is drawn.
        const double reach = std::max(r, oblique ? cross : 0.0) + 1;
        const QRectF box = QRectF(at, centre).normalized().adjusted(-reach, -reach, reach, reach);
        if (!box.intersects(picture)) continue;
        if (oblique) {
            crosses.emplace_back(at + QPointF(-cross, 0), at + QPointF(cross, 0));
            crosses.emplace_back(at + QPointF(0, -cross), at + QPointF(0, cross));
            if (drop != 0) depthLines.emplace_back(at, centre);
        }
        symbols.push_back({centre, r, scale.colourOf(e).rgb()});
    }
    painter.save();
    painter.setBrush(Qt::NoBrush);
    if (oblique) {
        painter.setPen(QPen(kDepthLineColour, toPixels(kDepthLinePoints, dotsPerInch)));
        painter.drawLines(depthLines.data(), int(depthLines.size()));
        painter.setPen(QPen(kEpicentreColour, toPixels(kEpicentreLinePoints, dotsPerInch)));
        painter.drawLines(crosses.data(), int(crosses.size()));
    }
    paintSymbols(painter, symbols, dotsPerInch);

    if (style.labelsFrom) {
        const LabelPlacement placement = placeLabels(frame, events, style, dotsPerInch);
        paintLabels(painter, placement, dotsPerInch);
        counts.labelled = qint64(placement.labels.size());
        counts.labelsLeftOut = placement.leftOut;
    }
    painter.restore();
    return counts;
}

} // namespace FigureSymbols
