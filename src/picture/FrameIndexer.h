#pragma once

#include <QImage>
#include <QList>

#include <array>

// The pictures of a sequence (the frames of --frames) in palette form, each with the same
// pixels as the picture given. A frame differs from the one before it only where a record was
// drawn or taken back, so only the lines that changed are converted; the colour table keeps
// every colour met so far, in the order met, and grows only when a frame brings a new one.
class FrameIndexer {
  public:
    // `first` (at most 256 colours) takes the first indices, as an animation's global table must.
    explicit FrameIndexer(const QList<QRgb>& first = {});

    // The frame as a palette picture of its size with exactly its pixels; a null picture when the
    // frame holds more than 256 colours.
    QImage index(const QImage& frame);

  private:
    // The index of `colour` (opaque), added to the table when new; -1 when the table is full.
    int indexOf(quint32 colour);
    void restart(); // an empty table holding only first_
    bool indexLine(const quint32* from, uchar* to, int width);
    // The lines of `rgb` into indexed_ and previous_, only those that differ from previous_ when
    // `changedOnly`; false when the table fills up.
    bool convert(const QImage& rgb, bool changedOnly);
    QImage forget(); // drops the last frame: the next is converted whole; returns a null picture

    QList<QRgb> first_;
    QList<QRgb> table_;
    // Each colour's index in an open-addressed table four times the largest palette.
    static constexpr int kSlots = 1024;
    std::array<quint32, kSlots> colourAt_{}; // 0 for an empty slot: every colour is opaque
    std::array<uchar, kSlots> indexAt_{};
    QImage previous_; // the last frame, 32-bit
    QImage indexed_;  // its palette form, with table_ as it was then
};
