#include "picture/FrameIndexer.h"

#include <cstring>

FrameIndexer::FrameIndexer(const QList<QRgb>& first) : first_(first.mid(0, 256)) {
    restart();
}

void FrameIndexer::restart() {
    table_.clear();
    colourAt_.fill(0);
    for (const QRgb colour : std::as_const(first_)) {
        // A colour given twice keeps its first index; the second place is listed all the same,
        // so that the indices after it are those given.
        const quint32 opaque = colour | 0xFF000000u;
        const qsizetype before = table_.size();
        if (indexOf(opaque) >= 0 && table_.size() == before) table_.append(opaque);
    }
}

int FrameIndexer::indexOf(quint32 colour) {
    for (quint32 slot = (colour * 0x9E3779B1u) >> 22;; slot = (slot + 1) % kSlots) {
        if (colourAt_[slot] == colour) return indexAt_[slot];
        if (colourAt_[slot] != 0) continue;
        if (table_.size() == 256) return -1;
        colourAt_[slot] = colour;
        indexAt_[slot] = uchar(table_.size());
        table_.append(colour);
        return indexAt_[slot];
    }
}

bool FrameIndexer::indexLine(const quint32* from, uchar* to, int width) {
    // Pixels come in runs of one colour: the last colour's index is kept at hand.
    quint32 last = 0;
    uchar lastIndex = 0;
    for (int x = 0; x < width; ++x) {
        const quint32 colour = from[x] | 0xFF000000u;
        if (colour != last) {
            const int index = indexOf(colour);
            if (index < 0) return false;
            last = colour;
            lastIndex = uchar(index);
        }
        to[x] = lastIndex;
    }
    return true;
}

bool FrameIndexer::convert(const QImage& rgb, bool changedOnly) {
    const int width = rgb.width(), height = rgb.height(); // out of the loop: not inline calls
    const size_t lineBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        auto* kept = reinterpret_cast<quint32*>(previous_.scanLine(y));
        if (changedOnly && std::memcmp(from, kept, lineBytes) == 0) continue;
        if (!indexLine(from, indexed_.scanLine(y), width)) return false;
        std::memcpy(kept, from, lineBytes);
    }
    indexed_.setColorTable(table_.isEmpty() ? QList<QRgb>{qRgb(0, 0, 0)} : table_);
    return true;
}

QImage FrameIndexer::index(const QImage& frame) {
    const QImage rgb =
        frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
    const bool again = !indexed_.isNull() && previous_.size() == rgb.size();
    if (!again) {
        previous_ = QImage(rgb.size(), QImage::Format_RGB32);
        indexed_ = QImage(rgb.size(), QImage::Format_Indexed8);
        restart();
        if (previous_.isNull() || indexed_.isNull()) return forget();
    }
    if (convert(rgb, again)) return indexed_;
    // The table is full. Colours of earlier frames that this one no longer shows may fill it:
    // the whole frame once more, from a table of the first colours only.
    restart();
    if (again && convert(rgb, false)) return indexed_;
    return forget(); // more than 256 colours in this frame itself
}

QImage FrameIndexer::forget() {
    previous_ = QImage();
    indexed_ = QImage();
    restart();
    return {};
}
