#pragma once

// The surface's drawing operations keep the names of the toolkit the viewer was first written
// for (Scale, Cls, Line, Circle, Print, CurrentX, Picture, Image); the rest follows Qt's casing.

#include "core/DrawingSurface.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

// The viewer's drawing surface without its widget: a background picture and the kept image,
// the background with everything drawn on it since the last clear. Drawing goes into the kept
// image only; the widget that shows it repaints from it, so nothing drawn is lost to repainting.
//
// User units map onto pixels through the scale set with Scale(): the viewer gives the top-left
// corner (0, 600) and the bottom-right (800, 0), so the point (x, y) lies on pixel column x and
// pixel row 600 - y.
class PictureBox : public DrawingSurface {
  public:
    explicit PictureBox(QSize size = kSurfaceSize);
    ~PictureBox() override;

    // User coordinates of the top-left and bottom-right corners of the picture.
    void Scale(QPointF topLeft, QPointF bottomRight);
    // Replaces the background picture; the kept image is rebuilt from it alone. A picture of
    // another size is scaled to fill the surface. A palette picture is taken as it is and made
    // 32-bit only when it is drawn on.
    void setPicture(const QImage& picture);
    // The kept image, with every drawing so far.
    const QImage& Image();
    // Draws what Image() holds, its top-left corner at `at`, as far as it lies in `exposed`
    // (in the painter's coordinates). While nothing has been drawn on a palette background,
    // the background is drawn band by band: showing it then needs no 32-bit copy of the whole
    // picture, which a window's first paint would otherwise wait for.
    void show(QPainter& painter, QPoint at, const QRect& exposed);

    void Cls() override;
    void Line(QPointF from, QPointF to, quint32 colour) override;
    void LineFilledBox(QPointF corner1, QPointF corner2, quint32 colour) override;
    void Circle(QPointF centre, double radius, quint32 colour) override;
    void setCurrentX(double x) override { currentX_ = x; }
    void setCurrentY(double y) override { currentY_ = y; }
    double CurrentX() const override { return currentX_; }
    double CurrentY() const override { return currentY_; }
    void Print(const QString& text) override;
    void PrintWithTail(const QString& text, double tailFromX) override;
    void RemoveTail() override;
    void PrintLasting(const QString& text, double tailFromX, QPointF corner1, QPointF corner2) override;

    // Called after every change of the kept image, so that a view can schedule a repaint.
    std::function<void()> changed;

    // The face that Print writes in: the toolkit's default interface face, "Sans Serif" as the
    // system's font configuration resolves it, at 12 pixels (9 points at 96 dpi), hinted and
    // without antialiasing. Fixed rather than taken from the platform, so that a picture drawn
    // for the command line and one drawn in the window are the same pixel for pixel, and the
    // picture holds only the colours drawn on it.
    static QFont textFont();

    // Pixel position of a point given in user units.
    QPointF toPixels(QPointF user) const {
        return {(user.x() - userTopLeft_.x()) / unitsPerPixel_.x(),
                (user.y() - userTopLeft_.y()) / unitsPerPixel_.y()};
    }

  private:
    struct CoverCheck;

    void makeFont(); // font_ and its metrics, made at the first print
    bool printsAt(QPointF at) const;
    void drawText(QPointF at, const QString& text);
    QRect tailReach(QPointF at, double tailFromX) const;
    QRect boxPixels(QPointF corner1, QPointF corner2) const;
    // Whether every pixel `text` printed at `at` can put ink on lies in the tail's reach or the box.
    bool coveredWhole(const QString& text, QPointF at, const QRect& tail, const QRect& box);
    bool judgeCovered(QChar ch, const QString& before, const CoverCheck& check) const;
    QPainter& painter();
    // The pen for lines of colour `key` (0x00BBGGRR), or for text (kTextPen).
    void usePen(quint32 key);
    static constexpr quint32 kTextPen = 0x01000000, kNoPen = 0x02000000;
    QImage& kept();
    void endPainting();
    void notify();

    QSize size_;
    QImage background_;                 // a map in its palette form
    QImage background32_;               // its 32-bit form, made at the second drawing on it
    bool drawnOnBackground_ = false;    // a kept image was made from background_
    QImage kept_;                       // null while nothing is drawn on the background
    bool madeKept_ = false;             // a kept image was made for a palette background
    std::unique_ptr<QPainter> painter_; // kept open across drawing calls, closed before the image is read
    bool painterHasFont_ = false;       // painter_ prints in font_
    quint32 penKey_ = kNoPen;           // the pen painter_ holds
    QPointF userTopLeft_{0, 0};
    QPointF unitsPerPixel_{1, 1};
    double currentX_ = 0;
    double currentY_ = 0;
    std::optional<QFont> font_; // textFont(), made at the first Print
    qreal ascent_ = 0;
    qreal lineSpacing_ = 0;
    // What the newest tail of PrintWithTail covered: the kept image's pixels there just before
    // it was printed, and their top-left corner; tailKept_ while there is something to put back.
    QImage underTail_;
    QPoint underTailAt_;
    bool tailKept_ = false;
    std::unique_ptr<CoverCheck> coverCheck_; // made at the first PrintLasting
};

// A colour given as 0x00BBGGRR.
inline QColor fromBgr(quint32 colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
