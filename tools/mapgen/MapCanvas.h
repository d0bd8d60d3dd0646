#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <vector>

class LandMask;

// A palette picture painted pixel by pixel, without antialiasing, so that it holds only the
// palette's colours. Drawing takes surface points in drawing units (x right, y up, the origin at
// the bottom-left corner); pixel (column, row) covers x in [column, column + 1] and
// y in [height - row - 1, height - row].
class MapCanvas {
  public:
    MapCanvas(int width, int height, const QList<QRgb>& palette); // starts filled with entry 0

    const QImage& image() const { return image_; }
    void setPixel(int column, int row, int index); // pixels off the canvas are ignored

    // Every pixel in seaIndex or landIndex after the mask.
    void paintMask(const LandMask& mask, int seaIndex, int landIndex);

    // A dotted line along the surface path: every other pixel of its one-pixel trace, the
    // pattern running on from one segment to the next. With landOnly set, dots that fall on sea
    // pixels of that mask are left out.
    void drawDotted(const std::vector<QPointF>& path, int index, const LandMask* landOnly = nullptr);

    // The diamond lattice of one-pixel lines y = x/2 + k*spacing and y = k*spacing - x/2
    // (k any whole number), each lit at the pixel nearest to it in every column.
    void drawGraticule(int index, int spacing);

    // A one-pixel border along the chosen edges.
    void drawFrame(int index, Qt::Edges edges = Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge);

  private:
    QImage image_;
};
