#include "MapPictures.h"

MapPictures::MapPictures() {
    firstPaint_ = std::async(std::launch::async, [this] {
        map(kStartupMap);
        for (int n = 1; n <= kThumbnailCount; ++n)
            thumbnail(n);
    });
}

// The futures of std::async wait for their work when they are destroyed, before the slots go.
MapPictures::~MapPictures() = default;

void MapPictures::decodeOtherMaps() {
    if (otherMaps_.valid()) return;
    otherMaps_ = std::async(std::launch::async, [this] {
        for (const BaseMap& base : kBaseMaps)
            map(base.number);
    });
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

const QImage& MapPictures::map(int number) {
    return take(maps_.at(number - 1), [this, number] { return baseMap(number).decodePicture(block_.get()); });
}

const QImage& MapPictures::thumbnail(int n) {
    return take(thumbnails_.at(n - 1), [n] { return decodeThumbnail(n); });
}
