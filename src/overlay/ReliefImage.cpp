#include "overlay/ReliefImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ReliefImage {

namespace {

// Metres along a degree of a great circle on a sphere of 6371 km.
constexpr double kMetresPerDegree = 6371000.0 * M_PI / 180;

double radians(double degrees) {
    return degrees * M_PI / 180;
}

} // namespace

Window windowFor(const QTransform& geoToPixel, const QRect& area) {
    Window w;
    bool invertible = false;
    const QTransform toGeo = geoToPixel.inverted(&invertible);
    if (!invertible || area.isEmpty()) return w;
    const QRectF edges(area.left(), area.top(), area.width(), area.height());
    double west = INFINITY, east = -INFINITY, south = INFINITY, north = -INFINITY;
    for (const QPointF& corner :
         {edges.topLeft(), edges.topRight(), edges.bottomLeft(), edges.bottomRight()}) {
        const QPointF g = toGeo.map(corner);
        west = std::min(west, g.x()), east = std::max(east, g.x());
        south = std::min(south, g.y()), north = std::max(north, g.y());
    }
    w.box = {std::max(-90.0, south), std::min(90.0, north), west, east};
    // One node a pixel: a degree of longitude (of latitude) runs this many pixels on the figure.
    w.lonStep = 1 / std::max(1e-12, std::hypot(geoToPixel.m11(), geoToPixel.m12()));
    w.latStep = 1 / std::max(1e-12, std::hypot(geoToPixel.m21(), geoToPixel.m22()));
    return w;
}

std::vector<float> hillShade(const ReliefLattice& l, double azimuth, double altitude) {
    std::vector<float> shade(l.heights.size(), NAN);
    const double zenith = radians(90 - altitude);
    // The light's direction as an angle counter-clockwise from east, as the aspect is.
    const double light = radians(std::fmod(360 - azimuth + 90, 360));
    const double cosZenith = std::cos(zenith), sinZenith = std::sin(zenith);
    const double cosLight = std::cos(light), sinLight = std::sin(light);
    for (int r = 0; r < l.rows; ++r) {
        const double lat = l.north - r * l.latStep;
        const double mx = l.lonStep * kMetresPerDegree * std::max(0.01, std::cos(radians(lat)));
        const double my = l.latStep * kMetresPerDegree;
        const int up = std::max(0, r - 1), down = std::min(l.rows - 1, r + 1);
        for (int c = 0; c < l.columns; ++c) {
            const float z = l.at(c, r);
            if (std::isnan(z)) continue;
            const int left = std::max(0, c - 1), right = std::min(l.columns - 1, c + 1);
            const auto h = [&](int cc, int rr) {
                const float v = l.at(cc, rr);
                return std::isnan(v) ? z : v;
            };
            // a b c / d e f / g h i, the first row to the north.
            const double a = h(left, up), b = h(c, up), cc = h(right, up);
            const double d = h(left, r), f = h(right, r);
            const double g = h(left, down), hh = h(c, down), i = h(right, down);
            const double p = ((cc + 2 * f + i) - (a + 2 * d + g)) / (8 * mx);  // rising eastward
            const double q = ((g + 2 * hh + i) - (a + 2 * b + cc)) / (8 * my); // rising southward
            // cos(zenith)·cos(slope) + sin(zenith)·sin(slope)·cos(light − aspect), with tan(slope) =
            // |(p, q)| and the aspect atan2(q, −p), worked out without the angles.
            const double lit =
                (cosZenith + sinZenith * (cosLight * -p + sinLight * q)) / std::sqrt(1 + p * p + q * q);
            shade[std::size_t(r) * std::size_t(l.columns) + std::size_t(c)] =
                float(std::clamp(lit, 0.0, 1.0));
        }
    }
    return shade;
}

namespace {

// The colours of heights, metre by metre (coarser for palettes of more than some 64,000 m):
// looked up rather than worked out for every pixel.
class ColourTable {
  public:
    explicit ColourTable(const ReliefPalette& p)
        : step_(std::max(1.0, (p.highest - p.deepest) / 65536)), sea_(size_t(-p.deepest / step_) + 2),
          land_(size_t(p.highest / step_) + 2) {
        for (size_t k = 0; k < sea_.size(); ++k)
            sea_[k] = p.colour(-(double(k) + 0.5) * step_);
        for (size_t k = 0; k < land_.size(); ++k)
            land_[k] = p.colour((double(k) + 0.5) * step_);
    }
    QRgb operator()(double metres) const {
        if (metres < 0) return sea_[std::min(sea_.size() - 1, size_t(-metres / step_))];
        return land_[std::min(land_.size() - 1, size_t(metres / step_))];
    }

