#include "picture/GifCodec.h"

#include "core/Memory.h"

#include <gif_lib.h>

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// Where giflib reads from and writes to: the bytes in memory.
struct Source {
    QByteArrayView bytes;
    qsizetype at = 0;
};

int readBytes(GifFileType* gif, GifByteType* into, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    const qsizetype n = std::min<qsizetype>(wanted, source->bytes.size() - source->at);
    std::memcpy(into, source->bytes.data() + source->at, size_t(n));
    source->at += n;
    return int(n);
}

int writeBytes(GifFileType* gif, const GifByteType* from, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(from), length);
    return length;
}

struct CloseDecoder {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
struct CloseEncoder {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
struct FreeColourMap {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

template <class Result> Result failed(QString* error, const QString& why) {
    if (error) *error = why;
    return Result();
}

QString giflibError(int code) {
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

} // namespace

QImage GifCodec::decode(QByteArrayView bytes, QString* error) {
    Source source{bytes};
    int code = 0;
    std::unique_ptr<GifFileType, CloseDecoder> gif(DGifOpen(&source, readBytes, &code));
    if (!gif) return failed<QImage>(error, giflibError(code));
    if (gif->SWidth < 1 || gif->SHeight < 1)
        return failed<QImage>(error, QStringLiteral("an empty GIF picture"));

    // Up to the first frame: extension blocks are passed over.
    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != IMAGE_DESC_RECORD_TYPE;) {
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK)
            return failed<QImage>(error, giflibError(gif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return failed<QImage>(error, QStringLiteral("no picture in the GIF file"));
        if (record == EXTENSION_RECORD_TYPE) {
            int kind = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &kind, &block) != GIF_OK)
                return failed<QImage>(error, giflibError(gif->Error));
            while (block)
                if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK)
                    return failed<QImage>(error, giflibError(gif->Error));
        }
    }
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return failed<QImage>(error, giflibError(gif->Error));
    const GifImageDesc desc = gif->Image;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours) return failed<QImage>(error, QStringLiteral("no colour table in the GIF file"));
    if (desc.Width < 1 || desc.Height < 1) return failed<QImage>(error, QStringLiteral("an empty GIF frame"));

    QImage picture(gif->SWidth, gif->SHeight, QImage::Format_Indexed8);
    if (picture.isNull()) return failed<QImage>(error, QStringLiteral("out of memory"));
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (int i = 0; i < std::min(colours->ColorCount, 256); ++i)
        table[i] = qRgb(colours->Colors[i].Red, colours->Colors[i].Green, colours->Colors[i].Blue);
    picture.setColorTable(table);

    // The frame's lines go straight into the picture when the frame covers the whole screen, as
    // the viewer's pictures do; otherwise through one line of its own, cut to the screen.
    const bool whole =
        desc.Left == 0 && desc.Top == 0 && desc.Width == gif->SWidth && desc.Height == gif->SHeight;
    if (!whole) picture.fill(uint(gif->SBackGroundColor));
    QByteArray line(whole ? 0 : desc.Width, Qt::Uninitialized);
    const int left = std::max(desc.Left, 0), right = std::min(desc.Left + desc.Width, gif->SWidth);
    auto readLine = [&](int row) {
        const int y = desc.Top + row;
        if (whole) return DGifGetLine(gif.get(), picture.scanLine(y), desc.Width) == GIF_OK;
        if (DGifGetLine(gif.get(), reinterpret_cast<GifPixelType*>(line.data()), desc.Width) != GIF_OK)
            return false;
        if (y >= 0 && y < gif->SHeight && right > left)
            std::memcpy(picture.scanLine(y) + left, line.constData() + (left - desc.Left),
                        size_t(right - left));
        return true;
    };
    bool ok = true;
    if (desc.Interlace) {
        // Four passes: every eighth line from 0, every eighth from 4, every fourth from 2, every second
        // from 1.
        constexpr int first[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; ok && pass < 4; ++pass)
            for (int row = first[pass]; ok && row < desc.Height; row += step[pass])
                ok = readLine(row);
    } else {
        for (int row = 0; ok && row < desc.Height; ++row)
            ok = readLine(row);
    }
    if (!ok) return failed<QImage>(error, giflibError(gif->Error));
    return picture;
}

