#include "PictureBox.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Beyond this many pixels from the picture nothing drawn can show, and the painter's fixed-point
// rasteriser must not see such values.
constexpr double kFarAway = 1e7;

bool isNear(QPointF p) {
    return std::fabs(p.x()) < kFarAway && std::fabs(p.y()) < kFarAway;
}

// Liang-Barsky: cuts the segment a-b to the rectangle; false when nothing of it is inside, and
// for an end point that is not finite or a segment too long to measure (NaN would pass every
// test below and come out as the end points).
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(dx) && std::isfinite(dy)))
        return false;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

QPoint pixel(QPointF p) {
    return {int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5))};
}

} // namespace

// The white picture a surface starts with is made only when it is needed: a window sets its
// own picture before anything is drawn.
PictureBox::PictureBox(QSize size) : size_(size) {}

PictureBox::~PictureBox() = default;

void PictureBox::Scale(QPointF topLeft, QPointF bottomRight) {
    userTopLeft_ = topLeft;
    unitsPerPixel_ = {(bottomRight.x() - topLeft.x()) / size_.width(),
                      (bottomRight.y() - topLeft.y()) / size_.height()};
}

QPointF PictureBox::toPixels(QPointF user) const {
    return {(user.x() - userTopLeft_.x()) / unitsPerPixel_.x(),
            (user.y() - userTopLeft_.y()) / unitsPerPixel_.y()};
}

void PictureBox::setPicture(const QImage& picture) {
    background_ = picture.size() == size_ ? picture : picture.scaled(size_);
    Cls();
}

QImage& PictureBox::kept() {
    if (kept_.isNull()) {
        if (background_.isNull()) {
            background_ = QImage(size_, QImage::Format_RGB32);
            background_.fill(Qt::white);
        } else if (background_.format() != QImage::Format_RGB32) {
            // Once: every clear after this shares the 32-bit background.
            background_ = background_.convertToFormat(QImage::Format_RGB32);
        }
        kept_ = background_;
    }
    return kept_;
}

const QImage& PictureBox::Image() {
    endPainting();
    return kept();
}

void PictureBox::show(QPainter& painter, QPoint at, const QRect& exposed) {
    endPainting();
    if (!kept_.isNull() || background_.isNull() || background_.format() == QImage::Format_RGB32) {
        painter.drawImage(at, kept());
        return;
    }
    // Sixteen lines at a time, each band converted into a small buffer that the allocator
    // hands out again for the next band.
    constexpr int kBand = 16;
    const QRect rows = exposed.translated(-at).intersected(background_.rect());
    for (int y = rows.top() - rows.top() % kBand; y <= rows.bottom(); y += kBand) {
        const int height = std::min(kBand, background_.height() - y);
        QImage band(background_.constScanLine(y), background_.width(), height, background_.bytesPerLine(),
                    background_.format());
        band.setColorTable(background_.colorTable());
        painter.drawImage(at + QPoint(0, y), band.convertToFormat(QImage::Format_RGB32));
    }
}

void PictureBox::Cls() {
    endPainting();
    kept_ = QImage(); // the background again, made when next needed
    tailKept_ = false;
    notify();
}

QPainter& PictureBox::painter() {
    if (!painter_) painter_ = std::make_unique<QPainter>(&kept());
    return *painter_;
}

void PictureBox::endPainting() {
    painter_.reset();
}

void PictureBox::notify() {
    if (changed) changed();
}

void PictureBox::Line(QPointF from, QPointF to, quint32 colour) {
    QPointF a = toPixels(from), b = toPixels(to);
    if (!clipSegment(a, b, QRectF(-1, -1, size_.width() + 1, size_.height() + 1))) return;
    QPainter& p = painter();
    p.setPen(QPen(fromBgr(colour), 0));
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint pa = pixel(a), pb = pixel(b);
    if (pa == pb)
        p.drawPoint(pa);
    else
        p.drawLine(pa, pb);
    notify();
}

void PictureBox::LineFilledBox(QPointF corner1, QPointF corner2, quint32 colour) {
    const QRectF bounds(QPointF(-1, -1), QSizeF(size_.width() + 2, size_.height() + 2));
    auto inside = [&](QPointF p) {
        return QPointF(std::clamp(p.x(), bounds.left(), bounds.right()),
                       std::clamp(p.y(), bounds.top(), bounds.bottom()));
    };
    const QPointF a = toPixels(corner1), b = toPixels(corner2);
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y())))
        return;
    const QPoint pa = pixel(inside(a)), pb = pixel(inside(b));
    const QRect box(QPoint(std::min(pa.x(), pb.x()), std::min(pa.y(), pb.y())),
                    QPoint(std::max(pa.x(), pb.x()), std::max(pa.y(), pb.y())));
    painter().fillRect(box, fromBgr(colour));
    notify();
}

