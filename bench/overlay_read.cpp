// An overlay or a station list read from a file, timed in-process, to see how the readers fare on
// large files. Prints one line: the format, shapes (stations), points, skipped, milliseconds and
// the peak resident memory.
//
//   overlay_read FILE [--stations]
#include "overlay/StationList.h"
#include "overlay/UserOverlay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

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
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: overlay_read FILE [--stations]\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    if (args.contains(QStringLiteral("--stations"))) {
        const StationList list = StationList::readFile(args[1], ListText::Pipes::Read);
        std::printf("stations %zu skipped %lld merged %lld %.1f ms peak %ld KiB\n", list.stations.size(),
                    static_cast<long long>(list.skipped), static_cast<long long>(list.merged),
                    clock.nsecsElapsed() / 1e6, peakKib());
        return list.status == StationList::Status::Read ? 0 : 1;
    }
    const UserOverlay o = UserOverlay::readFile(args[1], ListText::Pipes::Read);
    std::printf("%s: shapes %zu points %zu skipped %lld %.1f ms peak %ld KiB\n",
                qPrintable(UserOverlay::formatTitle(o.format)), o.shapes.size(), o.points.size(),
                static_cast<long long>(o.skipped), clock.nsecsElapsed() / 1e6, peakKib());
    if (o.status != UserOverlay::Status::Read) std::fprintf(stderr, "%s\n", qPrintable(o.message));
    return o.status == UserOverlay::Status::Read ? 0 : 1;
}
