#pragma once

#include "MapCatalogue.h"
#include "PictureBlock.h"

#include <QImage>

#include <array>
#include <atomic>
#include <functional>
#include <future>

// The pictures that travel with the viewer, each decoded once: the seven base maps and the six
// thumbnails, as palette pictures. Decoding starts on a worker thread as soon as the object is
// made, with what the window's first paint shows: the start-up map and the thumbnails. The
// other maps follow on a second worker when decodeOtherMaps() is called, which the window does
// after its first paint: a thread of the process that decodes beside the building of the
// window slows that (page faults, TLB flushes) by about as much time as it saves. Asking for a
// picture that no thread has begun decodes it on the asking thread; one that is being decoded
// is waited for. After that a picture is only handed over.
class MapPictures {
  public:
    MapPictures();
    ~MapPictures();
    MapPictures(const MapPictures&) = delete;
    MapPictures& operator=(const MapPictures&) = delete;

    const QImage& map(int number);
    const QImage& thumbnail(int n);
    // Starts decoding the maps not yet begun, from the first up; a later call does nothing.
    void decodeOtherMaps();

  private:
    // One picture: decoded by whichever thread claims it first, then handed to every asker.
    struct Slot {
        std::atomic<bool> claimed{false};
        std::promise<void> decoded;
        std::shared_future<void> ready = decoded.get_future().share();
        QImage picture;
    };
    const QImage& take(Slot& slot, const std::function<QImage()>& decode);

    // The maps' pixels, all in one block, which lives as long as any of them.
    std::shared_ptr<PictureBlock> block_ =
        PictureBlock::make(qsizetype(kBaseMaps.size()) * kSurfaceSize.width() * kSurfaceSize.height());
    std::array<Slot, kBaseMaps.size()> maps_;
    std::array<Slot, kThumbnailCount> thumbnails_;
    std::future<void> firstPaint_, otherMaps_;
};
