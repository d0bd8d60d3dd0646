// The viewer's speed and memory figures, each beside a floor or yardstick measured in the same
// run: the median of repeated runs of each, taken in turns so that a slow spell of the machine
// hits both, and their ratio.
//
//   eqmap_bench [--quick] [--only startup|big|load|normalise|render|frames|all|map]
//               [--render-before EARLIER-EQMAP] [--frames-before EARLIER-EQMAP]
//   eqmap_bench --print-render-list
//
// --quick takes fewer runs and a 10 M character big paste instead of 100 M; use it to check
// that the bench works, not for figures. --only runs one part (for a profiler). Exit code 1
// when a figure misses its target. --print-render-list prints the list that the render part
// draws, as UTF-8, and does nothing else (bench/gmt_compare.sh draws the same list with GMT).
#include "BenchList.h"
#include "DecodeCounter.h"
#include "FirstPaint.h"
#include "core/Memory.h"
#include "list/ListLoader.h"
#include "list/Normalise.h"
#include "maps/BaseMaps.h"
#include "viewer/PlotRecord.h"
#include "window/Form1.h"
#include "window/ImageControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class Work> double timeMs(Work&& work) {
    const auto start = Clock::now();
    work();
    return millisecondsSince(start);
}

double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `a` and `b` in turns, `runs` times each, after one untimed run of each.
std::pair<double, double> sideBySide(int runs, const std::function<void()>& a,
                                     const std::function<void()>& b) {
    a();
    b();
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        ta.push_back(timeMs(a));
        tb.push_back(timeMs(b));
    }
    return {median(ta), median(tb)};
}

int missed = 0;
int met = 0;

void heading(const char* title) {
    std::printf("\n== %s\n", title);
}

enum class Bound { None, AtMost, Under };

// One line of the table: the figure, its yardstick, the ratio and, when there is one, the
// target the ratio must keep to.
void row(const char* figure, double value, const char* unit, const char* yardstick, double reference,
         Bound bound = Bound::None, double limit = 0) {
    const double ratio = value / reference;
    std::printf("  %-44s %10.3f %-3s | %-30s %10.3f %-3s | ratio %7.3f", figure, value, unit, yardstick,
                reference, unit, ratio);
    if (bound != Bound::None) {
        const bool ok = bound == Bound::AtMost ? ratio <= limit : ratio < limit;
        std::printf("  target %s %.2f  %s", bound == Bound::AtMost ? "<=" : "<", limit,
                    ok ? "met" : "MISSED");
        ok ? ++met : ++missed;
    }
    std::printf("\n");
}

void check(bool ok, const char* what) {
    if (!ok) {
        std::printf("  CHECK FAILED: %s\n", what);
        ++missed;
    }
}

QByteArray systemBytes(const QString& text) {
    QStringEncoder encode(QStringConverter::System);
    return QByteArray(encode(text));
}

// ---------------------------------------------------------------------------------------------
// 1. LOAD(IE) and LOAD(NN) of a full list, against writing and reading the same bytes with QFile.

