#include "overlay/ReliefProfile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kEarthRadiusKm = 6371;

using Vector = std::array<double, 3>;

Vector unit(GeoPoint p) {
    const double lat = p.lat * M_PI / 180, lon = p.lon * M_PI / 180;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

} // namespace

ReliefProfile ReliefProfile::along(const QString& path, GeoPoint a, GeoPoint b, int samples) {
    ReliefProfile p;
    samples = std::max(2, samples);
    const Vector u = unit(a), v = unit(b);
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const Vector cross{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double angle =
        std::atan2(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]), dot);
    if (!(angle > 1e-9) || !(angle < M_PI - 1e-9)) {
        p.message = angle > 1e-9
                        ? tr("A profile's ends at opposite points of the Earth lie on every great circle.")
                        : tr("A profile's line has no length.");
        return p;
    }
    p.lengthKm = angle * kEarthRadiusKm;
    // The points along the arc, their longitudes made continuous (across 180° too).
    std::vector<GeoPoint> points(static_cast<std::size_t>(samples));
    double previous = a.lon;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / (samples - 1);
        const double wa = std::sin((1 - t) * angle) / std::sin(angle),
                     wb = std::sin(t * angle) / std::sin(angle);
        const Vector w{wa * u[0] + wb * v[0], wa * u[1] + wb * v[1], wa * u[2] + wb * v[2]};
        double lon = std::atan2(w[1], w[0]) * 180 / M_PI;
        lon -= 360 * std::round((lon - previous) / 360);
        previous = lon;
        points[std::size_t(i)] = {std::asin(std::clamp(w[2], -1.0, 1.0)) * 180 / M_PI, lon};
        p.distanceKm.push_back(t * p.lengthKm);
    }
    const double step = angle * 180 / M_PI / (samples - 1);
    LatLonBox box{90, -90, INFINITY, -INFINITY};
    for (const GeoPoint& q : points) {
        box.south = std::min(box.south, q.lat - step), box.north = std::max(box.north, q.lat + step);
        box.west = std::min(box.west, q.lon - step), box.east = std::max(box.east, q.lon + step);
    }
    const ReliefGrid grid = ReliefGrid::read(path, box, step, step);
    p.status = grid.status;
    p.message = grid.message;
    p.notices = grid.notices;
    if (grid.status != ReliefGrid::Status::Read) return p;
    for (const GeoPoint& q : points)
        p.heightM.push_back(grid.lattice.sample(q.lat, q.lon));
    return p;
}
