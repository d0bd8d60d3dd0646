#include "MapPictures.h"

MapPictures::MapPictures() {
    worker_ = std::async(std::launch::async, [this] {
        takeMap(kStartupMap);
        for (int n = 1; n <= kThumbnailCount; ++n)
            thumbnail(n);
        for (const BaseMap& map : kBaseMaps)
            takeMap(map.number);
    });
}

MapPictures::~MapPictures() {
    worker_.wait();
}

const QImage& MapPictures::take(Slot& slot, const std::function<QImage()>& decode) {
    // The picture is written only by the thread that claimed the slot, before the slot is made
    // ready; every other thread reads it only after that.
    if (!slot.claimed.exchange(true)) {
        slot.picture = decode();
        slot.decoded.set_value();
    }
    slot.ready.wait();
    return slot.picture;
}

const QImage& MapPictures::takeMap(int number) {
    return take(maps_.at(number - 1), [this, number] {
        QImage picture = baseMap(number).decodePicture();
        if (number == kStartupMap) startupSurface_ = picture.convertToFormat(QImage::Format_RGB32);
        return picture;
    });
}

const QImage& MapPictures::map(int number) {
    return takeMap(number);
}

const QImage& MapPictures::thumbnail(int n) {
    return take(thumbnails_.at(n - 1), [n] { return decodeThumbnail(n); });
}

const QImage& MapPictures::startupSurface() {
    takeMap(kStartupMap);
    return startupSurface_;
}
