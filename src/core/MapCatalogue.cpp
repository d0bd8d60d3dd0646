#include "MapCatalogue.h"

#include "GifCodec.h"
#include "PictureBlock.h"

#include <QResource>

namespace {

// Decoded by giflib straight from the resource's bytes: Qt's own GIF reader is a plug-in, and
// loading it costs more at start-up than decoding every picture.
QImage decodeResource(const QString& path, PictureBlock* block = nullptr) {
    const QResource resource(path);
    return block ? GifCodec::decode(resource.uncompressedData(), *block)
                 : GifCodec::decode(resource.uncompressedData());
}

} // namespace

QImage BaseMap::decodePicture(PictureBlock* block) const {
    return decodeResource(resource(), block);
}

QImage decodeThumbnail(int n) {
    return decodeResource(thumbnailResource(n));
}
