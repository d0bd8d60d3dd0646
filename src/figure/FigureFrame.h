#pragma once

#include "core/LatLonBox.h"
#include "maps/Projection.h"

#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

#include <array>
#include <optional>
#include <span>

// The two views a figure is drawn in. Both are affine in longitude and latitude, so a raster
// figure is placed by a world file.
enum class FigureView {
    Oblique, // the viewer's bird's-eye view: east down-right, north up-right, hypocentres hang below
    Plan,    // equidistant in lon/lat, longitudes scaled by the cosine of the central latitude
};

// The largest side of a figure and the most pixels in all. A raster figure is painted whole in
// memory, 4 bytes a pixel (400 MB at the most), which a typo would otherwise make gigabytes.
inline constexpr int kLargestFigureSide = 20000;
inline constexpr qint64 kLargestFigureArea = 100'000'000;

// Where a figure puts the Earth: an affine map from longitude and latitude (degrees) to the
// figure's pixels (x to the right, y downwards, (0, 0) the top-left corner of the picture, a
// pixel's centre at half units).
//
// A size whose height is 0 asks for the height that the region's shape gives at its width.
//
// The map fills the picture less `margins`, the room its decorations take beside it (ticks,
// legends, a title); the region is fitted into that area, and pixels count from the picture's
// corner all the same.
class FigureFrame {
  public:
    // Base map `number` (1 .. 7) at `size`: at 800 x 600 in the oblique view exactly the map's
    // own projection, so that every coastline and record falls where the window draws it; at
    // other sizes the same view scaled to fit and centred. In plan view, the map's box. Nothing
    // for a number that names no map or a size that is refused.
    static std::optional<FigureFrame> forMap(int number, QSize size, FigureView view, QMargins margins = {});
    // The box `region` (across 180° too, see LatLonBox) fitted into `size`, centred. Nothing
    // when the box is not one: south above north, an empty side, a value that is not finite or
    // lies outside the Earth's ranges.
    static std::optional<FigureFrame> forBox(const LatLonBox& region, QSize size, FigureView view,
                                             QMargins margins = {});
    // The frame that holds every point given (and in the oblique view the hypocentres that
    // hang below them by `deepestKm`), with a margin; nothing when there is no point.
    struct Place {
        double lat; // degrees north
        double lon; // degrees east
    };
    static std::optional<FigureFrame> forPlaces(std::span<const Place> places, double deepestKm, QSize size,
                                                FigureView view, QMargins margins = {});
    // The box the events span, with a margin of a tenth of each side (at least half a degree),
    // taking the shorter way round the Earth; nothing when there is no point.
    static std::optional<LatLonBox> boxAround(std::span<const Place> places);

    FigureView view() const { return view_; }
    QSize size() const { return size_; }
    // Where the map lies in the picture: all of it when there are no margins.
    QRect mapArea() const { return mapArea_; }

    // Pixel position of the point (degrees): its longitude is taken in the turn of 360° nearest
    // the figure's centre, so a figure across 180° takes -175 and 185 alike.
    QPointF toPixel(double lat, double lon) const { return geoToPixel_.map(QPointF(nearCentre(lon), lat)); }
    // The longitude `lon` moved by whole turns to within 180° of the figure's centre.
    double nearCentre(double lon) const;
    // The geographic point at a pixel position (x, y), longitudes east of the centre's turn.
    GeoPoint toGeo(QPointF pixel) const;
    // The affine map from (lon, lat) in degrees to pixels, as QTransform composes it.
    const QTransform& geoToPixel() const { return geoToPixel_; }

    // How far a hypocentre hangs below its epicentre, in pixels per km of depth: in the oblique
    // view 100 km hang as far as one degree of latitude runs before the view's turn, which is
    // what every base map does (their depth scale equals their map scale); 0 in plan.
    double dropPerKm() const { return dropPerKm_; }
    // Pixels per degree of latitude along the north axis before the oblique turn (plan: along y).
    double pixelsPerDegree() const { return pixelsPerDegree_; }
    // Degrees a pixel spans: what the coastline data's resolution is chosen by.
    double degreesPerPixel() const { return 1 / pixelsPerDegree_; }
    // The box of everything the map area shows, longitudes in the centre's turn.
    LatLonBox extent() const;
    // The same box in the turn the coastline data are culled in (-180 .. 360; the whole circle
    // as -180 .. 180).
    LatLonBox dataRegion() const;

    // The six numbers of the world file (.pgw) of a raster of this figure, in the order the file
    // holds them: degrees of longitude per column, of latitude per column, of longitude per row,
    // of latitude per row, then the longitude and latitude of the top-left pixel's centre.
    std::array<double, 6> worldFile() const;
    // The same as the file's text: six lines, each ending in a line feed.
    QByteArray worldFileText() const;

  private:
    FigureFrame(FigureView view, QSize size, const QTransform& geoToPixel, double centreLon,
                double pixelsPerDegree);
    // The box (and in the oblique view the hypocentres `deepestKm` below its corners) fitted
    // into `size` and centred.
    static std::optional<FigureFrame> fit(const LatLonBox& region, QSize size, FigureView view,
                                          double deepestKm);
    // The frame drawn into a map area `margins` inside the picture: `inner` is the frame of the
    // map area alone, its corner at (0, 0).
    static std::optional<FigureFrame> placed(std::optional<FigureFrame> inner, QMargins margins);

    FigureView view_ = FigureView::Oblique;
    QSize size_;
    QRect mapArea_;
    QTransform geoToPixel_;
    double centreLon_ = 0; // degrees east
    double pixelsPerDegree_ = 1;
    double dropPerKm_ = 0;
};
