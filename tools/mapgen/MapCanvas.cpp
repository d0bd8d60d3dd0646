#include "MapCanvas.h"

#include "LandMask.h"

#include <cmath>
#include <cstdlib>

MapCanvas::MapCanvas(int width, int height, const QList<QRgb>& palette)
    : image_(width, height, QImage::Format_Indexed8) {
    image_.setColorTable(palette);
    image_.fill(0);
}

void MapCanvas::setPixel(int column, int row, int index) {
    if (column >= 0 && column < image_.width() && row >= 0 && row < image_.height())
        image_.scanLine(row)[column] = static_cast<uchar>(index);
}

void MapCanvas::paintMask(const LandMask& mask, int seaIndex, int landIndex) {
    for (int row = 0; row < image_.height(); ++row)
        for (int column = 0; column < image_.width(); ++column)
            setPixel(column, row, mask.isLand(column, row) ? landIndex : seaIndex);
}

void MapCanvas::drawDotted(const std::vector<QPointF>& path, int index, const LandMask* landOnly) {
    const int height = image_.height();
    long step = 0; // pixels traced so far along the path; even steps carry a dot
    auto visit = [&](int column, int row) {
        if (step++ % 2 == 0 && (!landOnly || landOnly->isLand(column, row))) setPixel(column, row, index);
    };
    auto pixelOf = [height](QPointF p) {
        return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(height - p.y())));
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const QPoint to = pixelOf(path[i]);
        if (i == 0) {
            visit(to.x(), to.y());
            continue;
        }
        // Bresenham from the previous vertex's pixel (already visited) to this one.
        QPoint at = pixelOf(path[i - 1]);
        const int dx = std::abs(to.x() - at.x());
        const int dy = -std::abs(to.y() - at.y());
        const int sx = at.x() < to.x() ? 1 : -1;
        const int sy = at.y() < to.y() ? 1 : -1;
        int error = dx + dy;
        while (at != to) {
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                at.rx() += sx;
            }
            if (twice <= dx) {
                error += dx;
                at.ry() += sy;
            }
            visit(at.x(), at.y());
        }
    }
}

void MapCanvas::drawGraticule(int index, int spacing) {
    const int width = image_.width();
    const int height = image_.height();
    // Rising lines y = x/2 + c cross the picture for -width/2 < c < height, falling lines
    // y = c - x/2 for 0 < c < height + width/2.
    for (int column = 0; column < width; ++column) {
        const double y = (column + 0.5) / 2; // x/2 at the pixel centre
        for (int c = -(width / 2 / spacing) * spacing; c < height; c += spacing)
            setPixel(column, static_cast<int>(std::lround(height - 0.5 - (y + c))), index);
        for (int c = spacing; c < height + width / 2 + spacing; c += spacing)
            setPixel(column, static_cast<int>(std::lround(height - 0.5 - (c - y))), index);
    }
}

void MapCanvas::drawFrame(int index, Qt::Edges edges) {
    const int right = image_.width() - 1;
    const int bottom = image_.height() - 1;
    for (int column = 0; column <= right; ++column) {
        if (edges & Qt::TopEdge) setPixel(column, 0, index);
        if (edges & Qt::BottomEdge) setPixel(column, bottom, index);
    }
    for (int row = 0; row <= bottom; ++row) {
        if (edges & Qt::LeftEdge) setPixel(0, row, index);
        if (edges & Qt::RightEdge) setPixel(right, row, index);
    }
}
