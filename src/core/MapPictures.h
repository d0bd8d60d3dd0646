#pragma once

#include "MapCatalogue.h"

#include <QImage>

#include <array>
#include <atomic>
#include <functional>
#include <future>

// The pictures that travel with the viewer, each decoded once: the seven base maps and the six
// thumbnails, as palette pictures. Decoding starts on a worker thread as soon as the object is
// made, so that it runs while the window is being built and painted: first the start-up map
// and the thumbnails, which the first paint shows, then the other maps. Asking for a picture
// that no thread has begun decodes it on the asking thread; one that is being decoded is waited
// for. After that a picture is only handed over.
class MapPictures {
  public:
    MapPictures();
    ~MapPictures();
    MapPictures(const MapPictures&) = delete;
    MapPictures& operator=(const MapPictures&) = delete;

    const QImage& map(int number);
    const QImage& thumbnail(int n);
    // The start-up map in the drawing surface's 32-bit colour, ready for the first paint.
    const QImage& startupSurface();

  private:
    // One picture: decoded by whichever thread claims it first, then handed to every asker.
    struct Slot {
        std::atomic<bool> claimed{false};
        std::promise<void> decoded;
        std::shared_future<void> ready = decoded.get_future().share();
        QImage picture;
    };
    const QImage& take(Slot& slot, const std::function<QImage()>& decode);
    const QImage& takeMap(int number);

    std::array<Slot, kBaseMaps.size()> maps_;
    std::array<Slot, kThumbnailCount> thumbnails_;
    QImage startupSurface_; // written with the start-up map's slot
    std::future<void> worker_;
};
