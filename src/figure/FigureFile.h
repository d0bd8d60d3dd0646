#pragma once

#include "figure/FigurePainter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// A figure written as a file: PDF or SVG (vector: every coastline and mark a path, no picture
// inside), or PNG with its world file beside it (NAME.pgw). Written as pictures are (see
// PictureFile): whole or not at all, never through a pipe, a device or another user's link.
class FigureFile {
    Q_DECLARE_TR_FUNCTIONS(FigureFile)

  public:
    enum class Kind { Png, Pdf, Svg };
    // The kind a name ends in (.png, .pdf, .svg in any case); nothing for another.
    static std::optional<Kind> kindOf(const QString& path);
    // What is wrong with a name that kindOf() does not know.
    static QString unknownKind(const QString& path);
    // The world file of a PNG figure: the name with its ending replaced by .pgw.
    static QString worldFilePath(const QString& path);
    // Pixels across `widthMm` millimetres at `dotsPerInch`; 0 when that is not a figure's width.
    static int pixelsAcross(double widthMm, double dotsPerInch);

    struct Result {
        bool ok = false;
        QString error; // one sentence naming the file and the reason
        FigureCounts counts;
    };
    // Paints and writes the figure at `path` (its kind from its name); for a PNG, then its
    // world file. `dotsPerInch` sets the line widths and, in PDF and SVG, the page size.
    static Result save(const QString& path, const FigureFrame& frame, std::span<const FigureEvent> events,
                       const FigureStyle& style, double dotsPerInch);
    // The bytes of a PDF or SVG figure, for save() and the tests; empty with `error` when they
    // cannot be made.
    static QByteArray encode(Kind kind, const FigureFrame& frame, std::span<const FigureEvent> events,
                             const FigureStyle& style, double dotsPerInch, FigureCounts& counts,
                             QString& error);
    // A figure that is not a map (a section): `paint` draws it into `size` pixels on any device
    // and says what it drew. Saved as save() does, but with no world file, as nothing in it lies
    // on latitudes and longitudes.
    using Painting = std::function<FigureCounts(QPainter&)>;
    static Result save(const QString& path, QSize size, double dotsPerInch, const Painting& paint);
    static QByteArray encode(Kind kind, QSize size, double dotsPerInch, const Painting& paint,
                             FigureCounts& counts, QString& error);
    // The figure as a raster (white where nothing is drawn); a null image when the memory is
    // not there.
    static QImage raster(const FigureFrame& frame, std::span<const FigureEvent> events,
                         const FigureStyle& style, double dotsPerInch, FigureCounts& counts);
};