QByteArray GifCodec::encode(const QImage& picture, QString* error) {
    if (picture.format() != QImage::Format_Indexed8 || picture.colorCount() < 1 || picture.colorCount() > 256)
        return failed<QByteArray>(error, QStringLiteral("not a palette picture of 1 to 256 colours"));

    // giflib wants 2^bits entries; unused entries stay black.
    int bits = 1;
    while ((1 << bits) < picture.colorCount())
        ++bits;
    std::unique_ptr<ColorMapObject, FreeColourMap> colours(GifMakeMapObject(1 << bits, nullptr));
    if (!colours) return failed<QByteArray>(error, QStringLiteral("out of memory"));
    for (int i = 0; i < colours->ColorCount; ++i) {
        const QRgb rgb = i < picture.colorCount() ? picture.color(i) : qRgb(0, 0, 0);
        colours->Colors[i] = {GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))};
    }

    QByteArray bytes;
    int code = 0;
    std::unique_ptr<GifFileType, CloseEncoder> gif(EGifOpen(&bytes, writeBytes, &code));
    if (!gif) return failed<QByteArray>(error, giflibError(code));
    EGifSetGifVersion(gif.get(), true); // "GIF89a" even without extension blocks
    bool ok =
        EGifPutScreenDesc(gif.get(), picture.width(), picture.height(), bits, 0, colours.get()) == GIF_OK &&
        EGifPutImageDesc(gif.get(), 0, 0, picture.width(), picture.height(), false, nullptr) == GIF_OK;
    for (int row = 0; ok && row < picture.height(); ++row)
        ok = EGifPutLine(gif.get(), const_cast<GifPixelType*>(picture.constScanLine(row)), picture.width()) ==
             GIF_OK;
    if (!ok) return failed<QByteArray>(error, giflibError(gif->Error));
    // Closing writes the trailer.
    if (EGifCloseFile(gif.release(), &code) != GIF_OK) return failed<QByteArray>(error, giflibError(code));
    return bytes;
}

QImage GifCodec::toExactPalette(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage indexed = prefaultedImage(rgb.size(), QImage::Format_Indexed8);
    // Each colour's index in an open-addressed table four times the largest palette, so that a
    // lookup mostly finds its colour, or an empty slot, at once.
    constexpr int kSlots = 1024;
    constexpr quint32 kEmpty = 0; // no pixel has it: every colour is made opaque first
    std::array<quint32, kSlots> colourAt{};
    std::array<uchar, kSlots> indexAt{};
    QList<QRgb> table;
    auto indexOf = [&](quint32 colour) -> int {
        for (quint32 slot = (colour * 0x9E3779B1u) >> 22;; slot = (slot + 1) % kSlots) {
            if (colourAt[slot] == colour) return indexAt[slot];
            if (colourAt[slot] != kEmpty) continue;
            if (table.size() == 256) return -1;
            colourAt[slot] = colour;
            indexAt[slot] = uchar(table.size());
            table.append(colour);
            return indexAt[slot];
        }
    };
    // Pixels come in runs of one colour: the last colour's index is kept at hand.
    quint32 last = kEmpty;
    uchar lastIndex = 0;
    const int width = rgb.width(), height = rgb.height(); // out of the loops: not inline calls
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        uchar* to = indexed.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const quint32 colour = from[x] | 0xFF000000u;
            if (colour != last) {
                const int index = indexOf(colour);
                if (index < 0) return {};
                last = colour;
                lastIndex = uchar(index);
            }
            to[x] = lastIndex;
        }
    }
    indexed.setColorTable(table.isEmpty() ? QList<QRgb>{qRgb(0, 0, 0)} : table);
    return indexed;
}

