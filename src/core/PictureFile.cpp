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

bool PictureFile::save(const QImage& picture, const QString& path, QString& error) {
    const QString format = formatOf(path);
    if (format.isEmpty()) {
        error = tr("The picture \"%1\" was not saved: its name must end in .png, .gif or .bmp.").arg(path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = tr("The picture \"%1\" could not be saved: %2").arg(path, file.errorString());
        return false;
    }
    bool written = false;
    QString why;
    if (format == QLatin1String("gif")) {
        // The picture holds few colours (the map's, the plot's and black), so a palette keeps
        // every pixel as it is.
        const QImage palette = GifCodec::toExactPalette(picture);
        const QByteArray bytes = palette.isNull() ? QByteArray() : GifCodec::encode(palette, &why);
        if (palette.isNull()) why = tr("the picture has more than 256 colours");
        written = !bytes.isEmpty() && file.write(bytes) == bytes.size();
    } else {
        QImageWriter writer(&file, format.toLatin1());
        written = writer.write(picture);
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
