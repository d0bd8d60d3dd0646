// Counting decodes without touching the viewer's code: this executable defines the Qt and giflib
// entry points that decode a picture, so that the calls the window's code makes bind here rather
// than to the libraries; each definition counts the call and passes it on unchanged to the library's own
// function, found with dlvsym.
//
// The pass-through forwards the first six integer argument registers and the return register
// untouched, which carries every one of these signatures (this, hidden result pointer, QString
// and QByteArrayView references or values, format pointer, flags) under the x86-64 System V
// calling convention. Elsewhere nothing is defined and the count is reported as unavailable.
#include "DecodeCounter.h"

#include <atomic>

namespace {
std::atomic<long> decodes{0};
}

long decodeCount() {
    return decodes.load();
}

#if defined(__x86_64__) && defined(__linux__)

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

bool decodeCountingWorks() {
    return true;
}

namespace {
using Entry = void* (*)(void*, void*, void*, void*, void*, void*);

Entry qtEntry(const char* symbol) {
    void* found = dlvsym(RTLD_NEXT, symbol, "Qt_6");
    if (!found) found = dlsym(RTLD_NEXT, symbol);
    if (!found) {
        std::fprintf(stderr, "decode counter: %s not found in Qt\n", symbol);
        std::abort();
    }
    return reinterpret_cast<Entry>(found);
}
} // namespace

#define EQMAP_COUNT_DECODES(symbol)                                                                          \
    extern "C" void* symbol(void* a, void* b, void* c, void* d, void* e, void* f) {                          \
        static const Entry real = qtEntry(#symbol);                                                          \
        ++decodes;                                                                                           \
        return real(a, b, c, d, e, f);                                                                       \
    }

// QImage::QImage(const QString&, const char*)
EQMAP_COUNT_DECODES(_ZN6QImageC1ERK7QStringPKc)
// QImage::load(const QString&, const char*), QImage::load(QIODevice*, const char*)
EQMAP_COUNT_DECODES(_ZN6QImage4loadERK7QStringPKc)
EQMAP_COUNT_DECODES(_ZN6QImage4loadEP9QIODevicePKc)
// QImage::loadFromData(QByteArrayView, const char*), QImage::fromData(QByteArrayView, const char*)
EQMAP_COUNT_DECODES(_ZN6QImage12loadFromDataE14QByteArrayViewPKc)
EQMAP_COUNT_DECODES(_ZN6QImage8fromDataE14QByteArrayViewPKc)
// QImageReader::read(QImage*), QImageReader::read()
EQMAP_COUNT_DECODES(_ZN12QImageReader4readEP6QImage)
EQMAP_COUNT_DECODES(_ZN12QImageReader4readEv)
// giflib's decoder, opened once for each picture the viewer's own GIF reading decodes
EQMAP_COUNT_DECODES(DGifOpen)
// QPixmap::QPixmap(const QString&, const char*, Qt::ImageConversionFlags), QPixmap::load(...)
EQMAP_COUNT_DECODES(_ZN7QPixmapC1ERK7QStringPKc6QFlagsIN2Qt19ImageConversionFlagEE)
EQMAP_COUNT_DECODES(_ZN7QPixmap4loadERK7QStringPKc6QFlagsIN2Qt19ImageConversionFlagEE)

#else

bool decodeCountingWorks() {
    return false;
}

#endif
