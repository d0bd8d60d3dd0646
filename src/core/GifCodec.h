#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// GIF pictures through giflib, straight to and from palette pictures (QImage::Format_Indexed8).
namespace GifCodec {

// The first frame of a GIF file, placed on its logical screen (filled with the background
// colour where the frame does not cover it), with a 256-entry colour table whose unused entries
// are black. Transparency is not kept: the viewer's pictures have none. Decoded line by line
// into the picture, with no second copy of the pixels. A null picture, with
// `error` set when given, when the bytes are not a GIF picture.
QImage decode(QByteArrayView bytes, QString* error = nullptr);

// A palette picture as a plain GIF89a file: one frame, a global colour table padded to a power
// of two, not interlaced, no extension blocks (no transparency, no animation). Empty, with
// `error` set when given, for a picture that is not a palette picture of 1 to 256 colours.
QByteArray encode(const QImage& palettePicture, QString* error = nullptr);

// The picture as a palette picture with exactly its own colours, or a null picture when it has
// more than 256 colours.
QImage toExactPalette(const QImage& picture);

} // namespace GifCodec
