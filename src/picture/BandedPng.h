#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Palette PNG files for a sequence of palette pictures that differ from one to the next in a
// few places, as frames do. The pixels are compressed band by band, each band as a deflate
// stream of its own that ends on a byte (zlib's full flush), so that the compressed bands join
// into one valid stream; a band whose lines are those of the picture before keeps its
// compressed bytes, and only the bands that changed are compressed again. The file shows the
// same pixels as PictureFile's PNG of the picture (the same filter, none, and the same zlib
// settings), a few hundred bytes larger for the bands' seams.
class BandedPng {
  public:
    BandedPng();
    ~BandedPng();
    BandedPng(const BandedPng&) = delete;
    BandedPng& operator=(const BandedPng&) = delete;

    // The PNG file of `picture`, a palette picture of 1 to 256 colours; empty when zlib fails
    // (out of memory).
    QByteArray encode(const QImage& picture);

  private:
    struct Band {
        QByteArray lines;        // each line's filter byte (0, none) and indices, as compressed
        QByteArray compressed;   // a deflate stream without header, ending in a full flush
        unsigned long adler = 1; // the Adler-32 of `lines`
    };
    bool compress(Band& band);

    QList<Band> bands_;
    QSize size_;
    struct Stream;
    Stream* stream_ = nullptr; // zlib's, made at the first band
};