void benchLoads(const QString& folder, int runs) {
    heading("1. Load of a 1000-record list: paste text to filled table");
    const QString scratch = QDir(folder).filePath(QLatin1String(kScratchFileName));

    struct Case {
        const char* name;
        QString paste;
        bool onePerLine;
    };
    const Case cases[] = {{"LOAD(IE): loadList", benchlist::sideBySideList(1000), false},
                          {"LOAD(NN): loadList, echo", benchlist::onePerLineList(1000), true}};
    for (const Case& c : cases) {
        const QString normalised = c.onePerLine ? normaliseOnePerLine(c.paste) : normaliseSideBySide(c.paste);
        const QByteArray bytes = systemBytes(normalised) + "\r\n";

        int records = 0;
        qsizetype echoed = 0;
        // As the buttons run it: normalisation, the scratch file written and read back, the fill,
        // the notices.
        auto load = [&] {
            const ListLoad l =
                loadList(c.paste, c.onePerLine ? ListShape::OnePerLine : ListShape::SideBySide, scratch);
            records = l.status == ListLoad::Status::Loaded ? l.fill.recordCount : -1;
            if (c.onePerLine) echoed = tableEcho(l.fill.table, l.fill.recordCount).size();
        };
        qsizetype readBack = 0;
        auto floor = [&] {
            QFile out(scratch);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(bytes);
            out.close();
            QFile in(scratch);
            in.open(QIODevice::ReadOnly);
            readBack = in.readAll().size();
        };
        const auto [tLoad, tFloor] = sideBySide(runs, load, floor);
        check(records == 1000, "a full list loads 1000 records");
        check(readBack == bytes.size(), "the floor reads back what it wrote");
        check(!c.onePerLine || echoed > 0, "the echo is made");
        std::printf("  (%s: paste %lld chars, scratch file %lld bytes)\n", c.name, (long long)c.paste.size(),
                    (long long)bytes.size());
        row(c.name, tLoad, "ms", "QFile write+read same bytes", tFloor);
        if (!c.onePerLine) {
            const bool ok = tLoad <= 1.0;
            std::printf("  %-44s %10.3f ms  target <= 1 ms  %s\n", "LOAD(IE), 1000 records", tLoad,
                        ok ? "met" : "MISSED");
            ok ? ++met : ++missed;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 2. normaliseSideBySide on 1 M and 10 M characters of list text: it must scale linearly.

void benchNormaliseScale(int runs) {
    heading("2. Normalisation scale: normaliseSideBySide on 1 M and 10 M characters");
    const QString small = benchlist::sideBySideTextOfSize(1'000'000);
    const QString large = benchlist::sideBySideTextOfSize(10'000'000);
    qsizetype sink = 0;
    const auto [tSmall, tLarge] = sideBySide(
        runs, [&] { sink += normaliseSideBySide(small).size(); },
        [&] { sink += normaliseSideBySide(large).size(); });
    check(sink > 0, "normalisation produced text");
    std::printf("  (%lld and %lld chars; %.0f and %.0f M chars/s)\n", (long long)small.size(),
                (long long)large.size(), small.size() / tSmall / 1e3, large.size() / tLarge / 1e3);
    row("normaliseSideBySide 10 M chars", tLarge, "ms", "normaliseSideBySide 1 M chars", tSmall, Bound::Under,
        12);
}

// ---------------------------------------------------------------------------------------------
// 3. ALL over 1000 records on map 4, against drawing what its picture shows with one QPainter.

// Points of the records all within the start-up map, as a list of one region would be.
std::pair<double, double> onStartupMap(benchlist::Random& r) {
    const GeoPoint p = baseMap(kStartupMap).view.inverse({r.uniform(40, 760), r.uniform(120, 560)});
    return {p.lat, p.lon};
}

struct FloorItem {
    QPoint crossA1, crossA2, crossB1, crossB2, depthFrom, depthTo;
    QPointF circleCentre;
    double radius;
    QPointF labelAt;
    QString label;
    QString footer;
};

// What PlotRecord draws for each record, worked out beforehand in pixels, so that the floor is
// the painting alone.
std::vector<FloorItem> floorItems(const ViewerState& state, int records) {
    const QFontMetricsF metrics{PictureBox::textFont()};
    auto px = [](double x, double y) { return QPointF(float(x), 600 - float(y)); };
    auto round = [](QPointF p) { return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5))); };
    std::vector<FloorItem> items;
    for (int i = 1; i <= records; ++i) {
        auto f = [&](int field) { return state.Records.at(i, field); };
        const QPointF plan = state.View.forward({f(7).toNumber(), f(8).toNumber()});
        const double x = plan.x(), y = plan.y();
        const double drop = state.View.depthDrop(f(9).toNumber(), 1);
        FloorItem it;
        it.crossA1 = round(px(x - 10, y + 5));
        it.crossA2 = round(px(x + 10, y - 5));
        it.crossB1 = round(px(x - 10, y - 5));
        it.crossB2 = round(px(x + 10, y + 5));
        it.depthFrom = round(px(x, y));
        it.depthTo = round(px(x, y - drop));
        it.circleCentre = QPointF(round(px(x, y - drop)));
        it.radius = float(2 * f(10).toNumber());
        const QPointF label = px(float(x - 25), float(y + 20));
        it.labelAt = {label.x(), label.y() + metrics.ascent()};
        it.label = f(9).toText() + QStringLiteral("km M") + f(10).toText();
        const QString summary =
            f(1).toText() + u'/' + f(2).toText() + u'/' + f(3).toText() + QStringLiteral("  ") +
            f(4).toText() + u':' + f(5).toText() + u':' + f(6).toText() + QStringLiteral("   N") +
            f(7).toText() + QStringLiteral("  E") + f(8).toText() + QStringLiteral("  Dep") + f(9).toText() +
            QStringLiteral("  M") + f(10).toText() + QStringLiteral("    ") + f(11).toText();
        it.footer = QStringLiteral("No.") + numberText(i) + u'/' + numberText(records) +
                    QStringLiteral("   ") + summary;
        items.push_back(it);
    }
    return items;
}

