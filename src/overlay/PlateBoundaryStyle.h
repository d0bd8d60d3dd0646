#pragma once

#include "maps/PlateBoundaries.h"

#include <QColor>
#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <array>

// How plate boundaries are drawn: four looks that a reader tells apart in grey as well as in
// colour, by the line's width, its dashes and the teeth of a subduction zone.
enum class PlateStyle : quint8 {
    Subduction, // SUB: a line with filled triangles on the overriding plate's side
    Ridge,      // OSR and CRB: spreading ridges and continental rifts, a heavy line
    Transform,  // OTF and CTF: transform faults, a thin line
    Other,      // OCB and CCB: convergent boundaries without subduction, dashed
};

PlateStyle plateStyleOf(PlateBoundaryKind kind);

// A look's pen, in points; its teeth (subduction only) in points too.
struct PlateLineStyle {
    QColor colour;
    double width;                 // points
    std::array<double, 2> dashes; // dash and gap in pen widths; {0, 0} for a solid line
    double toothBase;             // points along the line; 0 for no teeth
    double toothHeight;           // points from the line to the tooth's apex
    double toothSpacing;          // points from one tooth's middle to the next
};

// The table of looks, one row a PlateStyle in order.
// clang-format off
inline constexpr std::array<PlateLineStyle, 4> kPlateLineStyles{{
    // colour                    width  dashes    tooth base, height, spacing
    {QColor(0, 0, 0),            1.0,   {0, 0},   4.5, 3.6, 11},  // subduction zone
    {QColor(190, 30, 30),        2.0,   {0, 0},   0,   0,   0},   // spreading ridge, rift
    {QColor(30, 80, 190),        0.6,   {0, 0},   0,   0,   0},   // transform fault
    {QColor(95, 95, 95),         0.9,   {4, 2.5}, 0,   0,   0},   // other boundary
}};
// clang-format on

struct PlateBoundaryText {
    Q_DECLARE_TR_FUNCTIONS(PlateBoundaryText)
};

// The look's name for a legend: "Subduction zone", "Spreading ridge or rift", "Transform fault",
// "Other plate boundary".
QString plateStyleName(PlateStyle style);

// The pen of a look at `pixelsPerPoint` (the device's dots per inch / 72): round caps and joins.
QPen plateBoundaryPen(PlateStyle style, double pixelsPerPoint);

// Filled triangles along a line in pixels, on its `side` as it runs from its first point to its
// last (on the page: y down), each `base` pixels along the line with its apex `height` pixels
// off it, their middles `spacing` pixels apart along the line and centred on its length; a line
// shorter than the spacing but as long as a base carries one tooth in its middle. No tooth for
// PlateSide::None.
void paintTeeth(QPainter& painter, const QPolygonF& line, PlateSide side, double spacing, double base,
                double height, const QColor& colour);

// A run of a plate boundary in pixels in its look: the line, and for a subduction zone its teeth
// on the overriding side. Antialiased; the painter's state is kept.
void paintPlateBoundary(QPainter& painter, const QPolygonF& line, PlateBoundaryKind kind,
                        PlateSide overriding, double pixelsPerPoint);
