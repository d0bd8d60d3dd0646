// A very large paste through the real load path (normaliseSideBySide, then
// loadThroughScratchFile), run by eqmap_bench as a child so that its peak memory is its own.
//
//   bigload MEGACHARS FOLDER
//
// Prints key=value lines: the paste's size, the peak resident memory after the paste was made
// (the baseline) and after the load, the times, and what the load found.
#include "BenchList.h"
#include "PeakMemory.h"
#include "core/Memory.h"
#include "list/ListLoader.h"
#include "list/Normalise.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[]) {
    keepFreedMemoryForReuse(); // as the viewer's main() does
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bigload MEGACHARS FOLDER\n");
        return 2;
    }
    const qsizetype chars = qsizetype(std::atof(argv[1]) * 1e6);
    const QString scratch = QDir(QString::fromLocal8Bit(argv[2])).filePath(QLatin1String(kScratchFileName));

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };

    // The paste as Form1::pasteText() hands it over.
    const QString paste = benchlist::sideBySideTextOfSize(chars);
    // Its size as the bytes a user pasted (UTF-8), counted without making them.
    qsizetype utf8Bytes = 0;
    for (QChar c : paste)
        utf8Bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    std::printf("paste_chars=%lld\npaste_bytes=%lld\n", (long long)paste.size(), (long long)utf8Bytes);
    std::printf("baseline_kib=%ld\n", peakResidentKiB());

    const auto t0 = Clock::now();
    LoadResult result;
    {
        const QString normalised = normaliseSideBySide(paste);
        const auto t1 = Clock::now();
        std::printf("normalise_ms=%.1f\n", ms(t1 - t0));
        result = loadThroughScratchFile(normalised, ListShape::SideBySide, scratch);
        std::printf("load_ms=%.1f\n", ms(Clock::now() - t1));
    }
    std::printf("ok=%d\nrecords=%d\nfields_left_out=%lld\n", int(result.ok), result.recordCount,
                (long long)std::max<qint64>(result.fields - kFieldsTaken, 0));
    if (!result.ok) std::printf("failure=%s\n", qPrintable(result.failure.message().replace(u'\n', u' ')));
    QFile::remove(scratch);
    reportPeak();
    return result.ok ? 0 : 1;
}