namespace {

// giflib's colour map of `colours`, padded with black to a power of two entries.
std::unique_ptr<ColorMapObject, FreeColourMap> colourMap(const QList<QRgb>& colours, int* bitsOut = nullptr) {
    int bits = 1;
    while ((1 << bits) < colours.size())
        ++bits;
    std::unique_ptr<ColorMapObject, FreeColourMap> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map) return map;
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb rgb = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
        map->Colors[i] = {GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))};
    }
    if (bitsOut) *bitsOut = bits;
    return map;
}

} // namespace

struct GifCodec::Animation::State {
    QByteArray bytes;
    std::unique_ptr<GifFileType, CloseEncoder> gif;
    QSize screen;
    int delay = 0;
    QHash<QRgb, uchar> index; // the global colour table's colours
    QList<QRgb> palette;      // the global colour table, opaque
    QByteArray line;
    QImage previous; // the last frame, when it was written in the global table's indices
    bool spoilt = false;
};

GifCodec::Animation::Animation(QSize screen, const QList<QRgb>& palette, int delay)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.screen = screen;
    s.delay = std::clamp(delay, 0, 65535);
    s.line.resize(screen.width());
    for (int i = int(palette.size()) - 1; i >= 0; --i)
        s.index.insert(palette[i] | 0xFF000000u, uchar(i)); // the first of equal colours wins
    for (const QRgb colour : palette.mid(0, 256))
        s.palette.append(colour | 0xFF000000u);
    int code = 0, bits = 1;
    const auto colours =
        colourMap(palette.isEmpty() ? QList<QRgb>{qRgb(0, 0, 0)} : palette.mid(0, 256), &bits);
    s.gif.reset(EGifOpen(&s.bytes, writeBytes, &code));
    if (!s.gif || !colours) {
        s.spoilt = true;
        error_ = s.gif ? QStringLiteral("out of memory") : giflibError(code);
        return;
    }
    EGifSetGifVersion(s.gif.get(), true);
    // Loop forever: application "NETSCAPE2.0", sub-block 1 with loop count 0 (little-endian).
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    const bool ok =
        EGifPutScreenDesc(s.gif.get(), screen.width(), screen.height(), bits, 0, colours.get()) == GIF_OK &&
        EGifPutExtensionLeader(s.gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
        EGifPutExtensionBlock(s.gif.get(), sizeof kNetscape, kNetscape) == GIF_OK &&
        EGifPutExtensionBlock(s.gif.get(), sizeof kLoopForever, kLoopForever) == GIF_OK &&
        EGifPutExtensionTrailer(s.gif.get()) == GIF_OK;
    if (!ok) {
        s.spoilt = true;
        error_ = giflibError(s.gif->Error);
    }
}

GifCodec::Animation::~Animation() = default;

namespace {

// Whether every pixel of a palette picture has an index of the same colour in `global`: the
// picture's table begins as the global table does, and no pixel takes an index past it.
bool inGlobalTable(const QImage& frame, const QList<QRgb>& global) {
    const int common = std::min(frame.colorCount(), int(global.size()));
    for (int i = 0; i < common; ++i)
        if ((frame.color(i) | 0xFF000000u) != global[i]) return false;
    if (frame.colorCount() <= global.size()) return true;
    const int width = frame.width(), height = frame.height(); // out of the loops: not inline calls
    const uchar limit = uchar(global.size());
    for (int y = 0; y < height; ++y) {
        const uchar* line = frame.constScanLine(y);
        uchar largest = 0;
        for (int x = 0; x < width; ++x)
            largest = std::max(largest, line[x]);
        if (largest >= limit) return false;
    }
    return true;
}

} // namespace

