#include "PictureFile.h"

#include "GifCodec.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = tr("The picture \"%1\" could not be saved: %2").arg(path, file.errorString());
        return false;
    }
    bool written = false;
    QString why;
    // The picture holds few colours (the map's, the plot's and black), so a palette keeps every
    // pixel as it is: for GIF it must, and for PNG it makes a file a quarter as large in a
    // quarter of the time.
    const QImage palette = format == QLatin1String("bmp") ? QImage() : GifCodec::toExactPalette(picture);
    if (format == QLatin1String("gif")) {
        const QByteArray bytes = palette.isNull() ? QByteArray() : GifCodec::encode(palette, &why);
        if (palette.isNull()) why = tr("the picture has more than 256 colours");
        written = !bytes.isEmpty() && file.write(bytes) == bytes.size();
    } else {
        QImageWriter writer(&file, format.toLatin1());
        writer.setQuality(50); // for PNG a quick compression: a tenth larger, in a quarter of the time
        written = writer.write(palette.isNull() ? picture : palette);
        if (!written) why = writer.errorString();
    }
    if (!written || !file.commit()) {
        if (why.isEmpty()) why = file.errorString();
        file.cancelWriting();
        error = tr("The picture \"%1\" could not be saved: %2").arg(path, why);
        return false;
    }
    return true;
}
