#pragma once

// The operations keep the names of the toolkit the viewer was first written for (Scale, Cls,
// Line, Circle, Print, ...), and those added beside them follow that style.

#include <QPointF>
#include <QSize>
#include <QString>

// The drawing surface's interior, and the size of every base map: 800 x 600 pixels, with one
// drawing unit to a pixel.
inline constexpr QSize kSurfaceSize{800, 600};

// The drawing operations the record plot uses, in user units (x to the right, y upwards on the
// viewer's surface). Colours are 24-bit values 0x00BBGGRR, as the viewer states them.
class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;

    // Removes everything drawn or printed since the background picture was set, and forgets the
    // tail of PrintWithTail.
    virtual void Cls() = 0;
    // A one-pixel solid line between two points, both end points included.
    virtual void Line(QPointF from, QPointF to, quint32 colour) = 0;
    // A box with the two points as opposite corners, outline and interior in one colour.
    virtual void LineFilledBox(QPointF corner1, QPointF corner2, quint32 colour) = 0;
    // A full circle outline; the radius is in horizontal units. A radius of 0 or below draws nothing.
    virtual void Circle(QPointF centre, double radius, quint32 colour) = 0;

    // The current text position: Print puts the text's top-left corner here, then moves the
    // position to the start of the next line.
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void Print(const QString& text) = 0;

    // Prints as Print does a line whose tail, its part right of the pixel column that `tailFromX`
    // (user units) falls on, lasts only until the next RemoveTail(): the pixels the tail can
    // reach are kept just before the text is printed. Only the newest tail is kept.
    virtual void PrintWithTail(const QString& text, double tailFromX) = 0;
    // Puts back the pixels that the newest tail covered, as they were just before it was
    // printed, and forgets them. Nothing to put back after Cls or a new background picture.
    virtual void RemoveTail() = 0;
    // What a line printed with PrintWithTail(text, tailFromX) leaves once the next plot has put
    // its tail back and filled the box from `corner1` to `corner2` over it: prints as that call
    // would, but none of the pixels the tail could reach or the box covers, and keeps no tail.
    virtual void PrintLasting(const QString& text, double tailFromX, QPointF corner1, QPointF corner2) = 0;
};
