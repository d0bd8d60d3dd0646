#pragma once

#include "GmtSource.h"

#include <QPointF>
#include <functional>
#include <vector>

// Which pixels of a picture are land. Pixel (column, row), counted from the top-left corner,
// covers the surface square x in [column, column + 1], y in [height - row - 1, height - row]
// (drawing units, y up). The square is sampled at the centres of a samples x samples split of
// it; it is land when at least landSamples of them are (1 and 1: the pixel centre decides).
class LandMask {
  public:
    // A geographic test for land that a picture leaves out, such as far-off islands.
    using Omission = std::function<bool(GeoPoint)>;

    LandMask(int width, int height, const ObliqueProjection& projection, const GeoGrid& grid,
             const Omission& omitted = {}, int samples = 1, int landSamples = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isLand(int column, int row) const;

    // Distance in drawing units from the surface point p to the nearest pixel side that separates
    // land from sea; a large value when there is none within 20 units.
    double coastDistance(QPointF p) const;
    // Distance in drawing units from p to the nearest land pixel (0 on land), or a large value.
    double landDistance(QPointF p) const;

  private:
    int width_;
    int height_;
    std::vector<bool> land_; // row-major from the top-left pixel
};
