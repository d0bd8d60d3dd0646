#include "GifCodec.h"

#include <gif_lib.h>

#include <QHash>

#include <algorithm>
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
    if (DGifSlurp(gif.get()) != GIF_OK) return failed<QImage>(error, giflibError(gif->Error));
    if (gif->ImageCount < 1 || gif->SWidth < 1 || gif->SHeight < 1)
        return failed<QImage>(error, QStringLiteral("no picture in the GIF file"));

    const SavedImage& frame = gif->SavedImages[0];
    const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (!colours) return failed<QImage>(error, QStringLiteral("no colour table in the GIF file"));

    QImage picture(gif->SWidth, gif->SHeight, QImage::Format_Indexed8);
    if (picture.isNull()) return failed<QImage>(error, QStringLiteral("out of memory"));
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (int i = 0; i < std::min(colours->ColorCount, 256); ++i)
        table[i] = qRgb(colours->Colors[i].Red, colours->Colors[i].Green, colours->Colors[i].Blue);
    picture.setColorTable(table);
    picture.fill(uint(gif->SBackGroundColor));

    // The frame's rectangle, cut to the screen; giflib has already undone any interlacing.
    const GifImageDesc& desc = frame.ImageDesc;
    const int left = std::max(desc.Left, 0), top = std::max(desc.Top, 0);
    const int right = std::min(desc.Left + desc.Width, gif->SWidth);
    const int bottom = std::min(desc.Top + desc.Height, gif->SHeight);
    for (int y = top; y < bottom; ++y) {
        const GifByteType* from =
            frame.RasterBits + std::size_t(y - desc.Top) * desc.Width + (left - desc.Left);
        std::memcpy(picture.scanLine(y) + left, from, size_t(std::max(right - left, 0)));
    }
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
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    QHash<QRgb, uchar> index;
    QList<QRgb> table;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* to = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = from[x] | 0xFF000000u;
            auto it = index.constFind(colour);
            if (it == index.constEnd()) {
                if (table.size() == 256) return {};
                it = index.insert(colour, uchar(table.size()));
                table.append(colour);
            }
            to[x] = *it;
        }
    }
    indexed.setColorTable(table.isEmpty() ? QList<QRgb>{qRgb(0, 0, 0)} : table);
    return indexed;
}