namespace {

// The smallest rectangle outside which two palette pictures of one size have the same indices;
// a pixel's rectangle at the corner when they are the same everywhere.
QRect changedArea(const QImage& before, const QImage& after) {
    const int width = after.width(), height = after.height();
    int top = 0, bottom = height - 1;
    while (top < height &&
           std::memcmp(before.constScanLine(top), after.constScanLine(top), size_t(width)) == 0)
        ++top;
    if (top == height) return {0, 0, 1, 1};
    while (std::memcmp(before.constScanLine(bottom), after.constScanLine(bottom), size_t(width)) == 0)
        --bottom;
    int left = width - 1, right = 0;
    for (int y = top; y <= bottom; ++y) {
        const uchar* a = before.constScanLine(y);
        const uchar* b = after.constScanLine(y);
        int x = 0;
        while (x < left && a[x] == b[x])
            ++x;
        left = std::min(left, x);
        int r = width - 1;
        while (r > right && a[r] == b[r])
            --r;
        right = std::max(right, r);
    }
    if (right < left) right = left;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

bool GifCodec::Animation::add(const QImage& frame) {
    State& s = *state_;
    if (s.spoilt) return false;
    if (frame.size() != s.screen) {
        s.spoilt = true;
        error_ = QStringLiteral("a frame of another size");
        return false;
    }
    // A palette frame in the global table's indices (as FrameIndexer makes them when it starts
    // from that table) is written as it is.
    const bool direct = frame.format() == QImage::Format_Indexed8 && inGlobalTable(frame, s.palette);
    const QImage rgb = direct ? QImage() : frame.convertToFormat(QImage::Format_RGB32);
    // Else the frame in the global colour table when every colour is there, else in one of its own.
    QImage own;
    std::unique_ptr<ColorMapObject, FreeColourMap> ownColours;
    const int width = frame.width(), height = frame.height(); // out of the loops: not inline calls
    for (int y = 0; !direct && y < height && own.isNull(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (!s.index.contains(from[x] | 0xFF000000u)) {
                own = toExactPalette(rgb);
                if (own.isNull()) {
                    s.spoilt = true;
                    error_ = QStringLiteral("a frame with more than 256 colours");
                    return false;
                }
                ownColours = colourMap(own.colorTable());
                break;
            }
    }

    // A frame in the global table's indices after another is written as the rectangle in which
    // they differ: the frame before stays shown around it (DISPOSE_DO_NOT), so a sequence that
    // adds a few marks a frame stays small.
    const QRect area =
        direct && !s.previous.isNull() ? changedArea(s.previous, frame) : QRect(0, 0, width, height);
    s.previous = direct ? frame : QImage();

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = s.delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    bool ok = EGifPutExtension(s.gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_OK &&
              EGifPutImageDesc(s.gif.get(), area.left(), area.top(), area.width(), area.height(), false,
                               ownColours.get()) == GIF_OK;
    QRgb last = 0;
    uchar lastIndex = 0;
    bool any = false;
    for (int y = 0; ok && y < height; ++y) {
        GifPixelType* line = reinterpret_cast<GifPixelType*>(s.line.data());
        if (direct) {
            if (y < area.top() || y > area.bottom()) continue;
            line = const_cast<GifPixelType*>(frame.constScanLine(y)) + area.left();
        } else if (!own.isNull()) {
            line = const_cast<GifPixelType*>(own.constScanLine(y));
        } else {
            // Pixels come in runs of one colour: the last colour's index is kept at hand.
            const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb colour = from[x] | 0xFF000000u;
                if (!any || colour != last) {
                    last = colour;
                    lastIndex = s.index.value(colour);
                    any = true;
                }
                line[x] = lastIndex;
            }
        }
        ok = EGifPutLine(s.gif.get(), line, area.width()) == GIF_OK;
    }
    if (!ok) {
        s.spoilt = true;
        error_ = giflibError(s.gif->Error);
    }
    return ok;
}

QByteArray GifCodec::Animation::finish() {
    State& s = *state_;
    if (s.spoilt) return {};
    s.spoilt = true; // nothing can be added after the trailer
    int code = 0;
    // Closing writes the trailer.
    if (EGifCloseFile(s.gif.release(), &code) != GIF_OK) {
        error_ = giflibError(code);
        return {};
    }
    return std::move(s.bytes);
}
