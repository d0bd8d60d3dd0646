#include "core/Memory.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#include <sys/mman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// A load allocates a handful of blocks of 100 KB to 1 MB (the normalised text, the bytes read
// back, the decoded text, the table's 13,013 cells of 40 bytes) and frees them at the next load.
// By default glibc takes blocks over 128 KB straight from mmap and unmaps them when freed (then
// raises that threshold to the size of the block freed, and the trim threshold to twice that),
// and gives the free memory at the heap's top back to the system once it passes the trim
// threshold. Either way the next load gets fresh pages, and every 4 KB page costs a fault on
// first touch, which on a virtual machine makes up most of a load's time.
//
// Fixed thresholds also keep glibc from moving them on its own as blocks come and go, so that
// what a load costs does not depend on what was freed before it. They are the highest that
// glibc's own rule would move them to on a 64-bit system: a paste of 10 M characters (blocks of
// 20 MB) is reused as a small one is, instead of being faulted in afresh each time (which
// slows its load down most), and the process holds no more memory than it would after such a
// paste anyway.
//
// The cost: up to kTrimThreshold of freed memory may stay with the process at the heap's top
// (it stays reusable by the process, only not by others), and blocks below kMmapThreshold are
// kept in the heap when freed. Blocks of kMmapThreshold and more, such as those of a paste of
// 100 M characters, still come from mmap and go back to the system as soon as they are freed.
void keepFreedMemoryForReuse() {
#ifdef __GLIBC__
    constexpr int kMmapThreshold = 32 * 1024 * 1024; // bytes
    constexpr int kTrimThreshold = 64 * 1024 * 1024; // bytes
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

namespace {

struct Mapping {
    void* address;
    size_t bytes;
};

void unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->address, mapping->bytes);
    delete mapping;
}

} // namespace

QImage prefaultedImage(QSize size, QImage::Format format) {
    constexpr qsizetype kLarge = qsizetype(256) * 1024; // bytes: below this, a few dozen faults at most
    const int depth = format == QImage::Format_Invalid ? 0 : QImage::toPixelFormat(format).bitsPerPixel();
    // Lines padded to 32 bits, as QImage lays them out itself.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
#ifdef MAP_POPULATE
    if (depth > 0 && size.width() > 0 && size.height() > 0 && size.height() <= kLarge * 64 / bytesPerLine &&
        bytesPerLine * size.height() >= kLarge) {
        const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
        void* address =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (address != MAP_FAILED) {
            auto* mapping = new Mapping{address, bytes};
            QImage image(static_cast<uchar*>(address), size.width(), size.height(), bytesPerLine, format,
                         unmap, mapping);
            if (!image.isNull()) return image; // the image unmaps its pixels when its last copy goes
            delete mapping;
            munmap(address, bytes);
        }
    }
#endif
    return QImage(size, format);
}
