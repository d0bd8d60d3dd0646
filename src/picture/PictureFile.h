#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QString>

// The drawn picture saved as a file: PNG, GIF or BMP, as the file's name ends. The file is
// written whole or not at all: it is replaced only once the whole picture is written, and a
// failure leaves no half-written file behind.
class PictureFile {
    Q_DECLARE_TR_FUNCTIONS(PictureFile)

  public:
    // "png", "gif" or "bmp" for a name that ends so (in any case), else empty.
    static QString formatOf(const QString& path);
    // What is wrong with a name that formatOf() does not know.
    static QString unknownFormat(const QString& path);

    // The bytes of a file in `format` ("png", "gif" or "bmp") showing `picture`; empty, with the
    // reason in `why`, when they cannot be made. A palette picture is written with its colour
    // table as it is (as 32-bit pixels in a BMP); any other is first made a palette picture of
    // exactly its colours, where it has at most 256, for PNG and GIF.
    static QByteArray encode(const QImage& picture, const QString& format, QString& why);

    // Saves `picture` at `path`; false, with one sentence naming the file and the reason in
    // `error`, when it cannot.
    static bool save(const QImage& picture, const QString& path, QString& error);
};
