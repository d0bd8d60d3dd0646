#include "overlay/LabelRoom.h"

#include <algorithm>
#include <cmath>

LabelRoom::LabelRoom(const QRect& area)
    : area_(area), taken_(std::size_t(std::max(0, area.width())) * std::size_t(std::max(0, area.height()))) {}

// The pixels `r` reaches into, counted from the area's corner, within it (empty when none).
QRect LabelRoom::pixels(const QRectF& r) const {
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

void LabelRoom::takeRect(const QRectF& r) {
    if (!(std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
          std::isfinite(r.height())))
        return;
    const QRect p = pixels(r);
    for (int y = p.top(); y <= p.bottom(); ++y)
        std::fill_n(row(y) + p.left(), p.width(), 1);
}

void LabelRoom::takeCircle(QPointF c, double r) {
    if (!(std::isfinite(c.x()) && std::isfinite(c.y()) && std::isfinite(r))) return;
    const QRect p = pixels(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    for (int y = p.top(); y <= p.bottom(); ++y) {
        // The circle's widest across this row of pixels (y to y + 1, in the area's coordinates).
        const double top = y + area_.top(), dy = std::max({0.0, top - c.y(), c.y() - (top + 1)});
        if (dy >= r) continue;
        const double half = std::sqrt(r * r - dy * dy);
        const int from = std::max(p.left(), int(std::floor(std::max(c.x() - half, -1e6))) - area_.left());
        const int to = std::min(p.right(), int(std::floor(std::min(c.x() + half, 1e6))) - area_.left());
        if (to >= from) std::fill_n(row(y) + from, to - from + 1, 1);
    }
}

bool LabelRoom::isFree(const QRectF& r) const {
    const QRect p = pixels(r);
    for (int y = p.top(); y <= p.bottom(); ++y) {
        const unsigned char* line = row(y);
        if (std::any_of(line + p.left(), line + p.left() + p.width(), [](unsigned char v) { return v; }))
            return false;
    }
    return true;
}

std::optional<QRectF> LabelRoom::place(QPointF c, double reach, QSizeF size, double gap) {
    const double w = size.width(), h = size.height();
    const double r = reach + gap, d = r * M_SQRT1_2;
    const QPointF corners[] = {{c.x() + r, c.y() - h / 2},     {c.x() - r - w, c.y() - h / 2},
                               {c.x() - w / 2, c.y() - r - h}, {c.x() - w / 2, c.y() + r},
                               {c.x() + d, c.y() - d - h},     {c.x() + d, c.y() + d},
                               {c.x() - d - w, c.y() - d - h}, {c.x() - d - w, c.y() + d}};
    const QRectF area(area_);
    for (const QPointF& corner : corners) {
        const QRectF box(corner, size);
        if (!area.contains(box) || !isFree(box)) continue;
        takeRect(box);
        return box;
    }
    return std::nullopt;
}
