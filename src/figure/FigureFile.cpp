/*
 * Writes figures as PNG, PDF or SVG files, with the kind taken from the file name's ending. A PNG
 * is painted into an image in memory and handed to PictureFile::save. PDF and SVG go through
 * encode(), which paints into an in-memory buffer that UserFile::replace then writes. The frame
 * overloads wrap FigurePainter::paint in a Painting for PDF and SVG, and for a PNG add the world
 * file after the picture. Each failure ends as one sentence in Result::error, beside the counts
 * the painting returned.
 */
#include "figure/FigureFile.h"

#include "core/UserFile.h"
#include "picture/PictureFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

std::optional<FigureFile::Kind> FigureFile::kindOf(const QString& path) {
    // The suffix is what follows the last dot, lowered, so "Map.v2.PNG" is a PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return Kind::Png;
    if (suffix == QLatin1String("pdf")) return Kind::Pdf;
    if (suffix == QLatin1String("svg")) return Kind::Svg;
    return std::nullopt;
}

QString FigureFile::unknownKind(const QString& path) {
    return tr("The figure \"%1\" was not saved: its name must end in .pdf, .svg or .png.").arg(path);
}

QString FigureFile::worldFilePath(const QString& path) {
    const QFileInfo info(path);
    // Cutting the suffix keeps the dot: "figure.png" gives "figure.pgw".
    const QString base = path.left(path.size() - info.suffix().size());
    return base + QLatin1String("pgw");
}

int FigureFile::pixelsAcross(double widthMm, double dotsPerInch) {
    const double pixels = widthMm / 25.4 * dotsPerInch;
    // !(pixels >= 1) also refuses NaN. Example: 100 mm at 300 dpi is 100 / 25.4 × 300 ≈ 1181.1,
    // rounded to 1181; more than kLargestFigureSide (20000) gives 0.
    if (!std::isfinite(pixels) || !(pixels >= 1) || pixels > kLargestFigureSide) return 0;
    return int(std::lround(pixels));
}

QImage FigureFile::raster(const FigureFrame& frame, std::span<const FigureEvent> events,
                          const FigureStyle& style, double dotsPerInch, FigureCounts& counts) {
    QImage image(frame.size(), QImage::Format_RGB32);
    // QImage is null when its pixels cannot be allocated; save() reports that as a lack of memory.
    if (image.isNull()) return image;
    // The PNG's resolution in dots per metre: 300 dpi / 0.0254 ≈ 11811.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    counts = FigurePainter::paint(painter, frame, events, style, dotsPerInch);
    return image;
}

QByteArray FigureFile::encode(Kind kind, const FigureFrame& frame, std::span<const FigureEvent> events,
                              const FigureStyle& style, double dotsPerInch, FigureCounts& counts,
                              QString& error) {
    // The lambda holds references to the arguments and is only called within this encode call, so
    // they stay alive.
    return encode(
        kind, frame.size(), dotsPerInch,
        [&](QPainter& painter) { return FigurePainter::paint(painter, frame, events, style, dotsPerInch); },
        counts, error);
}

QByteArray FigureFile::encode(Kind kind, QSize size, double dotsPerInch, const Painting& paint,
                              FigureCounts& counts, QString& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString title = tr("Earthquake figure");
    if (kind == Kind::Pdf) {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("eqmap"));
        pdf.setTitle(title);
        pdf.setResolution(int(std::lround(dotsPerInch)));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The page in millimetres is pixels / dpi × 25.4: 2000 px at 300 dpi is about 169.3 mm.
        pdf.setPageSize(
            QPageSize(QSizeF(size.width() / dotsPerInch * 25.4, size.height() / dotsPerInch * 25.4),
                      QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        QPainter painter(&pdf);
        // The page is the figure's pixels at the resolution, give or take the rounding of its size.
        painter.setViewport(0, 0, pdf.width(), pdf.height());
        // A window in figure pixels lets paint draw in the same units as on a raster.
        painter.setWindow(0, 0, size.width(), size.height());
        counts = paint(painter);
        // end() tells whether the device finished; a failure sets error, and the bytes are dropped
        // below.
        if (!painter.end()) error = tr("the PDF could not be made");
    } else if (kind == Kind::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // A view box in figure pixels keeps the drawing's coordinates as they are on a raster.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(int(std::lround(dotsPerInch)));
        svg.setTitle(title);
        QPainter painter(&svg);
        counts = paint(painter);
        if (!painter.end()) error = tr("the SVG could not be made");
    } else {
        error = QStringLiteral("a PNG figure is made by raster()"); // never asked: save() rasters it
    }
    // An empty array is the failure that save() tests for.
    if (!error.isEmpty()) return {};
    return bytes;
}

FigureFile::Result FigureFile::save(const QString& path, const FigureFrame& frame,
                                    std::span<const FigureEvent> events, const FigureStyle& style,
                                    double dotsPerInch) {
    Result result;
    const std::optional<Kind> kind = kindOf(path);
    if (!kind) {
        result.error = unknownKind(path);
        return result;
    }
    if (*kind == Kind::Png) {
        const QImage image = raster(frame, events, style, dotsPerInch, result.counts);
        if (image.isNull()) {
            result.error =
                tr("The figure \"%1\" could not be saved: there is not enough memory for %2 x %3 pixels")
                    .arg(path)
                    .arg(frame.size().width())
                    .arg(frame.size().height());
            return result;
        }
        // The world file is written only after the picture is saved, so a failed picture leaves no
        // world file.
        if (!PictureFile::save(image, path, result.error)) return result;
        const QString worldPath = worldFilePath(path);
        // If the world file fails, the picture stays on disk and the message says so.
        if (const FileWrite written = UserFile::replace(worldPath, frame.worldFileText()); !written.ok()) {
            result.error = tr("The world file \"%1\" could not be saved: %2 (the figure \"%3\" was)")
                               .arg(worldPath, written.reason, path);
            return result;
        }
        result.ok = true;
        return result;
    }
    return save(path, frame.size(), dotsPerInch, [&](QPainter& painter) {
        return FigurePainter::paint(painter, frame, events, style, dotsPerInch);
    });
}

FigureFile::Result FigureFile::save(const QString& path, QSize size, double dotsPerInch,
                                    const Painting& paint) {
    Result result;
    const std::optional<Kind> kind = kindOf(path);
    if (!kind) {
        result.error = unknownKind(path);
        return result;
    }
    if (*kind == Kind::Png) {
        // This PNG path makes its own image rather than calling raster(), since a Painting is
        // drawn into a size, not a frame.
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull()) {
            result.error =
                tr("The figure \"%1\" could not be saved: there is not enough memory for %2 x %3 pixels")
                    .arg(path)
                    .arg(size.width())
                    .arg(size.height());
            return result;
        }
        const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        {
            QPainter painter(&image);
            result.counts = paint(painter);
        }
        result.ok = PictureFile::save(image, path, result.error);
        return result;
    }
    QString why;
    // why holds encode's bare reason, which is then wrapped into a sentence naming the file.
    const QByteArray bytes = encode(*kind, size, dotsPerInch, paint, result.counts, why);
    if (bytes.isEmpty()) {
        result.error = tr("The figure \"%1\" could not be saved: %2").arg(path, why);
        return result;
    }
    // UserFile::replace writes the bytes to path; its reason goes into the sentence on failure.
    if (const FileWrite written = UserFile::replace(path, bytes); !written.ok()) {
        result.error = tr("The figure \"%1\" could not be saved: %2").arg(path, written.reason);
        return result;
    }
    result.ok = true;
    return result;
}
