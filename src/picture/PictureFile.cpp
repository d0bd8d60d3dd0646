#include "picture/PictureFile.h"

#include "core/UserFile.h"
#include "picture/GifCodec.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>

namespace {

// What libpng writes into and reports to: the file's bytes in memory and the reason of a failure.
struct PngOutput {
    QByteArray bytes;
    QString error;
};

void appendPng(png_structp png, png_bytep data, size_t length) {
    static_cast<PngOutput*>(png_get_io_ptr(png))
        ->bytes.append(reinterpret_cast<const char*>(data), qsizetype(length));
}

void flushNothing(png_structp) {} // the bytes are in memory

// libpng gives up on an error by a long jump back into writePng(); the message is kept for the
// user, and nothing reaches standard error.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    static_cast<PngOutput*>(png_get_error_ptr(png))->error = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {} // nothing the user could act on

// The whole file through libpng; false on an error. The long jump of an error lands here and
// skips every frame it leaves, so no object with a destructor lives in this function.
bool writePng(png_structp png, png_infop info, const QImage& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    const bool palette = picture.format() == QImage::Format_Indexed8;
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_color colours[256];
        const int count = std::min(picture.colorCount(), 256);
        for (int i = 0; i < count; ++i) {
            const QRgb rgb = picture.color(i);
            colours[i] = {png_byte(qRed(rgb)), png_byte(qGreen(rgb)), png_byte(qBlue(rgb))};
        }
        png_set_PLTE(png, info, colours, count);
    }
    // A quick compression, zlib's level 4 of 9: for a map's palette picture a seventh larger than
    // the default level 6, in a fifth of the time. An RGB picture (a figure's coloured symbols
    // over antialiased coasts) takes level 1: for a figure of 100,000 events a twentieth larger
    // than at level 4, in half the time. libpng's default filters are kept: none for a
    // palette, which is both the smallest and the quickest there, and a choice per line for RGB,
    // which keeps smooth shades small. A palette picture is runs of one index (sea, land, a
    // line's colour): zlib's run-length strategy makes it another tenth smaller, in half the time.
    png_set_compression_level(png, palette ? 4 : 1);
    if (palette) png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    if (!palette) {
        // An RGB32 pixel is the word 0xffRRGGBB: in memory blue, green, red, then the unused byte
        // on a little-endian machine; the unused byte, red, green, blue on a big-endian one.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    }
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, picture.constScanLine(y));
    png_write_end(png, nullptr);
    return true;
}

// A palette picture as an 8-bit palette PNG with exactly its colour table, any other as 8-bit
// RGB (the pictures are opaque); empty, with `error` set, on a failure.
QByteArray encodePng(const QImage& picture, QString& error) {
    const QImage pixels =
        picture.format() == QImage::Format_Indexed8 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    PngOutput out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = PictureFile::tr("out of memory");
        return {};
    }
    png_set_write_fn(png, &out, appendPng, flushNothing);
    const bool written = writePng(png, info, pixels);
    png_destroy_write_struct(&png, &info);
    if (!written) {
        error = out.error;
        return {};
    }
    return out.bytes;
}

} // namespace

QString PictureFile::formatOf(const QString& path) {
    QString suffix = QFileInfo(path).suffix().toLower();
    for (const char* format : {"png", "gif", "bmp"})
        if (suffix == QLatin1String(format)) return suffix;
    return {};
}

QString PictureFile::unknownFormat(const QString& path) {
    return tr("The picture \"%1\" was not saved: its name must end in .png, .gif or .bmp.").arg(path);
}

QByteArray PictureFile::encode(const QImage& picture, const QString& format, QString& why) {
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    if (format == QLatin1String("bmp")) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "bmp");
        if (!writer.write(indexed ? picture.convertToFormat(QImage::Format_RGB32) : picture)) {
            why = writer.errorString();
            return {};
        }
        return bytes;
    }
    // The picture holds few colours (the map's, the plot's and black), so a palette keeps every
    // pixel as it is: for GIF it must, and for PNG it makes a file a quarter as large in a
    // quarter of the time.
    const QImage palette = indexed ? picture : GifCodec::toExactPalette(picture);
    if (format == QLatin1String("gif")) {
        if (palette.isNull()) {
            why = tr("the picture has more than 256 colours");
            return {};
        }
        return GifCodec::encode(palette, &why);
    }
    return encodePng(palette.isNull() ? picture : palette, why);
}

bool PictureFile::save(const QImage& picture, const QString& path, QString& error) {
    const QString format = formatOf(path);
    if (format.isEmpty()) {
        error = unknownFormat(path);
        return false;
    }
    // The picture is made in memory, then written by one checked write: nothing of a failed
    // save reaches the disk, and the reason is the system's own.
    QString why;
    const QByteArray bytes = encode(picture, format, why);
    if (bytes.isEmpty()) {
        error = tr("The picture \"%1\" could not be saved: %2").arg(path, why);
        return false;
    }
    if (const FileWrite written = UserFile::replace(path, bytes); !written.ok()) {
        error = tr("The picture \"%1\" could not be saved: %2").arg(path, written.reason);
        return false;
    }
    return true;
}
