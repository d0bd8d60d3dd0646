#include "overlay/ReliefImage.h"

#include <algorithm>
#include <cmath>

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
            const double dzdx = ((cc + 2 * f + i) - (a + 2 * d + g)) / (8 * mx);  // rising eastward
            const double dzdy = ((g + 2 * hh + i) - (a + 2 * b + cc)) / (8 * my); // rising southward
            const double slope = std::atan(std::hypot(dzdx, dzdy));
            const double aspect = std::atan2(dzdy, -dzdx);
            const double lit =
                cosZenith * std::cos(slope) + sinZenith * std::sin(slope) * std::cos(light - aspect);
            shade[std::size_t(r) * std::size_t(l.columns) + std::size_t(c)] =
                float(std::clamp(lit, 0.0, 1.0));
        }
    }
    return shade;
}

QImage paint(const ReliefLattice& l, const QTransform& geoToPixel, const QRect& area, const Style& style) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bool invertible = false;
    const QTransform toGeo = geoToPixel.inverted(&invertible);
    if (image.isNull() || !invertible || l.columns < 1 || l.rows < 1) return image;
    const std::vector<float> shade =
        style.shade ? hillShade(l, style.azimuth, style.altitude) : std::vector<float>();
    const double flat = std::sin(radians(style.altitude));
    // The lattice's column and row are affine in the pixel's position: the steps of one pixel.
    const auto node = [&](double x, double y) {
        const QPointF g = toGeo.map(QPointF(x, y));
        return QPointF((g.x() - l.west) / l.lonStep, (l.north - g.y()) / l.latStep);
    };
    const QPointF origin = node(area.left() + 0.5, area.top() + 0.5);
    const QPointF alongX = node(area.left() + 1.5, area.top() + 0.5) - origin;
    const QPointF alongY = node(area.left() + 0.5, area.top() + 1.5) - origin;
    const auto value = [&](const std::vector<float>& v, int c, int r) {
        return v[std::size_t(r) * std::size_t(l.columns) + std::size_t(c)];
    };
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QPointF at = origin + alongX * x + alongY * y;
            if (!(at.x() >= -0.5 && at.y() >= -0.5 && at.x() <= l.columns - 0.5 && at.y() <= l.rows - 0.5))
                continue;
            const double fx = std::clamp(at.x(), 0.0, double(l.columns - 1));
            const double fy = std::clamp(at.y(), 0.0, double(l.rows - 1));
            const int c = std::min(int(fx), std::max(0, l.columns - 2)),
                      r = std::min(int(fy), std::max(0, l.rows - 2));
            const int c1 = std::min(c + 1, l.columns - 1), r1 = std::min(r + 1, l.rows - 1);
            const double tx = fx - c, ty = fy - r;
            const auto blend = [&](const std::vector<float>& v) -> double {
                const float a = value(v, c, r), b = value(v, c1, r), d = value(v, c, r1),
                            e = value(v, c1, r1);
                if (std::isnan(a) || std::isnan(b) || std::isnan(d) || std::isnan(e))
                    return value(v, tx < 0.5 ? c : c1, ty < 0.5 ? r : r1);
                return (a * (1 - tx) + b * tx) * (1 - ty) + (d * (1 - tx) + e * tx) * ty;
            };
            const double height = blend(l.heights);
            if (std::isnan(height)) continue;
            QRgb rgb = style.palette.colour(height);
            if (style.shade) {
                const double s = blend(shade);
                if (!std::isnan(s)) {
                    int red = qRed(rgb), green = qGreen(rgb), blue = qBlue(rgb);
                    if (s >= flat) {
                        // Towards white as the ground turns to the light, at most two thirds of the way.
                        const double t = (s - flat) / std::max(1e-9, 1 - flat) * 0.66;
                        red += int(std::lround((255 - red) * t));
                        green += int(std::lround((255 - green) * t));
                        blue += int(std::lround((255 - blue) * t));
                    } else {
                        // Towards black as it turns away, at most three quarters of the way.
                        const double t = 1 - (flat - s) / flat * 0.75;
                        red = int(std::lround(red * t));
                        green = int(std::lround(green * t));
                        blue = int(std::lround(blue * t));
                    }
                    rgb = qRgb(red, green, blue);
                }
            }
            line[x] = rgb;
        }
    }
    return image;
}

} // namespace ReliefImage
