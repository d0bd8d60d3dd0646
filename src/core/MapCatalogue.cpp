#include "MapCatalogue.h"

#include "GifCodec.h"

#include <QResource>

namespace {

// Decoded by giflib straight from the resource's bytes: Qt's own GIF reader is a plug-in, and
// loading it costs more at start-up than decoding every picture.
QImage decodeResource(const QString& path) {
    const QResource resource(path);
    return GifCodec::decode(resource.uncompressedData());
}

} // namespace

QImage BaseMap::decodePicture() const {
    return decodeResource(resource());
}

QImage decodeThumbnail(int n) {
    return decodeResource(thumbnailResource(n));
}
