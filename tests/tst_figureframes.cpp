// A figure's frames (--figure --frames): one event a frame or the events building up in time
// order, the newest marked and the frame's time written on it; at most 1000 frames; pictures
// only; and a failure in the middle leaves the frames before it and nothing half-written.
#include "cli/CommandLine.h"
#include "figure/FigureFile.h"
#include "figure/FigureFrames.h"
#include "figure/FigureJob.h"
#include "figure/FigureSymbols.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <sys/stat.h>

namespace {

// Four events far apart on a plan of 30-40 N, 130-145 E at 20 pixels a degree, off the
// graticule's lines, listed out of time order.
const LatLonBox kBox{30, 40, 130, 145};
constexpr QSize kSize(300, 200);
constexpr double kDotsPerInch = 96;
const std::vector<FigureEvent> kEvents{
    {32.3f, 132.2f, 10, 5, 3000}, // the third in time
    {38.1f, 143.4f, 40, 6, 1000}, // the first
    {36.6f, 137.7f, 80, 4, NAN},  // no time: the last
    {31.4f, 141.6f, 20, 5, 2000}, // the second
};
// kEvents in the order the frames show them.
const int kTimeOrder[] = {1, 3, 0, 2};

FigureStyle plainStyle() {
    FigureStyle style;
    style.legend = false; // the map fills the picture
    return style;
}

FigureFrame plan() {
    return *FigureFrame::forBox(kBox, kSize, FigureView::Plan);
}

// The map alone, as every frame shows it under its events.
QImage mapAlone() {
    FigureCounts counts;
    return FigureFile::raster(plan(), {}, plainStyle(), kDotsPerInch, counts);
}

// The pixel whose square holds a point of the frame.
QPoint pixelAt(QPointF at) {
    return QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
}

QPoint pixelOf(const FigureEvent& e) {
    return pixelAt(plan().toPixel(e.lat, e.lon));
}

// Where the ring round a newest event runs: right of its epicentre.
QPoint ringOf(const FigureEvent& e) {
    const double ring = FigureSymbols::radius(e.mag, kDotsPerInch) + 2 * kDotsPerInch / 72;
    return pixelAt(plan().toPixel(e.lat, e.lon) + QPointF(ring, 0));
}

bool nearBlack(QRgb c) {
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

QList<QImage> readFrames(const FramePattern& names, int count) {
    QList<QImage> frames;
    if (names.kind() == FramePattern::Kind::Animation) {
        QImageReader reader(names.fileName());
        while (reader.canRead())
            frames << reader.read().convertToFormat(QImage::Format_RGB32);
    } else {
        for (int i = 1; i <= count; ++i)
            frames << QImage(names.fileName(i)).convertToFormat(QImage::Format_RGB32);
    }
    return frames;
}

QStringList leftovers(const QString& folder, const QStringList& expected) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : expected)
        names.removeOne(name);
    return names;
}

} // namespace

class TestFigureFrames : public QObject {
    Q_OBJECT

