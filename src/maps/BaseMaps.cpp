#include "maps/BaseMaps.h"

#include "maps/EmbeddedPictures.h"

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

QImage thumbnailPicture(int n) {
    return wrap(kEmbeddedThumbnails.at(n - 1));
}