  private:
    double step_;
    std::vector<QRgb> sea_, land_;
};

// How a shade (0 .. 1, in 1024 levels) changes a channel c: (c * a + b) / 256. Towards white as
// the ground turns to the light, at most two thirds of the way; towards black as it turns away,
// at most three quarters of the way; flat ground (sin(altitude)) keeps its colour.
struct ShadeTable {
    static constexpr int kLevels = 1024;
    explicit ShadeTable(double flat) {
        for (int i = 0; i < kLevels; ++i) {
            const double s = double(i) / (kLevels - 1);
            if (s >= flat) {
                const double t = (s - flat) / std::max(1e-9, 1 - flat) * 0.66;
                a[i] = int(std::lround(256 * (1 - t)));
                b[i] = int(std::lround(256 * 255 * t));
            } else {
                a[i] = int(std::lround(256 * (1 - (flat - s) / flat * 0.75)));
                b[i] = 0;
            }
        }
    }
    int a[kLevels], b[kLevels];
};

} // namespace

QImage paint(const ReliefLattice& l, const QTransform& geoToPixel, const QRect& area, const Style& style) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bool invertible = false;
    const QTransform toGeo = geoToPixel.inverted(&invertible);
    if (image.isNull() || !invertible || l.columns < 1 || l.rows < 1) return image;
    const std::vector<float> shade =
        style.shade ? hillShade(l, style.azimuth, style.altitude) : std::vector<float>();
    const ColourTable colours(style.palette);
    const auto shading = std::make_unique<ShadeTable>(std::sin(radians(style.altitude)));
    // The lattice's column and row are affine in the pixel's position: the steps of one pixel.
    const auto node = [&](double x, double y) {
        const QPointF g = toGeo.map(QPointF(x, y));
        return QPointF((g.x() - l.west) / l.lonStep, (l.north - g.y()) / l.latStep);
    };
    const QPointF origin = node(area.left() + 0.5, area.top() + 0.5);
    const QPointF alongX = node(area.left() + 1.5, area.top() + 0.5) - origin;
    const QPointF alongY = node(area.left() + 0.5, area.top() + 1.5) - origin;
    const size_t columns = size_t(l.columns);
    const double lastColumn = l.columns - 1, lastRow = l.rows - 1;
    // Bilinear between the four nodes around; where one of them has no data, the nearest node's.
    const auto blend = [&](const float* v, size_t at, size_t right, size_t down, double tx,
                           double ty) -> double {
        const float a = v[at], b = v[at + right], d = v[at + down], e = v[at + down + right];
        if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(e))
            return v[at + (tx < 0.5 ? 0 : right) + (ty < 0.5 ? 0 : down)];
        return (a + (b - a) * tx) * (1 - ty) + (d + (e - d) * tx) * ty;
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        double ax = origin.x() + alongY.x() * y, ay = origin.y() + alongY.y() * y;
        for (int x = 0; x < image.width(); ++x, ax += alongX.x(), ay += alongX.y()) {
            if (!(ax >= -0.5 && ay >= -0.5 && ax <= lastColumn + 0.5 && ay <= lastRow + 0.5)) continue;
            const double fx = std::clamp(ax, 0.0, lastColumn), fy = std::clamp(ay, 0.0, lastRow);
            const int c = std::min(int(fx), std::max(0, l.columns - 2)),
                      r = std::min(int(fy), std::max(0, l.rows - 2));
            const size_t at = size_t(r) * columns + size_t(c);
            const size_t right = c + 1 < l.columns ? 1 : 0, down = r + 1 < l.rows ? columns : 0;
            const double tx = fx - c, ty = fy - r;
            const double height = blend(l.heights.data(), at, right, down, tx, ty);
            if (std::isnan(height)) continue;
            QRgb rgb = colours(height);
            if (!shade.empty()) {
                const double s = blend(shade.data(), at, right, down, tx, ty);
                if (!std::isnan(s)) {
                    const int i = std::clamp(int(std::lround(s * (ShadeTable::kLevels - 1))), 0,
                                             ShadeTable::kLevels - 1);
                    const int a = shading->a[i], b = shading->b[i];
                    rgb =
                        qRgb((qRed(rgb) * a + b) >> 8, (qGreen(rgb) * a + b) >> 8, (qBlue(rgb) * a + b) >> 8);
                }
            }
            line[x] = rgb;
        }
    }
    return image;
}

} // namespace ReliefImage
