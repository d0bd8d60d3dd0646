// A figure's relief from a grid, timed in-process: the window of the grid read for a box at the
// figure's resolution, then shaded and coloured into the figure's pixels. Prints one line:
//
//   gdal MS lattice COLUMNSxROWS read MS paint MS peak KIB
//
// (gdal: loading GDAL and registering its drivers, which the first grid a process reads pays)
//
// and writes the picture to OUT.png when given, to look at.
//
//   relief_window GRID S,N,W,E WIDTHxHEIGHT [OUT.png] [--no-shade]
#include "overlay/GdalLibrary.h"
#include "overlay/ReliefGrid.h"
#include "overlay/ReliefImage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

long peakKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: relief_window GRID S,N,W,E WIDTHxHEIGHT [OUT.png] [--no-shade]\n");
        return 2;
    }
    const QStringList box = args[2].split(u',');
    const QStringList size = args[3].split(u'x');
    if (box.size() != 4 || size.size() != 2) return 2;
    const LatLonBox region{box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble()};
    const QRect area(0, 0, size[0].toInt(), size[1].toInt());
    // A plan figure of the box: longitudes scaled by the cosine of the middle latitude.
    const double east = region.east < region.west ? region.east + 360 : region.east;
    const double scaleX = area.width() / (east - region.west);
    const double scaleY = area.height() / (region.north - region.south);
    const QTransform geoToPixel =
        QTransform::fromTranslate(-region.west, -region.north) * QTransform::fromScale(scaleX, -scaleY);
    ReliefImage::Style style;
    style.shade = !args.contains(QStringLiteral("--no-shade"));

    QElapsedTimer clock;
    clock.start();
    QString why;
    if (!GdalLibrary::load(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    const qint64 loadNs = clock.nsecsElapsed();
    clock.restart();
    const ReliefImage::Window w = ReliefImage::windowFor(geoToPixel, area);
    const ReliefGrid grid = ReliefGrid::read(args[1], w.box, w.lonStep, w.latStep);
    const qint64 readNs = clock.nsecsElapsed();
    if (grid.status != ReliefGrid::Status::Read) {
        std::fprintf(stderr, "%s\n", qPrintable(grid.message));
        return 1;
    }
    for (const QString& notice : grid.notices)
        std::fprintf(stderr, "%s\n", qPrintable(notice));
    clock.restart();
    const QImage image = ReliefImage::paint(grid.lattice, geoToPixel, area, style);
    const qint64 paintNs = clock.nsecsElapsed();
    std::printf("gdal %.1f ms lattice %dx%d read %.1f ms paint %.1f ms peak %ld KiB\n", loadNs / 1e6,
                grid.lattice.columns, grid.lattice.rows, readNs / 1e6, paintNs / 1e6, peakKib());
    if (args.size() > 4 && !args[4].startsWith(QLatin1String("--"))) {
        QImage shown(image.size(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        QPainter(&shown).drawImage(0, 0, image);
        if (!shown.save(args[4])) return 1;
    }
    return 0;
}
