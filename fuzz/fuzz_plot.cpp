// The record plot on the real picture box over arbitrary table contents and cursor values: the
// input picks the view from the base maps, STAY and x3 Depth, the cursor and the record
// count (unset, a number or a text), and a handful of cells, mostly on the cursor's row, as
// texts that may or may not read as numbers. Aborts when the plot breaks one of its promises.
#include "picture/PictureBox.h"
#include "viewer/PlotRecord.h"

#include <QGuiApplication>

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

PictureBox* box = nullptr;

[[noreturn]] void broken(const char* promise, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_plot: %s %s\n", promise, qPrintable(detail));
    std::abort();
}

double anyNumber(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return in.ConsumeIntegralInRange(-5, 1005);
    case 1:
        return in.ConsumeIntegralInRange(-5, 1005) + 0.5;
    case 2:
        return std::numeric_limits<double>::quiet_NaN();
    case 3:
        return (in.ConsumeBool() ? 1 : -1) * std::numeric_limits<double>::infinity();
    case 4:
        return in.ConsumeFloatingPointInRange(-1e6, 1e6);
    default:
        return in.ConsumeFloatingPoint<double>();
    }
}

// A text as a user's list might hold: free text, or a number written out in some way.
QString anyText(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return QString::fromUtf8(in.ConsumeRandomLengthString(40));
    const double v = anyNumber(in);
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return QString::number(v, 'g', 17);
    case 1:
        return QString::number(v, 'f', in.ConsumeIntegralInRange(0, 4));
    case 2:
        return QString::number(v, 'e', in.ConsumeIntegralInRange(0, 6));
    default:
        return QStringLiteral(" %1\t").arg(v);
    }
}

Cell anyCell(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return Cell();
    case 1:
        return Cell(anyNumber(in));
    default:
        return Cell(anyText(in));
    }
}

// The row the table reads for the cursor, or -1 where reading it fails.
int rowOf(const Cell& cursor) {
    try {
        const double whole = std::nearbyint(cursor.toNumber());
        return whole >= 0 && whole <= RecordTable::kLastRow ? int(whole) : -1;
    } catch (const StepError&) {
        return -1;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv); // kept for the whole run
    box = new PictureBox;
    box->Scale({0, 600}, {800, 0});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    ViewerState state;
    state.View = baseMap(in.ConsumeIntegralInRange(1, int(kBaseMaps.size()))).view;
    const bool stay = in.ConsumeBool(), x3 = in.ConsumeBool();
    state.CurrentRecord = anyCell(in);
    state.RecordCount = anyCell(in);
    const int row = rowOf(state.CurrentRecord);
    const int cells = in.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < cells; ++i) {
        const bool onCursorRow = row >= 0 && in.ConsumeIntegralInRange(0, 3) > 0;
        const int r = onCursorRow ? row : in.ConsumeIntegralInRange(0, RecordTable::kLastRow);
        const int f = in.ConsumeIntegralInRange(0, 4) > 0 ? in.ConsumeIntegralInRange(7, 11)
                                                          : in.ConsumeIntegralInRange(1, 12);
        state.Records.at(r, f) = anyCell(in);
    }
    if (in.ConsumeIntegralInRange(0, 15) == 0) box->Cls();

    const QString summary = PlotRecord(state, stay, x3, *box);

    if (row < 0 && !summary.isEmpty()) broken("a summary for a cursor outside the table:", summary);
    if (row >= 0 && !summary.endsWith(state.Records.at(row, 11).toText()))
        broken("the summary does not end with the place:", summary);
    const QImage& image = box->Image();
    if (image.size() != QSize(800, 600) || image.format() != QImage::Format_RGB32)
        broken("the picture changed shape");
    return 0;
}
