#include "maps/BaseMaps.h"

#include "maps/EmbeddedPictures.h"

#include <algorithm>

namespace {

// The picture over the program's own read-only pixels: nothing is decoded or copied. A QImage
// made on const data never writes into it; whoever writes into such a picture, or a copy of it,
// first gets pixels of their own.
QImage wrap(const EmbeddedPicture& embedded) {
    QImage picture(embedded.pixels, embedded.width, embedded.height, embedded.bytesPerLine,
                   QImage::Format_Indexed8);
    picture.setColorTable(QList<QRgb>(embedded.colours, embedded.colours + 256));
    return picture;
}

} // namespace

QImage BaseMap::picture() const {
    return wrap(kEmbeddedMaps.at(number - 1));
}

bool BaseMap::contains(double lat, double lon) const {
    const auto inside = [&](double east) {
        const QPointF p = view.forward(GeoPoint{lat, east});
        return p.x() >= 0 && p.x() <= kSurfaceSize.width() && p.y() >= 0 && p.y() <= kSurfaceSize.height();
    };
    return inside(lon) || (lon < 0 && inside(lon + 360));
}

LatLonBox BaseMap::boundingBox() const {
    const double width = kSurfaceSize.width();
    const double height = kSurfaceSize.height();
    const GeoPoint corners[] = {view.inverse({0, 0}), view.inverse({width, 0}), view.inverse({0, height}),
                                view.inverse({width, height})};
    LatLonBox box{corners[0].lat, corners[0].lat, corners[0].lon, corners[0].lon};
    for (const GeoPoint& corner : corners) {
        box.south = std::min(box.south, corner.lat);
        box.north = std::max(box.north, corner.lat);
        box.west = std::min(box.west, corner.lon);
        box.east = std::max(box.east, corner.lon);
    }
    box.south = std::max(box.south, -90.0);
    box.north = std::min(box.north, 90.0);
    return box;
}

QImage thumbnailPicture(int n) {
    return wrap(kEmbeddedThumbnails.at(n - 1));
}
