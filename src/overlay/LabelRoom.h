#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

// The room left for labels on a figure: a map of the pixels of an area that labels and the marks
// they belong to take, marked whole wherever they reach into a pixel at all. A label is put only
// on pixels nothing takes, so none overprints another: the events' labels, the stations' codes
// and the places' names all go through one room, in that order, and none of them overprints a
// mark taken before. A check stops at the first pixel taken, which keeps a crowd of a million
// marks quick. Coordinates are the figure's pixels (x right, y down), the area's corner included.
class LabelRoom {
  public:
    explicit LabelRoom(const QRect& area);

    QRect area() const { return area_; }
    void takeRect(const QRectF& r);
    void takeCircle(QPointF centre, double radius);
    bool isFree(const QRectF& r) const;

    // A label of `size` beside a mark at `anchor` that reaches `reach` pixels from it, `gap`
    // pixels off the mark: the first of eight places (right, left, above, below, then the
    // corners above right, below right, above left, below left) that lies inside the area and
    // on free pixels; that place is taken and returned. Nothing when none is free.
    std::optional<QRectF> place(QPointF anchor, double reach, QSizeF size, double gap);

  private:
    QRect pixels(const QRectF& r) const;
    unsigned char* row(int y) { return taken_.data() + std::size_t(y) * std::size_t(area_.width()); }
    const unsigned char* row(int y) const {
        return taken_.data() + std::size_t(y) * std::size_t(area_.width());
    }

    QRect area_;
    std::vector<unsigned char> taken_;
};
