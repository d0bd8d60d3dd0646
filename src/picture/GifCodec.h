#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <memory>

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

// An animated GIF89a made in memory frame by frame: every frame shows the whole screen for the
// same time, and the animation loops forever (the NETSCAPE2.0 application extension, loop count
// 0). A frame in the global table's indices that follows another is stored as the rectangle
// where they differ, drawn over the one before.
class Animation {
  public:
    // `palette` (1 to 256 colours) is the global colour table; a frame with a colour outside it
    // gets a colour table of its own. `delay` is in hundredths of a second, 0 to 65535.
    Animation(QSize screen, const QList<QRgb>& palette, int delay);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Adds a frame of the screen's size; false, with error() set, when it cannot (more than 256
    // colours, a giflib failure): the animation is then spoilt. A palette frame whose colour
    // table begins with the global one, and whose pixels use no index past it, is written as it
    // is, with no conversion.
    bool add(const QImage& frame);
    // The whole file, once every frame is added; empty, with error() set, on a failure.
    QByteArray finish();
    const QString& error() const { return error_; }

  private:
    struct State;
    std::unique_ptr<State> state_;
    QString error_;
};

} // namespace GifCodec
