#include "PictureFile.h"

#include "GifCodec.h"
#include "UserFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

QString PictureFile::formatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char* format : {"png", "gif", "bmp"})
        if (suffix == QLatin1String(format)) return suffix;
    return {};
}

QString PictureFile::unknownFormat(const QString& path) {
    return tr("The picture \"%1\" was not saved: its name must end in .png, .gif or .bmp.").arg(path);
}

bool PictureFile::save(const QImage& picture, const QString& path, QString& error) {
    const QString format = formatOf(path);
    if (format.isEmpty()) {
        error = unknownFormat(path);
        return false;
    }
    // The picture is made in memory, then written by one checked write: nothing of a failed
    // save reaches the disk, and the reason is the system's own.
    QByteArray bytes;
    QString why;
    // The picture holds few colours (the map's, the plot's and black), so a palette keeps every
    // pixel as it is: for GIF it must, and for PNG it makes a file a quarter as large in a
    // quarter of the time.
    const QImage palette = format == QLatin1String("bmp") ? QImage() : GifCodec::toExactPalette(picture);
    if (format == QLatin1String("gif")) {
        if (palette.isNull())
            why = tr("the picture has more than 256 colours");
        else
            bytes = GifCodec::encode(palette, &why);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format.toLatin1());
        writer.setQuality(50); // for PNG a quick compression: a tenth larger, in a quarter of the time
        if (!writer.write(palette.isNull() ? picture : palette)) {
            why = writer.errorString();
            bytes.clear();
        }
    }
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
