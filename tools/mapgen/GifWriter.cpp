/*
 * Writes an 8-bit palette picture to a GIF file through giflib: it builds a colour map padded to a
 * power of two, writes the screen and image descriptors, then each row, and closes the file. A
 * failure in any giflib step becomes a std::runtime_error carrying giflib's message.
 */
#include "GifWriter.h"

#include <QFile>
#include <gif_lib.h>

#include <memory>
#include <stdexcept>
#include <vector>

void GifWriter::write(const QImage& image, const QString& path)
{
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() < 1 || image.colorCount() > 256)
        throw std::runtime_error("GifWriter needs a palette picture");

    // giflib wants 2^bits entries; unused entries stay black.
    int bits = 1;
    // The smallest power of two that holds the palette, starting at 1 bit; for example, 5 colours
    // give bits 3, so the map has 8 entries, and 1 colour still gets 2 entries.
    while ((1 << bits) < image.colorCount())
        ++bits;
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> colours(GifMakeMapObject(1 << bits, nullptr),
                                                                        GifFreeMapObject);
    if (!colours)
        throw std::runtime_error("out of memory");
    for (int i = 0; i < colours->ColorCount; ++i) {
        const QRgb rgb = i < image.colorCount() ? image.color(i) : qRgb(0, 0, 0);
        colours->Colors[i] = {static_cast<GifByteType>(qRed(rgb)), static_cast<GifByteType>(qGreen(rgb)),
                              static_cast<GifByteType>(qBlue(rgb))};
    }

    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (!gif)
        throw std::runtime_error("cannot create " + path.toStdString() + ": " + GifErrorString(error));
    EGifSetGifVersion(gif, true); // "GIF89a" even without extension blocks
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, colours.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width()));
    for (int row = 0; ok && row < image.height(); ++row) {
        const uchar* source = image.constScanLine(row);
        // Each row is copied into a buffer because EGifPutLine takes a non-const pixel pointer,
        // while constScanLine gives a const one.
        line.assign(source, source + image.width());
        ok = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
    // The write error is read before closing because EGifCloseFile frees gif.
    const int writeError = ok ? 0 : gif->Error;
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    // When a row or descriptor failed, its error is reported rather than the close's.
    if (!ok || !closed)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 GifErrorString(ok ? error : writeError));
    // giflib creates the file readable by its owner only; the pictures are shared files.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}
