#include "LandMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kSearchRadius = 20; // drawing units searched around a point
constexpr double kFar = std::numeric_limits<double>::infinity();

// Distance from (px, py) to the axis-aligned box [x0, x1] x [y0, y1].
double boxDistance(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = std::max({x0 - px, 0.0, px - x1});
    const double dy = std::max({y0 - py, 0.0, py - y1});
    return std::hypot(dx, dy);
}

} // namespace

LandMask::LandMask(int width, int height, const ObliqueProjection& projection, const GeoGrid& grid,
                   const Omission& omitted, int samples, int landSamples)
    : width_(width), height_(height), land_(static_cast<std::size_t>(width) * height) {
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            int landCount = 0;
            for (int i = 0; i < samples; ++i) {
                for (int j = 0; j < samples; ++j) {
                    const double x = column + (i + 0.5) / samples;
                    const double y = height - row - (j + 0.5) / samples;
                    const GeoPoint p = projection.inverse({x, y});
                    landCount += grid.isLand(p) && !(omitted && omitted(p));
                }
            }
            land_[static_cast<std::size_t>(row) * width + column] = landCount >= landSamples;
        }
    }
}

bool LandMask::isLand(int column, int row) const {
    if (column < 0 || column >= width_ || row < 0 || row >= height_) return false;
    return land_[static_cast<std::size_t>(row) * width_ + column];
}

// Works in pixel space, where the point is (x, height - y) and pixel (c, r) is the unit square
// with corner (c, r). A coast is a side shared by a land pixel and a sea pixel.
double LandMask::coastDistance(QPointF p) const {
    const double px = p.x();
    const double py = height_ - p.y();
    const int c0 = static_cast<int>(std::floor(px));
    const int r0 = static_cast<int>(std::floor(py));
    double best = kFar;
    for (int r = r0 - kSearchRadius; r <= r0 + kSearchRadius; ++r) {
        for (int c = c0 - kSearchRadius; c <= c0 + kSearchRadius; ++c) {
            if (c < 0 || r < 0 || c >= width_ || r >= height_) continue;
            if (c + 1 < width_ && isLand(c, r) != isLand(c + 1, r)) // vertical side x = c + 1
                best = std::min(best, boxDistance(px, py, c + 1, r, c + 1, r + 1));
            if (r + 1 < height_ && isLand(c, r) != isLand(c, r + 1)) // horizontal side y = r + 1
                best = std::min(best, boxDistance(px, py, c, r + 1, c + 1, r + 1));
        }
    }
    return best;
}

double LandMask::landDistance(QPointF p) const {
    const double px = p.x();
    const double py = height_ - p.y();
    const int c0 = static_cast<int>(std::floor(px));
    const int r0 = static_cast<int>(std::floor(py));
    double best = kFar;
    for (int r = r0 - kSearchRadius; r <= r0 + kSearchRadius; ++r)
        for (int c = c0 - kSearchRadius; c <= c0 + kSearchRadius; ++c)
            if (isLand(c, r)) best = std::min(best, boxDistance(px, py, c, r, c + 1, r + 1));
    return best;
}
