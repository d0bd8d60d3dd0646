#pragma once

#include "overlay/Mechanism.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>

#include <vector>

// A focal mechanism drawn as a beach ball: the lower hemisphere of directions leaving the source
// in Lambert's equal-area (Schmidt) projection onto the unit disk, the compressional part filled.
//
// The disk's coordinates run as a page's do: x to the right, y down, the centre at (0, 0) and the
// rim at radius 1. On a map the right is east and the top north; on a cross-section the right is
// the section's direction and the top up. A ray of take-off angle i (from straight down) lies at
// radius sqrt(2) sin(i / 2) from the centre, in the direction of its azimuth.
struct BeachBall {
    // Where P is compressional: closed rings (the last point repeats the first) to be filled
    // together with the odd-even rule, so that a band or a ring (a region with a hole) comes out
    // right. Traced on the zero contour of r·M·r, so that any tensor, with an isotropic or a CLVD
    // part, is right; the whole disk for an explosion, nothing for an implosion.
    std::vector<QPolygonF> compressional;
    // For a double couple (CLVD and isotropic parts each under half a per cent of it), its two
    // nodal planes as great-circle arcs from rim to rim, which bound the compressional region;
    // none for another tensor, whose region shows its own boundary (the best double couple's
    // planes are those of lowerHemisphere(Mechanism::fromMatrix(m.doubleCouplePart()))).
    std::vector<QPolygonF> nodalLines;

    // The ball as a map shows it: the lower hemisphere seen from above, north up, east right.
    static BeachBall lowerHemisphere(const Mechanism& mechanism);
    // The ball as a cross-section shows it, as GMT's coupe draws it: the hemisphere behind the
    // section's vertical plane, seen from the front, the section's direction `azimuth` (from its
    // start A to its end A') to the right and up at the top.
    static BeachBall sectionView(const Mechanism& mechanism, double azimuth);

    // The point of the unit disk where lowerHemisphere() draws the ray leaving at `azimuth` and
    // `takeoff` (degrees); a ray going upwards (take-off above 90) is drawn where its opposite,
    // which radiates alike, goes through the lower hemisphere.
    static QPointF rayPosition(double azimuth, double takeoff);
};

// How a ball is painted. Pens are in pixels; a nodal pen of Qt::NoPen leaves the planes out.
struct BeachBallStyle {
    QColor compressional = Qt::black;
    QColor dilatational = Qt::white;
    QPen outline = QPen(Qt::black, 1);
    QPen nodal = QPen(Qt::black, 0.5);
};

// Paints the ball at `centre` with `radius`, both in the painter's pixels: the disk in the
// dilatational colour, the compressional region over it, the nodal planes, then the outline.
// Antialiased; the painter's state is kept.
void paintBeachBall(QPainter& painter, const BeachBall& ball, QPointF centre, double radius,
                    const BeachBallStyle& style = {});