  private slots:
    // The frames' options reach the request; what cannot make a figure's frames is refused with
    // one sentence.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("result"); // "frames KIND delay MS", or the error
        auto row = [](const char* name, const QStringList& arguments, const char* result) {
            QTest::newRow(name) << arguments << QString::fromUtf8(result);
        };
        row("each, numbered PNG", {"-o", "f/eq-%04d.png", "--frames", "each"}, "frames 1 delay 200");
        row("build-up, one GIF with its delay", {"-o", "f.gif", "--frames", "Build-Up", "--delay", "50"},
            "frames 2 delay 50");
        row("numbered GIF", {"-o", "eq-%d.gif", "--frames", "each"}, "frames 1 delay 200");
        row("PDF frames", {"-o", "f.pdf", "--frames", "each"},
            "The frames of a figure are PNG or GIF pictures, not PDF or SVG.");
        row("numbered SVG frames", {"-o", "f-%d.svg", "--frames", "build-up"},
            "The frames of a figure are PNG or GIF pictures, not PDF or SVG.");
        row("numbered BMP frames", {"-o", "f-%d.bmp", "--frames", "each"},
            "The frames of a figure are PNG or GIF pictures: \"f-1.bmp\" is neither.");
        row("a PNG without a number", {"-o", "f.png", "--frames", "each"},
            "The frames' name \"f.png\" needs one number, as in frames/eq-%04d.png, or must end in .gif "
            "for one animated picture.");
        row("an unknown kind", {"-o", "f.gif", "--frames", "all"},
            "Unknown frames \"all\": each or build-up.");
        row("a delay for numbered files", {"-o", "f-%d.png", "--frames", "each", "--delay", "5"},
            "--delay goes with one animated GIF only.");
        row("a delay without frames", {"-o", "f.png", "--delay", "5"}, "--delay goes with --frames only.");
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, result);
        const CommandLine line = CommandLine::parse(
            QStringList{QStringLiteral("eqmap"), QStringLiteral("--figure"), QStringLiteral("c")} +
            arguments);
        const QString got =
            line.action == CommandLine::Action::Figure
                ? QStringLiteral("frames %1 delay %2").arg(int(line.figure.frames)).arg(line.figure.delayMs)
                : line.text;
        QCOMPARE(got, result);
    }

    // Frames follow time, events of no known time last; more events than frames are shared out
    // in groups as even as whole events allow.
    void groups_data() {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("frames");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one a frame") << 4 << 4;
        QTest::newRow("exactly the most") << 1000 << 1000;
        QTest::newRow("two and a half a frame") << 2500 << 1000;
    }
    void groups() {
        QFETCH(int, events);
        QFETCH(int, frames);
        const std::vector<size_t> starts = FigureFrames::groupStarts(size_t(events));
        QCOMPARE(int(starts.size()), frames + 1);
        QCOMPARE(starts.front(), size_t(0));
        QCOMPARE(int(starts.back()), events);
        const size_t least = frames ? size_t(events / frames) : 0;
        for (int f = 0; f < frames; ++f) {
            const size_t size = starts[f + 1] - starts[f];
            QVERIFY2(size == least || size == least + 1, qPrintable(QString::number(f)));
        }
        const std::vector<FigureEvent> ordered = FigureFrames::inTimeOrder(kEvents);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(ordered[i].lat, kEvents[kTimeOrder[i]].lat);
    }

    // Each frame shows its own event (each) or every event up to it (build-up), in time order;
    // a build-up marks its newest and writes its time, which changes from frame to frame.
    void framesShowTheirEvents_data() {
        QTest::addColumn<bool>("buildUp");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("each, numbered PNG") << false << "eq-%02d.png";
        QTest::newRow("build-up, numbered PNG") << true << "eq-%02d.png";
        QTest::newRow("build-up, one animated GIF") << true << "eq.gif";
    }
    void framesShowTheirEvents() {
        QFETCH(bool, buildUp);
        QFETCH(QString, pattern);
        QTemporaryDir folder;
        const FramePattern names = FramePattern::parse(folder.filePath(pattern));
        const FigureFrames::Result result =
            FigureFrames::write(names, buildUp, plan(), kEvents, plainStyle(), kDotsPerInch, 100);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.frames, 4);
        QCOMPARE(result.counts.drawn, qint64(4));
        const QList<QImage> frames = readFrames(names, 4);
        QCOMPARE(frames.size(), 4);
        const QImage map = mapAlone();
        // A GIF's colours are the nearest of its table's, the map's commonest among them.
        const int tolerance = pattern.endsWith(QLatin1String(".gif")) ? 40 : 0;
        const auto close = [&](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
                   std::abs(qBlue(a) - qBlue(b)) <= tolerance;
        };
        const auto isMap = [&](const QImage& frame, QPoint at) {
            return close(frame.pixel(at), map.pixel(at));
        };
        const auto mapIn = [&](const QImage& frame, const QRect& area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (!close(frame.pixel(x, y), map.pixel(x, y))) return false;
            return true;
        };
        for (int f = 0; f < 4; ++f) {
            for (int e = 0; e < 4; ++e) {
                const bool shown = buildUp ? e <= f : e == f;
                const QPoint at = pixelOf(kEvents[kTimeOrder[e]]);
                QVERIFY2(isMap(frames[f], at) != shown,
                         qPrintable(QStringLiteral("frame %1, event %2 in time").arg(f + 1).arg(e + 1)));
                const bool ringed = buildUp && e == f;
                QVERIFY2(
                    nearBlack(frames[f].pixel(ringOf(kEvents[kTimeOrder[e]]))) == ringed,
                    qPrintable(QStringLiteral("ring in frame %1, event %2 in time").arg(f + 1).arg(e + 1)));
            }
            // The time, top left: the map's pixels there in frames of each event, and in the
            // build-up's last frame, whose newest event has no time.
            const QRect corner(0, 0, 150, 22);
            const bool timed = buildUp && f < 3;
            QCOMPARE(mapIn(frames[f], corner), !timed);
            if (timed && f > 0) QVERIFY(frames[f].copy(corner) != frames[f - 1].copy(corner));
        }
        // The last build-up frame shows each event in its colour in the figure of them all (a
        // GIF's in the nearest of its table).
        if (!buildUp) return;
        FigureCounts counts;
        const QImage whole = FigureFile::raster(plan(), kEvents, plainStyle(), kDotsPerInch, counts);
        for (const FigureEvent& e : kEvents)
            QVERIFY2(close(frames[3].pixel(pixelOf(e)), whole.pixel(pixelOf(e))),
                     qPrintable(QStringLiteral("%1 N %2 E: %3 for %4")
                                    .arg(e.lat)
                                    .arg(e.lon)
                                    .arg(frames[3].pixel(pixelOf(e)), 0, 16)
                                    .arg(whole.pixel(pixelOf(e)), 0, 16)));
    }

    void timeText_data() {
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("text");
        QTest::newRow("JST") << 1704125409.0 << int(Zone::Jst) << "2024-01-01 16:10:09 JST";
        QTest::newRow("UTC, a fraction of a second cut")
            << 1704125409.9 << int(Zone::Utc) << "2024-01-01 16:10:09 UTC";
        QTest::newRow("before 1970") << -1.5 << int(Zone::Utc) << "1969-12-31 23:59:58 UTC";
    }
    void timeText() {
        QFETCH(double, time);
        QFETCH(int, zone);
        QFETCH(QString, text);
        QCOMPARE(FigureFrames::timeText(time, Zone(zone)), text);
    }

    // More events than frames: 1000 frames of two or three, said in a notice.
    void atMostAThousand() {
        QTemporaryDir folder;
        std::vector<FigureEvent> many;
        for (int i = 0; i < 2500; ++i)
            many.push_back({float(31 + (i % 80) * 0.1), float(131 + (i / 80) * 0.4), 10, 3, double(i)});
        const FramePattern names = FramePattern::parse(folder.filePath(QStringLiteral("eq.gif")));
        FigureStyle style = plainStyle();
        const FigureFrames::Result result = FigureFrames::write(
            names, true, *FigureFrame::forBox(kBox, QSize(60, 40), FigureView::Plan), many, style, 24, 0);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.frames, 1000);
        QCOMPARE(result.counts.drawn, qint64(2500));
        QCOMPARE(result.notices.join(u'|'),
                 QStringLiteral(
                     "2500 events in 1000 frame(s), about 2.5 a frame: a figure's frames are at most 1000."));
        QCOMPARE(QImageReader(names.fileName()).imageCount(), 1000);
    }

    // Labels in a build-up are placed again in each frame among all the events so far: twelve
    // events at one place, a frame each, end with as many labels as find room around it (the
    // rest counted as left out), not one a frame drawn over the last.
    void buildUpLabelsNeverOverprint() {
        QTemporaryDir folder;
        std::vector<FigureEvent> crowd;
        for (int i = 0; i < 12; ++i)
            crowd.push_back({35.5f, 139.5f, 10, float(6 + i * 0.1), double(i)});
        const FramePattern names = FramePattern::parse(folder.filePath(QStringLiteral("eq.gif")));
        FigureStyle style = plainStyle();
        style.labelsFrom = -std::numeric_limits<double>::infinity();
        const FigureFrames::Result result = FigureFrames::write(
            names, true, *FigureFrame::forBox(kBox, QSize(400, 300), FigureView::Plan), crowd, style, 96, 0);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.frames, 12);
        QVERIFY2(result.counts.labelled >= 1 && result.counts.labelled <= 8,
                 QByteArray::number(result.counts.labelled));
        QCOMPARE(result.counts.labelled + result.counts.labelsLeftOut, qint64(12));
    }

    // Through the job: the third frame cannot be written (a folder holds its name): the run
    // fails naming it, the two before stay whole, nothing else is left; an animation that
    // cannot be written leaves no file at all, and a pipe in its place is left unopened.
    void failureLeavesNothingHalfMade_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("inTheWay"); // a folder (a pipe, for a name ending in |) made first
        QTest::addColumn<QStringList>("left");
        QTest::newRow("numbered PNG, frame 3 a folder")
            << "eq-%d.png"
            << "eq-3.png" << QStringList{"eq-1.png", "eq-2.png", "eq-3.png"};
        QTest::newRow("one GIF, its name a folder") << "eq.gif"
                                                    << "eq.gif" << QStringList{"eq.gif"};
        QTest::newRow("one GIF, its name a pipe") << "eq.gif"
                                                  << "eq.gif|" << QStringList{"eq.gif"};
    }
    void failureLeavesNothingHalfMade() {
        QFETCH(QString, pattern);
        QFETCH(QString, inTheWay);
        QFETCH(QStringList, left);
        QTemporaryDir folder;
        const bool pipe = inTheWay.endsWith(u'|');
        if (pipe) inTheWay.chop(1);
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(inTheWay)).constData(), 0600), 0);
        else
            QVERIFY(QDir(folder.path()).mkdir(inTheWay));
        FigureRequest request;
        request.input = QStringLiteral(EQMAP_FIXTURES "/catalogues/fdsn_week_around_japan.txt");
        request.output = folder.filePath(pattern);
        request.frames = FigureRequest::Frames::BuildUp;
        request.size = QSize(200, 150);
        const FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.error.contains(folder.filePath(inTheWay)), qPrintable(outcome.error));
        QCOMPARE(leftovers(folder.path(), left), QStringList());
        // What was in the way is as it was: a pipe is never opened (the run would hang on it).
        QVERIFY(pipe ? QFileInfo(folder.filePath(inTheWay)).isFile() == false &&
                           QFileInfo::exists(folder.filePath(inTheWay))
                     : QFileInfo(folder.filePath(inTheWay)).isDir());
        if (left.size() > 1)
            for (const QString& name : {QStringLiteral("eq-1.png"), QStringLiteral("eq-2.png")})
                QCOMPARE(QImage(folder.filePath(name)).size(), QSize(200, 150));
    }
};

QTEST_MAIN(TestFigureFrames)
#include "tst_figureframes.moc"
