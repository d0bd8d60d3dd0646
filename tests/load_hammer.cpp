// One of two viewers loading through one scratch file at the same time: loads its own list
// COUNT times, in both shapes by turns, and checks every table read back against that list.
//
//   load_hammer FOLDER TAG COUNT
//
// Prints "ok N" and exits 0 when every load gave its own list; otherwise says what it got.
#include "ListFixtures.h"
#include "list/ListLoader.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: load_hammer FOLDER TAG COUNT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/eqmap.tmp");
    const QString tag = QString::fromLocal8Bit(argv[2]);
    const int count = std::atoi(argv[3]);
    // Lists of different lengths, so that a list read back half-written or cut shows too.
    const int records = tag.size() * 7 + 3;
    const QString sideBySide = ::records(records, tag).replace(u'\n', QStringLiteral("\r\n"));
    const QString onePerLine = QString(sideBySide).replace(u' ', QStringLiteral("\r\n"));
    for (int i = 0; i < count; ++i) {
        const bool bySide = i % 2 == 0;
        const ListLoad load = loadList(bySide ? sideBySide : onePerLine,
                                       bySide ? ListShape::SideBySide : ListShape::OnePerLine, path);
        if (load.status != ListLoad::Status::Loaded) {
            std::printf("load %d failed: %s\n", i, qPrintable(load.failure.message()));
            return 1;
        }
        bool own = load.fill.recordCount == records;
        for (int row = 1; own && row <= records; ++row)
            own = load.fill.table.at(row, Field::Place).toText() == tag + QString::number(row);
        if (!own) {
            std::printf("load %d gave another list: %d records, record 1 \"%s\"\n", i, load.fill.recordCount,
                        qPrintable(load.fill.table.at(1, Field::Place).toText()));
            return 1;
        }
    }
    std::printf("ok %d\n", count);
    return 0;
}
