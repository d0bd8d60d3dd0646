#include "picture/BandedPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Lines in a band: a record's marks change a few bands of a map picture, and each band costs
// a flush and its own code tables, some tens of bytes.
constexpr int kBandLines = 16;

void appendBigEndian(QByteArray& to, quint32 value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    to.append(bytes, 4);
}

// A chunk: its data's length, its type, the data and the CRC of type and data.
void appendChunk(QByteArray& to, const char* type, QByteArrayView data) {
    appendBigEndian(to, quint32(data.size()));
    const qsizetype at = to.size();
    to.append(type, 4);
    to.append(data.data(), data.size());
    const uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(to.constData() + at), uInt(4 + data.size()));
    appendBigEndian(to, quint32(crc));
}

} // namespace

struct BandedPng::Stream {
    z_stream z{};
    bool open = false;
};

BandedPng::BandedPng() = default;

BandedPng::~BandedPng() {
    if (stream_ && stream_->open) deflateEnd(&stream_->z);
    delete stream_;
}

bool BandedPng::compress(Band& band) {
    if (!stream_) stream_ = new Stream;
    z_stream& z = stream_->z;
    if (!stream_->open) {
        // As PictureFile's PNG: zlib's level 4 with the run-length strategy, which suits runs of
        // one index; a raw stream (no header), since the bands join into one.
        if (deflateInit2(&z, 4, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return false;
        stream_->open = true;
    } else if (deflateReset(&z) != Z_OK) {
        return false;
    }
    band.compressed.resize(qsizetype(deflateBound(&z, uLong(band.lines.size()))) + 16);
    z.next_in = reinterpret_cast<Bytef*>(band.lines.data());
    z.avail_in = uInt(band.lines.size());
    z.next_out = reinterpret_cast<Bytef*>(band.compressed.data());
    z.avail_out = uInt(band.compressed.size());
    if (deflate(&z, Z_FULL_FLUSH) != Z_OK || z.avail_in != 0 || z.avail_out == 0) {
        band.compressed.clear();
        return false;
    }
    band.compressed.truncate(band.compressed.size() - qsizetype(z.avail_out));
    return true;
}

QByteArray BandedPng::encode(const QImage& picture) {
    if (picture.format() != QImage::Format_Indexed8 || picture.colorCount() < 1) return {};
    const int width = picture.width(), height = picture.height();
    if (picture.size() != size_) {
        bands_.clear();
        size_ = picture.size();
    }
    const int bandCount = (height + kBandLines - 1) / kBandLines;
    bands_.resize(bandCount);

    const size_t lineBytes = size_t(width) + 1;
    uLong adler = adler32(0, nullptr, 0);
    qsizetype compressedSize = 0;
    for (int b = 0; b < bandCount; ++b) {
        const int first = b * kBandLines, last = std::min(height, first + kBandLines);
        Band& band = bands_[b];
        // The band as the file holds it: each line's filter byte (0, none), then its indices.
        bool same = !band.compressed.isEmpty();
        for (int y = first; y < last && same; ++y)
            same = std::memcmp(band.lines.constData() + qsizetype(y - first) * qsizetype(lineBytes) + 1,
                               picture.constScanLine(y), size_t(width)) == 0;
        if (!same) {
            band.lines.resize(qsizetype(last - first) * qsizetype(lineBytes));
            char* to = band.lines.data();
            for (int y = first; y < last; ++y, to += lineBytes) {
                to[0] = 0;
                std::memcpy(to + 1, picture.constScanLine(y), size_t(width));
            }
            band.adler =
                adler32(1, reinterpret_cast<const Bytef*>(band.lines.constData()), uInt(band.lines.size()));
            if (!compress(band)) {
                bands_.clear();
                return {};
            }
        }
        adler = adler32_combine(adler, band.adler, z_off_t(band.lines.size()));
        compressedSize += band.compressed.size();
    }

    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append("\x08\x03\x00\x00\x00", 5); // 8 bits, palette, deflate, adaptive filters, not interlaced
    QByteArray colours;
    for (const QRgb rgb : picture.colorTable().mid(0, 256)) {
        const char entry[3] = {char(qRed(rgb)), char(qGreen(rgb)), char(qBlue(rgb))};
        colours.append(entry, 3);
    }
    // The zlib stream: its header (deflate, 32 kB window, as zlib marks its run-length
    // strategy), the bands, an empty last block, the Adler-32 of every line.
    QByteArray data;
    data.reserve(compressedSize + 16);
    data.append("\x78\x01", 2);
    for (const Band& band : std::as_const(bands_))
        data.append(band.compressed);
    data.append("\x03\x00", 2); // a final block of fixed codes holding only its end
    appendBigEndian(data, quint32(adler));

    QByteArray file;
    file.reserve(data.size() + colours.size() + 64);
    file.append("\x89PNG\r\n\x1A\n", 8);
    appendChunk(file, "IHDR", header);
    appendChunk(file, "PLTE", colours);
    appendChunk(file, "IDAT", data);
    appendChunk(file, "IEND", {});
    return file;
}