// The final picture of ALL, drawn with no work it does not show: every record's cross, depth
// line, circle and label, and the footer box and the footer line once, for the last record.
void paintFloor(QImage& image, const std::vector<FloorItem>& items) {
    const QFontMetricsF metrics{PictureBox::textFont()};
    const QColor red = fromBgr(kEpicentreColour), lightRed = fromBgr(kHypocentreColour),
                 white = fromBgr(kFooterColour);
    QPainter p(&image);
    p.setFont(PictureBox::textFont());
    for (const FloorItem& it : items) {
        p.setPen(QPen(red, 0));
        p.drawLine(it.crossA1, it.crossA2);
        p.drawLine(it.crossB1, it.crossB2);
        p.setPen(QPen(lightRed, 0));
        p.drawLine(it.depthFrom, it.depthTo);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(it.circleCentre, it.radius, it.radius);
        const bool last = &it == &items.back();
        if (last) p.fillRect(QRect(QPoint(15, 575), QPoint(500, 595)), white);
        p.setPen(Qt::black);
        p.drawText(it.labelAt, it.label);
        if (last) p.drawText(QPointF(30, 580 + metrics.ascent()), it.footer);
    }
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

// The control named `name` of the window.
template <class Widget = QAbstractButton> Widget* control(Form1& form, const char* name) {
    Widget* found = form.findChild<Widget*>(QLatin1String(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

void click(Form1& form, const char* name) {
    control(form, name)->click();
}

void loadThroughForm(Form1& form, const QString& paste) {
    control<QPlainTextEdit>(form, "Text1")
        ->setPlainText(QString(paste).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    click(form, "Command10");
    QCoreApplication::processEvents();
}

void benchAll(Form1& form, int runs) {
    heading("3. ALL over 1000 records on map 4 (the real Form1, offscreen)");
    loadThroughForm(form, benchlist::sideBySideList(1000, 4, onStartupMap));
    check(form.state().RecordCount.toNumber() == 1000, "the form loaded 1000 records");
    const QImage map4 =
        control<ImageControl>(form, "Image4")->picture().convertToFormat(QImage::Format_RGB32);
    const std::vector<FloorItem> items = floorItems(form.state(), 1000);

    QImage floorImage;
    auto all = [&] { click(form, "Command8"); };
    auto floor = [&] {
        floorImage = map4.copy();
        paintFloor(floorImage, items);
    };
    // Every run starts as a user's would: STAY unticked, the picture cleared, the window repainted.
    auto fresh = [&] {
        control(form, "Check2")->setChecked(false);
        click(form, "Command1");
        QCoreApplication::processEvents();
    };
    fresh();
    all();
    floor();
    std::vector<double> tAll, tFloor;
    for (int i = 0; i < runs; ++i) {
        fresh();
        tAll.push_back(timeMs(all));
        tFloor.push_back(timeMs(floor));
    }
    QCoreApplication::processEvents();
    const int differ = differingPixels(form.keptImage(), floorImage);
    std::printf("  (the floor's picture differs from ALL's in %d of 480000 pixels)\n", differ);
    if (qEnvironmentVariableIsSet("EQMAP_BENCH_DUMP")) {
        form.keptImage().save(qEnvironmentVariable("EQMAP_BENCH_DUMP") + QStringLiteral("/all.png"));
        floorImage.save(qEnvironmentVariable("EQMAP_BENCH_DUMP") + QStringLiteral("/floor.png"));
    }
    check(differ == 0, "ALL's picture equals the floor's pixel for pixel (a difference means a plot left the "
                       "pixel its single-precision coordinates give)");
    row("ALL, 1000 records (Command8_Click)", median(tAll), "ms", "what shows, one QPainter", median(tFloor),
        Bound::AtMost, 1.2);
}

// ---------------------------------------------------------------------------------------------
// 4. A map choice hands over the map's compiled-in picture and redraws: nothing may be decoded.

void benchMapChoice(Form1& form, int runs) {
    heading("4. Map choice (Image11_Click .. alljapan_Click)");
    control(form, "Check2")->setChecked(false);
    if (form.state().RecordCount.toNumber() != 1000)
        loadThroughForm(form, benchlist::sideBySideList(1000, 4, onStartupMap));
    // Record 500 of the 1000 loaded, reached with the arrows.
    while (form.state().CurrentRecord.toNumber() > 500)
        click(form, form.state().CurrentRecord.toNumber() >= 510 ? "Command2" : "Command3");
    while (form.state().CurrentRecord.toNumber() < 500)
        click(form, form.state().CurrentRecord.toNumber() <= 490 ? "Command5" : "Command4");
    check(form.state().CurrentRecord.toNumber() == 500, "the cursor stands on record 500");
    std::vector<std::function<void()>> clicks;
    for (const char* chooser : {"Image11", "Image12", "Image13", "Image14", "Image15", "Image16"})
        clicks.push_back([&form, chooser] { control<ImageControl>(form, chooser)->click(); });
    clicks.push_back([&form] { click(form, "alljapan"); });
    const QString gif = QStringLiteral(EQMAP_MAPS_DIR "/map4.gif");
    QImage decoded;
    auto decode = [&] { decoded = QImage(gif); };
    decode();

    const long before = decodeCount();
    std::vector<double> tClick, tRepaint, tDecode;
    for (int i = 0; i < runs; ++i) {
        for (const auto& click : clicks) {
            tClick.push_back(timeMs(click));
            tRepaint.push_back(timeMs([&] {
                click();
                control<QWidget>(form, "Picture1")->repaint();
            }));
        }
        const long mark = decodeCount();
        tDecode.push_back(timeMs(decode));
        check(decodeCount() == mark + 1 || !decodeCountingWorks(), "the decode counter sees a decode");
    }
    const long during = decodeCount() - before - runs; // less the reference decodes
    if (decodeCountingWorks())
        std::printf("  decodes during %d map choices: %ld (target 0)\n", runs * 2 * 7, during);
    else
        std::printf("  decodes cannot be counted on this platform: see the time against a decode below\n");
    check(during == 0 || !decodeCountingWorks(), "a map choice decodes nothing");
    check(decoded.size() == kSurfaceSize, "the reference decode gives an 800x600 map");
    std::printf("  (reference decode: %s, %lld bytes, to %dx%d)\n", qPrintable(gif),
                (long long)QFile(gif).size(), decoded.width(), decoded.height());
    row("map choice, picture redrawn", median(tClick), "ms", "QImage(\"map4.gif\")", median(tDecode));
    row("map choice + repaint of the surface", median(tRepaint), "ms", "QImage(\"map4.gif\")",
        median(tDecode));
}

// ---------------------------------------------------------------------------------------------
// Children: start-up of the window and the big paste, each its own process for a clean peak.

struct ChildRun {
    double wallMs = NAN;               // from the start to the end of the child
    double cpuMs = NAN;                // the child's processor time, user and system, on every core
    long long startedNs = 0;           // CLOCK_MONOTONIC when the child was started
    std::map<QString, QString> values; // the child's key=value lines
    int exitCode = -1;
};

// The processor time, user and system, of the children this process has waited for.
double childrenCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

ChildRun runChild(const QString& program, const QStringList& arguments) {
    ChildRun run;
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // The children run one at a time, so the time of the children this process has waited for
    // grows by this one's alone.
    const double cpuBefore = childrenCpuMs();
    const auto start = Clock::now();
    run.startedNs = monotonicNs();
    child.start(program, arguments);
    if (!child.waitForStarted(-1) || !child.waitForFinished(-1)) {
        std::printf("  could not run %s: %s\n", qPrintable(program), qPrintable(child.errorString()));
        return run;
    }
    run.wallMs = millisecondsSince(start);
    run.cpuMs = childrenCpuMs() - cpuBefore;
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) run.values[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1));
    }
    return run;
}

double valueOf(const ChildRun& run, const char* key, double otherwise = NAN) {
    const auto it = run.values.find(QLatin1String(key));
    bool ok = false;
    const double v = it == run.values.end() ? 0 : it->second.toDouble(&ok);
    return ok ? v : otherwise;
}

void benchStartup(int runs) {
    heading("5. Start-up to first paint (child processes, offscreen)");
    const QString dir = QCoreApplication::applicationDirPath();
    const QString form1 = dir + QStringLiteral("/startup_form1"),
                  bare = dir + QStringLiteral("/startup_bare");
    runChild(form1, {});
    runChild(bare, {});
    struct Figures {
        std::vector<double> firstPaint, wall, peak;
    } form, plain;
    for (int i = 0; i < runs; ++i) {
        for (const bool isForm : {true, false}) {
            const ChildRun r = runChild(isForm ? form1 : bare, {});
            check(r.exitCode == 0,
                  isForm ? "startup_form1 reached its first paint" : "startup_bare reached its first paint");
            Figures& f = isForm ? form : plain;
            f.firstPaint.push_back((valueOf(r, "first_paint_ns") - double(r.startedNs)) / 1e6);
            f.wall.push_back(r.wallMs);
            f.peak.push_back(valueOf(r, "peak_kib") * 1024 / 1e6); // MB
        }
    }
    row("startup_form1: start to first paint", median(form.firstPaint), "ms", "startup_bare: same",
        median(plain.firstPaint), Bound::AtMost, 1.2);
    row("startup_form1: whole run (start to exit)", median(form.wall), "ms", "startup_bare: same",
        median(plain.wall), Bound::AtMost, 1.4);
    row("startup_form1 peak memory", median(form.peak), "MB", "startup_bare peak memory", median(plain.peak));
    const double extra = median(form.peak) - median(plain.peak);
    const bool ok = extra <= 40;
    std::printf("  %-44s %10.3f MB  target <= 40 MB  %s\n", "peak memory above the bare window", extra,
                ok ? "met" : "MISSED");
    ok ? ++met : ++missed;
}

void benchBigPaste(const QString& folder, double megaChars) {
    heading("6. Big paste through normaliseSideBySide + loadThroughScratchFile (child process)");
    const ChildRun r = runChild(QCoreApplication::applicationDirPath() + QStringLiteral("/bigload"),
                                {QString::number(megaChars), folder});
    check(r.exitCode == 0, "bigload finished without a crash and loaded");
    const double pasteMb = valueOf(r, "paste_bytes") / 1e6, peakMb = valueOf(r, "peak_kib") * 1024 / 1e6;
    std::printf("  paste %.0f MB as UTF-8 (%.0f M characters, %.0f MB as the QString in memory)\n", pasteMb,
                valueOf(r, "paste_chars") / 1e6, 2 * valueOf(r, "paste_chars") / 1e6);
    std::printf("  normalise %.0f ms, load %.0f ms: %g records, %g fields left out\n",
                valueOf(r, "normalise_ms"), valueOf(r, "load_ms"), valueOf(r, "records"),
                valueOf(r, "fields_left_out"));
    std::printf("  peak with only the paste made: %.0f MB\n", valueOf(r, "baseline_kib") * 1024 / 1e6);
    row("peak memory of the big load", peakMb, "MB", "size of the paste", pasteMb, Bound::Under, 8);
}

// ---------------------------------------------------------------------------------------------
// 7. The command-line render: one whole eqmap process drawing 1000 records on the Far East map.

// Epicentres over Japan and the seas around it (latitude 25..50 N, longitude 125..155 E), all
// well inside the Far East map.
std::pair<double, double> aroundJapan(benchlist::Random& r) {
    return {r.uniform(25, 50), r.uniform(125, 155)};
}

// The list the render draws, as the bytes of its file: UTF-8, CR LF after every line.
QByteArray renderListBytes() {
    return (benchlist::sideBySideList(1000, 7, aroundJapan) + QStringLiteral("\r\n")).toUtf8();
}

// The viewer built beside the benches: the path CMake gave, or the build folder above ours.
QString eqmapExecutable() {
    const QString built = QString::fromUtf8(EQMAP_EXECUTABLE);
    if (QFileInfo(built).isExecutable()) return built;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../eqmap");
}

// The peak resident set of one render in KiB, read by GNU time, or -1 without it. GNU time's own
// child is forked from GNU time, so the figure holds none of this (much larger) process's memory.
long renderPeakKiB(const QString& eqmap, const QStringList& arguments, const QString& folder) {
    const QString gnuTime = QStringLiteral("/usr/bin/time");
    if (!QFileInfo(gnuTime).isExecutable()) return -1;
    const QString report = QDir(folder).filePath(QStringLiteral("render-time.txt"));
    const ChildRun r = runChild(gnuTime, QStringList{QStringLiteral("-f"), QStringLiteral("%M"),
                                                     QStringLiteral("-o"), report, eqmap} +
                                             arguments);
    QFile in(report);
    if (r.exitCode != 0 || !in.open(QIODevice::ReadOnly)) return -1;
    bool ok = false;
    const long kib = in.readAll().trimmed().split('\n').last().toLong(&ok);
    return ok ? kib : -1;
}

// `before`, when given, is an earlier build's eqmap: it renders the same list in turns with this
// one, and this one must take at most three quarters of its time.
void benchRender(const QString& folder, int runs, const QString& before) {
    heading("7. Command-line render: eqmap --render LIST -o OUT.png --map 7 --all, 1000 records");
    const QString eqmap = eqmapExecutable();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare");
    const QString list = QDir(folder).filePath(QStringLiteral("render-list.txt"));
    const QString picture = QDir(folder).filePath(QStringLiteral("render.png"));
    {
        QFile out(list);
        const QByteArray bytes = renderListBytes();
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size(),
              "the list file is written");
    }
    const QStringList arguments{QStringLiteral("--render"), list,
                                QStringLiteral("-o"),       picture,
                                QStringLiteral("--map"),    QStringLiteral("7"),
                                QStringLiteral("--all")};
    std::printf("  (%s, list %lld bytes)\n", qPrintable(QDir::cleanPath(eqmap)),
                (long long)QFileInfo(list).size());

    // Each render starts with no picture, so the one found afterwards is the last run's.
    bool allRendered = true;
    auto render = [&] {
        QFile::remove(picture);
        const ChildRun r = runChild(eqmap, arguments);
        allRendered = allRendered && r.exitCode == 0 && QFileInfo::exists(picture);
        return r.wallMs;
    };
    auto startBare = [&] {
        const ChildRun r = runChild(bare, {});
        check(r.exitCode == 0, "startup_bare reached its first paint");
        return r.wallMs;
    };
    const QString beforePicture = QDir(folder).filePath(QStringLiteral("render-before.png"));
    QStringList beforeArguments = arguments;
    beforeArguments[3] = beforePicture;
    bool beforeRendered = true;
    auto renderBefore = [&] {
        QFile::remove(beforePicture);
        const ChildRun r = runChild(before, beforeArguments);
        beforeRendered = beforeRendered && r.exitCode == 0 && QFileInfo::exists(beforePicture);
        return r.wallMs;
    };
    render();
    startBare();
    if (!before.isEmpty()) renderBefore();
    std::vector<double> tRender, tBare, tBefore;
    for (int i = 0; i < runs; ++i) {
        tRender.push_back(render());
        tBare.push_back(startBare());
        if (!before.isEmpty()) tBefore.push_back(renderBefore());
    }
    check(allRendered, "every render ended with status 0 and wrote its picture");

    QImageReader reader(picture);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    const QImage drawn = reader.read().convertToFormat(QImage::Format_RGB32);
    const QImage plain = baseMap(kFarEastMap).picture().convertToFormat(QImage::Format_RGB32);
    const int plotted = differingPixels(drawn, plain);
    std::printf("  (picture: %s, %dx%d, %lld bytes; %d pixels differ from the bare map 7)\n",
                format.constData(), size.width(), size.height(), (long long)QFileInfo(picture).size(),
                plotted);
    check(format == "png" && size == kSurfaceSize, "the picture is an 800x600 PNG");
    check(plotted > 0, "the records are drawn over map 7");

    row("render, start to picture written (exit)", median(tRender), "ms", "startup_bare: start to exit",
        median(tBare));
    if (!before.isEmpty()) {
        check(beforeRendered, "every render of the earlier build ended with status 0");
        const QImage earlier = QImage(beforePicture).convertToFormat(QImage::Format_RGB32);
        // Not a check: a build from before the footer tails were mended draws the tails of every
        // record's footer, where this one keeps only the last.
        const int differing = differingPixels(drawn, earlier);
        std::printf("  (%s; %d pixels differ from this build's picture)\n",
                    qPrintable(QDir::cleanPath(before)), differing);
        row("render, this build", median(tRender), "ms", "the same render, earlier build", median(tBefore),
            Bound::AtMost, 0.75);
    }
    const long peak = renderPeakKiB(eqmap, arguments, folder);
    if (peak > 0)
        std::printf("  %-44s %10.3f MB  (GNU time, one run)\n", "render peak memory", peak * 1024 / 1e6);
    else
        std::printf("  render peak memory: not measured (no GNU time at /usr/bin/time)\n");
}

// ---------------------------------------------------------------------------------------------
// 8. Frames: one eqmap process drawing a picture for each of 100 records, against 100 processes
// each drawing one of them.

void benchFrames(const QString& folder, int runs, const QString& before) {
    heading("8. Frames: --frames each, 100 records on map 7, against 100 renders of --record i");
    const QString eqmap = eqmapExecutable();
    const QString list = QDir(folder).filePath(QStringLiteral("frames-list.txt"));
    {
        QFile out(list);
        const QByteArray bytes =
            (benchlist::sideBySideList(100, 7, aroundJapan) + QStringLiteral("\r\n")).toUtf8();
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size(),
              "the list file is written");
    }
    const QString frames = QDir(folder).filePath(QStringLiteral("frames"));
    const QString framesBefore = QDir(folder).filePath(QStringLiteral("frames-before"));
    for (const QString& path : {frames, framesBefore}) {
        QDir(path).removeRecursively();
        QDir().mkpath(path);
    }
    const QString pattern = QStringLiteral("/eq-%03d.png");
    const QStringList common{QStringLiteral("--map"), QStringLiteral("7")};
    bool ok = true;
    // Every run but the first replaces the frames of the run before, as a user's second run does.
    std::vector<double> cpuOne, cpuBefore;
    auto framesBy = [&](const QString& program, const QString& into, std::vector<double>& cpu) {
        const ChildRun r = runChild(program, QStringList{QStringLiteral("--render"), list,
                                                         QStringLiteral("-o"), into + pattern,
                                                         QStringLiteral("--frames"), QStringLiteral("each")} +
                                                 common);
        ok = ok && r.exitCode == 0;
        cpu.push_back(r.cpuMs);
        return r.wallMs;
    };
    auto hundredProcesses = [&] {
        double total = 0;
        for (int i = 1; i <= 100; ++i) {
            const QString single = frames + QStringLiteral("/single-%1.png").arg(i);
            const ChildRun r =
                runChild(eqmap, QStringList{QStringLiteral("--render"), list, QStringLiteral("-o"), single,
                                            QStringLiteral("--record"), QString::number(i)} +
                                    common);
            ok = ok && r.exitCode == 0;
            total += r.wallMs;
        }
        return total;
    };
    framesBy(eqmap, frames, cpuOne);
    if (!before.isEmpty()) framesBy(before, framesBefore, cpuBefore);
    cpuOne.clear();
    cpuBefore.clear();
    std::vector<double> tOne, tHundred, tBefore;
    for (int i = 0; i < runs; ++i) {
        tOne.push_back(framesBy(eqmap, frames, cpuOne));
        if (!before.isEmpty()) tBefore.push_back(framesBy(before, framesBefore, cpuBefore));
        tHundred.push_back(hundredProcesses());
    }
    check(ok, "every render ended with status 0");
    int differ = 0;
    for (int i : {1, 50, 100})
        differ +=
            differingPixels(QImage(frames + QStringLiteral("/eq-%1.png").arg(i, 3, 10, QLatin1Char('0'))),
                            QImage(frames + QStringLiteral("/single-%1.png").arg(i)));
    check(differ == 0, "frames 1, 50 and 100 are the pictures of --record 1, 50 and 100");
    row("100 frames, one process", median(tOne), "ms", "100 processes of --record i", median(tHundred),
        Bound::AtMost, 0.25);
    if (!before.isEmpty()) {
        // Not a check: an earlier build may draw some records otherwise.
        int differing = 0;
        for (int i = 1; i <= 100; ++i) {
            const QString name = QStringLiteral("/eq-%1.png").arg(i, 3, 10, QLatin1Char('0'));
            differing += differingPixels(QImage(frames + name), QImage(framesBefore + name)) > 0;
        }
        std::printf("  (%s; %d of the 100 frames differ from this build's)\n",
                    qPrintable(QDir::cleanPath(before)), differing);
        row("100 frames, processor time", median(cpuOne), "ms", "the same frames, earlier build",
            median(cpuBefore), Bound::AtMost, 0.6);
        row("100 frames, start to exit", median(tOne), "ms", "the same frames, earlier build",
            median(tBefore));
    }
}

