// The Figure dialog's preview and a figure's frames, in-process (run under the offscreen
// platform): how long a preview takes to follow a change of the events' look (the map kept) and
// of the view (the map redrawn) for a table of 1000 records; how long a million events take on
// the preview's thread and the longest time the window's event loop waits meanwhile; and a
// build-up of a figure's frames, its time and peak memory.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/figure_preview [runs]
#include "PeakMemory.h"
#include "figure/FigureFrames.h"
#include "window/FigureDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

std::vector<FigureEvent> events(int count) {
    std::vector<FigureEvent> list;
    list.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        list.push_back({float(31 + 10 * std::fmod(t * 37.1, 1.0)), float(130 + 15 * std::fmod(t * 91.3, 1.0)),
                        float(std::fmod(t * 577, 1.0) * 600), float(1 + std::fmod(t * 113, 1.0) * 6),
                        1.7e9 + i});
    }
    return list;
}

struct Timing {
    double ms = 0;      // from the change to the preview shown
    double longest = 0; // the longest wait of the event loop meanwhile, ms
};

// Makes `change`, then turns the event loop until the preview is shown.
template <class Change> Timing follow(FigureDialog& dialog, Change change) {
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    ticker.start();
    change();
    while (dialog.previewPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return {double(clock.nsecsElapsed()) / 1e6, double(longest)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true); // the user's settings stay untouched
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    {
        QTemporaryDir folder;
        const std::vector<FigureEvent> many = events(100'000);
        FigureStyle style;
        const std::optional<FigureFrame> frame =
            FigureFrame::forBox({30, 42, 128, 146}, QSize(800, 600), FigureView::Plan);
        for (const char* name : {"eq.gif", "eq-%04d.png"}) {
            QElapsedTimer clock;
            clock.start();
            const FigureFrames::Result result =
                FigureFrames::write(FramePattern::parse(folder.filePath(QLatin1String(name))), true, *frame,
                                    many, style, 96, 100);
            std::printf("build-up of 100,000 events, 800 x 600, %s: %d frames in %.1f s%s\n", name,
                        result.frames, clock.nsecsElapsed() / 1e9, result.ok ? "" : " (failed)");
            std::printf("  peak memory so far: %ld MiB\n", peakResidentKiB() / 1024);
        }
    }
    {
        FigureDialog dialog(events(1000), {}, 4);
        while (dialog.previewPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        auto* colour = dialog.findChild<QComboBox*>(QStringLiteral("colour"));
        auto* view = dialog.findChild<QComboBox*>(QStringLiteral("view"));
        std::vector<double> look, map;
        for (int run = 0; run < runs; ++run) {
            look.push_back(
                follow(dialog, [&] { colour->setCurrentIndex((colour->currentIndex() + 1) % 3); }).ms);
            map.push_back(follow(dialog, [&] { view->setCurrentIndex(1 - view->currentIndex()); }).ms);
        }
        std::printf("preview, 1000 records, colour changed (map kept): %.0f ms median of %d\n", median(look),
                    runs);
        std::printf("preview, 1000 records, view changed (map redrawn): %.0f ms median of %d\n", median(map),
                    runs);
    }
    {
        FigureDialog dialog({}, events(1'000'000), 4);
        while (dialog.previewPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        auto* view = dialog.findChild<QComboBox*>(QStringLiteral("view"));
        std::vector<double> drawn, longest;
        for (int run = 0; run < std::min(runs, 3); ++run) {
            const Timing t = follow(dialog, [&] { view->setCurrentIndex(1 - view->currentIndex()); });
            drawn.push_back(t.ms);
            longest.push_back(t.longest);
        }
        std::printf(
            "preview, 1,000,000 events: %.0f ms on its thread, the window's loop waited at most %.0f ms\n",
            median(drawn), *std::max_element(longest.begin(), longest.end()));
    }
    return 0;
}
