#pragma once

#include <QImage>
#include <QString>

// Writes a palette picture as a plain GIF89a file: one frame, a global colour table padded to a
// power of two, not interlaced, and no extension blocks (so no transparency and no animation).
class GifWriter {
public:
    // Throws std::runtime_error when the file cannot be written. image must be Format_Indexed8.
    static void write(const QImage& image, const QString& path);
};