// Shows the window and lets the event loop run until it has been painted and whatever the
// window queued after its first paint has run, as it has by the time a user can click.
void showAndSettle(QWidget& window) {
    window.show();
    const auto start = Clock::now();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && millisecondsSince(start) < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    // The bench's process is set up as the program sets itself up, so that its loads reuse freed
    // memory as the program's do.
    keepFreedMemoryForReuse();
    if (argc == 2 && std::strcmp(argv[1], "--print-render-list") == 0) {
        const QByteArray bytes = renderListBytes();
        return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
                       std::size_t(bytes.size())
                   ? 0
                   : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen"); // the children inherit it too
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const int runs = quick ? 3 : 15;
    const qsizetype onlyAt = app.arguments().indexOf(QStringLiteral("--only"));
    const QString only = onlyAt > 0 ? app.arguments().value(onlyAt + 1) : QString();
    auto part = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    std::printf("eqmap bench%s: medians of %d runs unless said otherwise, each figure beside its yardstick\n",
                quick ? " (quick: not for figures)" : "", runs);

    if (part("startup")) benchStartup(quick ? 2 : 25);
    if (part("big")) benchBigPaste(folder.path(), quick ? 10 : 100);
    if (part("load")) benchLoads(folder.path(), quick ? 3 : 31);
    if (part("normalise")) benchNormaliseScale(quick ? 2 : 7);
    const qsizetype beforeAt = app.arguments().indexOf(QStringLiteral("--render-before"));
    const QString before = beforeAt > 0 ? app.arguments().value(beforeAt + 1) : QString();
    if (part("render")) benchRender(folder.path(), quick ? 3 : 15, before);
    const qsizetype framesBeforeAt = app.arguments().indexOf(QStringLiteral("--frames-before"));
    const QString framesBefore = framesBeforeAt > 0 ? app.arguments().value(framesBeforeAt + 1) : QString();
    if (part("frames")) benchFrames(folder.path(), quick ? 1 : 3, framesBefore);
    if (!part("all") && !part("map")) {
        std::printf("\ntargets: %d met, %d missed\n", met, missed);
        return missed ? 1 : 0;
    }

    const long decodesBeforeWindow = decodeCount(); // the parts above decode pictures of their own
    Form1 form;
    form.useScratchFolder(folder.path());
    QStringList messages;
    form.setMessageSink([&](QMessageBox::Icon, const QString& text) { messages << text; });
    showAndSettle(form);
    const long windowDecodes = decodeCount() - decodesBeforeWindow;
    std::printf("\n  (decodes from building the window to its first paint and after it: %ld)\n",
                windowDecodes);
    // The maps and thumbnails are compiled in: the window decodes none. (The map choice below
    // shows that the counter sees a decode.)
    check(windowDecodes == 0, "the window decodes nothing at start-up");
    if (part("all")) benchAll(form, quick ? 3 : runs);
    if (part("map")) benchMapChoice(form, quick ? 2 : 10);
    for (const QString& m : messages)
        std::printf("  message: %s\n", qPrintable(QString(m).replace(u'\n', u' ')));
    check(messages.isEmpty(), "the window showed no message");

    std::printf("\ntargets: %d met, %d missed\n", met, missed);
    return missed ? 1 : 0;
}