void PictureBox::Circle(QPointF centre, double radius, quint32 colour) {
    const QPointF c = toPixels(centre);
    const double r = radius / std::fabs(unitsPerPixel_.x());
    if (!(r > 0) || !isNear(c) || !(r < kFarAway)) return;
    // Nothing to draw when the circle lies wholly beside the picture or wholly round it.
    const QRectF picture(QPointF(0, 0), QSizeF(size_));
    if (!QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).adjusted(-1, -1, 1, 1).intersects(picture)) return;
    const double farthest =
        std::hypot(std::max(c.x(), size_.width() - c.x()), std::max(c.y(), size_.height() - c.y()));
    if (farthest < r - 2) return;
    QPainter& p = painter();
    p.setPen(QPen(fromBgr(colour), 0));
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawEllipse(QPointF(pixel(c)), r, r);
    notify();
}

QFont PictureBox::textFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void PictureBox::makeFont() {
    if (font_) return;
    font_ = textFont();
    const QFontMetricsF metrics(*font_);
    ascent_ = metrics.ascent();
    lineSpacing_ = metrics.lineSpacing();
}

void PictureBox::Print(const QString& text) {
    makeFont();
    const QPointF at = toPixels({currentX_, currentY_});
    if (isNear(at) && std::isfinite(at.x()) && std::isfinite(at.y())) {
        QPainter& p = painter();
        p.setFont(*font_);
        p.setPen(Qt::black);
        p.drawText(QPointF(at.x(), at.y() + ascent_), text);
        notify();
    }
    // The next line starts at the left edge, one line lower.
    currentX_ = userTopLeft_.x();
    currentY_ += lineSpacing_ * unitsPerPixel_.y();
}

void PictureBox::PrintWithTail(const QString& text, double tailFromX) {
    tailKept_ = false; // only the newest tail is kept
    const QPointF at = toPixels({currentX_, currentY_});
    const double edge = toPixels({tailFromX, 0}).x();
    if (isNear(at) && std::isfinite(at.x()) && std::isfinite(at.y()) && std::isfinite(edge) &&
        std::fabs(edge) < kFarAway) {
        makeFont();
        // The rows a line's glyphs can reach, from its top-left corner: a line and a half, so
        // that a glyph of a fallback face taller than the printing face is covered too. The
        // columns: from the one right of the edge's column to the picture's right edge.
        const int top = int(std::floor(at.y() - lineSpacing_ / 4));
        const int bottom = int(std::ceil(at.y() + lineSpacing_ * 5 / 4));
        const QRect reach = QRect(QPoint(pixel({edge, 0}).x() + 1, top), QPoint(size_.width() - 1, bottom))
                                .intersected(QRect(QPoint(0, 0), size_));
        if (!reach.isEmpty()) {
            // Row by row into a buffer kept from one plot to the next: ALL does this 1000 times.
            if (underTail_.size() != reach.size()) underTail_ = QImage(reach.size(), QImage::Format_RGB32);
            const QImage& image = kept();
            const auto rowBytes = std::size_t(reach.width()) * sizeof(QRgb);
            for (int y = 0; y < reach.height(); ++y)
                std::memcpy(underTail_.scanLine(y),
                            image.constScanLine(reach.top() + y) + reach.left() * sizeof(QRgb), rowBytes);
            underTailAt_ = reach.topLeft();
            tailKept_ = true;
        }
    }
    Print(text);
}

void PictureBox::RemoveTail() {
    if (!tailKept_) return;
    tailKept_ = false;
    // Straight into the pixels: the painter draws into them as they are, so it may stay open.
    QImage& image = kept();
    const auto rowBytes = std::size_t(underTail_.width()) * sizeof(QRgb);
    for (int y = 0; y < underTail_.height(); ++y)
        std::memcpy(image.scanLine(underTailAt_.y() + y) + underTailAt_.x() * sizeof(QRgb),
                    underTail_.constScanLine(y), rowBytes);
    notify();
}
