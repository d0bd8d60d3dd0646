/*
 * Turns a figure into a sequence of frame pictures, written through FrameWriter. `write` checks
 * the pattern with `refusal`, orders the events with `inTimeOrder` and splits them into at most
 * kMostFrames groups with `groupStarts`. It paints the base map once and copies it into each
 * frame, then paints that frame's marks and surroundings on top. For GIF output, a GifPalette is
 * built from one sample figure of all the events, and each frame is reduced to that palette before
 * `FrameWriter::add`. In a build-up, `built` collects the marks from one frame to the next, so the
 * frames must be painted in order; labels, the ring on the newest event and the time go on a
 * per-frame copy.
 */
#include "figure/FigureFrames.h"

#include "figure/FigureSymbols.h"
#include "picture/FrameWriter.h"
#include "picture/PictureFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The ring round the newest event: black over a white halo, so that it reads on land, sea and
// every symbol's colour; in points.
constexpr double kRingGap = 2, kRingWidth = 1.5, kHaloWidth = 3;
// Size of a build-up frame's time text, in points; paintTime turns it into pixels.
constexpr double kTimePoints = 9;

// A GIF holds 256 colours, and an antialiased figure more. Its frames take one table for the
// whole run: black, white and greys for text and marks, the colour scale's, then the commonest
// colours of `sample` (the figure of every event: the map's and the marks'); every other colour
// (the antialiased edges) is drawn in the nearest of them.
class GifPalette {
  public:
    // The fixed colours go in first, so they hold the lowest indices: black 0, white 1, then the
    // greys, the grey of the unknown, the scale samples and the step midpoints. `add` skips exact
    // repeats, so a colour that appears twice uses one slot.
    GifPalette(const QImage& sample, const FigureSymbols::ColourScale& scale) {
        QList<QRgb> fixed{qRgb(0, 0, 0), qRgb(255, 255, 255)};
        // Seven greys, 32 to 224 in steps of 32; the next value, 256, ends the loop.
        for (int grey = 32; grey < 255; grey += 32)
            fixed << qRgb(grey, grey, grey);
        fixed << QColor(150, 150, 150).rgb(); // the scale's colour of the unknown
        constexpr int kScaleColours = 32;
        // Samples the scale evenly from end to end: i = 0 gives `least` and i = 31 gives `most`.
        for (int i = 0; i < kScaleColours; ++i)
            fixed << scale.colourOfValue(scale.least + (scale.most - scale.least) * i / (kScaleColours - 1))
                         .rgb();
        // One colour at the middle of each pair of adjacent steps, so every band of a stepped
        // scale has its own entry even if the 32 samples miss a narrow band.
        for (size_t i = 0; i + 1 < scale.steps.size(); ++i)
            fixed << scale.colourOfValue((scale.steps[i] + scale.steps[i + 1]) / 2).rgb();
        for (const QRgb c : std::as_const(fixed))
            add(c);
        // The figure's commonest colours fill the rest.
        QHash<QRgb, qint64> seen;
        // Counts every pixel of the sample with its alpha forced opaque, the same way `reduce` and
        // `add` treat colours.
        for (int y = 0; y < sample.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(sample.constScanLine(y));
            for (int x = 0; x < sample.width(); ++x)
                ++seen[line[x] | 0xFF000000u];
        }
        std::vector<std::pair<qint64, QRgb>> byCount;
        byCount.reserve(size_t(seen.size()));
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            byCount.emplace_back(-it.value(), it.key());
        std::sort(byCount.begin(), byCount.end());
        for (const auto& [count, colour] : byCount) {
            // Stops once the table is full; colours already present are skipped by `add` and use
            // no slot.
            if (table_.size() == 256) break;
            add(colour);
        }
    }

    const QList<QRgb>& table() const { return table_; }

    // The frame in this table's colours, as a palette picture.
    QImage reduce(const QImage& frame) {
        // Maps each pixel to an index through `indexOf`. Along a row, a run of equal colours
        // reuses the last index instead of looking it up again.
        QImage out(frame.size(), QImage::Format_Indexed8);
        // A null image means the allocation failed; the caller checks `shown.isNull()` after this
        // call.
        if (out.isNull()) return out;
        out.setColorTable(table_);
        QRgb last = 0;
        uchar lastIndex = 0;
        for (int y = 0; y < frame.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            uchar* to = out.scanLine(y);
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb colour = from[x] | 0xFF000000u;
                if (colour != last || x == 0) {
                    last = colour;
                    lastIndex = indexOf(colour);
                }
                to[x] = lastIndex;
            }
        }
        return out;
    }

  private:
    void add(QRgb colour) {
        colour |= 0xFF000000u;
        // Every colour placed in the table also goes into `nearest_` at its own index, so an exact
        // match never needs the distance search.
        if (table_.size() < 256 && !nearest_.contains(colour)) {
            nearest_.insert(colour, uchar(table_.size()));
            table_ << colour;
        }
    }
    // Colours already seen come straight from `nearest_`. Any other colour gets a linear search by
    // weighted squared distance, and the result is stored, so each distinct colour is searched
    // only once. Example: for (250,250,250), white gives 2·25+4·25+3·25 = 225, and grey 224 gives
    // 9·676 = 6084, so white wins.
    uchar indexOf(QRgb colour) {
        if (const auto it = nearest_.constFind(colour); it != nearest_.cend()) return it.value();
        int best = 0;
        qint64 bestDistance = std::numeric_limits<qint64>::max();
        for (int i = 0; i < table_.size(); ++i) {
            const QRgb c = table_[i];
            const qint64 r = qRed(c) - qRed(colour), g = qGreen(c) - qGreen(colour),
                         b = qBlue(c) - qBlue(colour);
            const qint64 distance = 2 * r * r + 4 * g * g + 3 * b * b;
            // The strict `<` keeps the lowest index among equal distances, so fixed colours win
            // ties.
            if (distance < bestDistance) bestDistance = distance, best = i;
        }
        nearest_.insert(colour, uchar(best));
        return uchar(best);
    }

    // In index order, this is the GIF's colour table; it never grows past 256 entries.
    QList<QRgb> table_;
    QHash<QRgb, uchar> nearest_; // every colour met, and the index it is drawn in
};

// Converts points to pixels at 72 points an inch: 1.5 pt at 96 dpi is a 2 px line.
QPen pen(const QColor& colour, double points, double dotsPerInch) {
    return QPen(colour, points * dotsPerInch / 72, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

// An invalid pattern reports its own error. Otherwise the format is judged from the name of file
// 1, and only png or gif passes; an empty string means accepted.
QString FigureFrames::refusal(const FramePattern& pattern) {
    if (pattern.kind() == FramePattern::Kind::Invalid) return pattern.error();
    const QString format = PictureFile::formatOf(pattern.fileName(1));
    if (format == QLatin1String("png") || format == QLatin1String("gif")) return {};
    return tr("The frames of a figure are PNG or GIF pictures: \"%1\" is neither.").arg(pattern.fileName(1));
}

// The comparator puts every NaN time after every number and treats NaNs as equal to each other,
// which keeps the order strict and weak. `stable_sort` keeps input order among equal times and
// among NaNs.
std::vector<FigureEvent> FigureFrames::inTimeOrder(std::span<const FigureEvent> events) {
    std::vector<FigureEvent> ordered(events.begin(), events.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const FigureEvent& a, const FigureEvent& b) {
        if (std::isnan(a.time)) return false;
        return std::isnan(b.time) || a.time < b.time;
    });
    return ordered;
}

// Example: 2500 events give 1000 frames with starts 0, 2, 5, 7, 10, …, 2500, so each group holds 2
// or 3 events. For 3 events the starts are 0, 1, 2, 3. For 0 events the result is just {0}, which
// means zero frames.
std::vector<size_t> FigureFrames::groupStarts(size_t count) {
    const size_t frames = std::min<size_t>(count, kMostFrames);
    std::vector<size_t> starts;
    starts.reserve(frames + 1);
    for (size_t i = 0; i <= frames; ++i)
        starts.push_back(frames == 0 ? 0 : size_t((unsigned long long)(count)*i / frames));
    return starts;
}

QString FigureFrames::timeText(double time, Zone zone) {
    // `floor` rounds down, so 9.7 s shows as :09 and a negative time moves to the earlier second.
    // The digits are `time` read as UTC seconds; `zone` only picks the suffix.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(qint64(std::floor(time)), Qt::UTC);
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + (zone == Zone::Jst ? tr("JST") : tr("UTC"));
}

void FigureFrames::paintNewest(QPainter& painter, const FigureFrame& frame, const FigureEvent& event,
                               double dotsPerInch) {
    // Ring radius is the symbol's radius plus a 2 pt gap, which is about 2.7 px at 96 dpi.
    const double ring = FigureSymbols::radius(event.mag, dotsPerInch) + kRingGap * dotsPerInch / 72;
    const QPointF at = frame.toPixel(event.lat, event.lon);
    std::vector<QPointF> centres{at};
    // In the oblique view, an event with a finite depth gets a second ring at its hypocentre,
    // dropped by depth × dropPerKm. With no depth, only the epicentre is ringed.
    if (frame.view() == FigureView::Oblique && std::isfinite(event.depthKm))
        centres.push_back(at + QPointF(0, event.depthKm * frame.dropPerKm()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Clips to the map area so a ring near the edge never spills into the margins.
    painter.setClipRect(QRectF(frame.mapArea()));
    painter.setBrush(Qt::NoBrush);
    // The wide white halo goes under the narrower black ring, so the black line has white on both
    // sides.
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::white), kHaloWidth}, {QColor(Qt::black), kRingWidth}}) {
        painter.setPen(pen(colour, width, dotsPerInch));
        for (const QPointF& centre : centres)
            painter.drawEllipse(centre, ring, ring);
    }
    painter.restore();
}

void FigureFrames::paintTime(QPainter& painter, const FigureFrame& frame, double time, Zone zone,
                             double dotsPerInch) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")});
    // At least 1 px; 9 pt at 96 dpi gives 12 px.
    font.setPixelSize(std::max(1, int(std::lround(kTimePoints * dotsPerInch / 72))));
    font.setBold(true);
    painter.save();
    painter.setFont(font);
    const double pad = 3 * dotsPerInch / 72;
    // Insets the text by 2·pad. The background rectangle grows by pad sideways and pad/2 up and
    // down, so it stays inside the map.
    const QRectF map = QRectF(frame.mapArea()).adjusted(2 * pad, 2 * pad, -2 * pad, -2 * pad);
    const QString text = timeText(time, zone);
    const QRectF box = painter.boundingRect(map, Qt::AlignLeft | Qt::AlignTop, text);
    painter.setPen(Qt::NoPen);
    // Translucent white, alpha 220, so the time reads over symbols and coast.
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(box.adjusted(-pad, -pad / 2, pad, pad / 2));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

FigureFrames::Result FigureFrames::write(const FramePattern& pattern, bool buildUp, const FigureFrame& frame,
                                         std::span<const FigureEvent> events, const FigureStyle& style,
                                         double dotsPerInch, int delayMs) {
    Result result;
    if (const QString refused = refusal(pattern); !refused.isEmpty()) {
        result.error = refused;
        return result;
    }
    const std::vector<FigureEvent> ordered = inTimeOrder(events);
    const std::vector<size_t> starts = groupStarts(ordered.size());
    // One fewer than the starts: zero events give zero frames, and the loop below then writes
    // nothing.
    const int frames = int(starts.size()) - 1;
    // Only when events had to be grouped. Example: 2500 events give "about 2.5 a frame".
    if (ordered.size() > size_t(frames))
        result.notices << tr("%1 events in %n frame(s), about %2 a frame: a figure's frames are at most %3.",
                             "", frames)
                              .arg(ordered.size())
                              .arg(double(ordered.size()) / frames, 0, 'f', 1)
                              .arg(kMostFrames);

    // Every frame colours alike: the scale of all the events, not of each frame's.
    FigureStyle frameStyle = style;
    // The scale is pinned through `colourRange`, so a frame holding only a few values does not
    // stretch the colours.
    const FigureSymbols::ColourScale scale = FigureSymbols::scaleFor(style, ordered);
    frameStyle.colourRange = std::pair{scale.least, scale.most};

    const QImage::Format format = QImage::Format_RGB32;
    QImage map(frame.size(), format);
    // A null image means the RGB32 buffer for the frame size could not be allocated.
    if (map.isNull()) {
        result.error =
            tr("The frames \"%1\" could not be drawn: there is not enough memory for %2 x %3 pixels")
                .arg(pattern.fileName(1))
                .arg(frame.size().width())
                .arg(frame.size().height());
        return result;
    }
    // 96 dpi / 0.0254 = 3779.5, rounded to 3780 dots per metre.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    map.setDotsPerMeterX(dotsPerMetre);
    map.setDotsPerMeterY(dotsPerMetre);
    {
        QPainter painter(&map);
        FigurePainter::paintMap(painter, frame, dotsPerInch);
    }
    // The format is judged from file 1, the same way `refusal` judged it.
    const bool gif = PictureFile::formatOf(pattern.fileName(1)) == QLatin1String("gif");
    std::optional<GifPalette> palette;
    if (gif) {
        // A throwaway figure of every event, painted only to choose the palette; `map` itself
        // stays clean.
        QImage sample = map;
        QPainter painter(&sample);
        const FigureCounts counts =
            FigurePainter::paintMarks(painter, frame, ordered, frameStyle, dotsPerInch);
        FigurePainter::paintAround(painter, frame, ordered, frameStyle, counts, dotsPerInch);
        painter.end();
        palette.emplace(sample, scale);
    }
    // Delay in hundredths of a second, rounded: 200 ms gives 20 and 205 ms gives 21. PNG frames
    // get an empty table.
    FrameWriter writer(pattern, frame.size(), palette ? palette->table() : QList<QRgb>{}, (delayMs + 5) / 10);

    QImage built = map; // the build-up's events so far, over the map
    // A build-up draws each frame's new symbols over the last; its labels are placed again in
    // each frame among all the events so far, over a copy, so that a new label never overprints
    // an earlier frame's.
    FigureStyle unlabelled = frameStyle;
    // In a build-up with labels, marks go into `built` without labels, and the labels are placed
    // again each frame.
    const bool relabel = buildUp && frameStyle.labelsFrom.has_value();
    if (relabel) unlabelled.labelsFrom.reset();
    bool written = true;
    // Stops after the first failed `add`; `finish` still runs below and reports its error.
    for (int f = 0; f < frames && written; ++f) {
        // This frame's events: `ordered[starts[f]]` up to, but not including, `ordered[starts[f +
        // 1]]`.
        const std::span<const FigureEvent> group(ordered.data() + starts[f], starts[f + 1] - starts[f]);
        QImage shown;
        FigureCounts counts;
        if (buildUp) {
            QPainter painter(&built);
            counts = FigurePainter::paintMarks(painter, frame, group, unlabelled, dotsPerInch);
            painter.end();
            result.counts.drawn += counts.drawn;
            result.counts.outside += counts.outside;
            // `shown` shares `built`'s pixels until it is painted on; it then detaches, so labels,
            // ring and time never enter `built`.
            shown = built;
            if (relabel) {
                // Every event up to and including this frame's group.
                const std::span<const FigureEvent> sofar(ordered.data(), starts[f + 1]);
                const FigureSymbols::LabelPlacement placement =
                    FigureSymbols::placeLabels(frame, sofar, frameStyle, dotsPerInch);
                QPainter labels(&shown);
                labels.setClipRect(frame.mapArea());
                FigureSymbols::paintLabels(labels, placement, dotsPerInch);
                // Assigned, not added: each placement covers all events so far, so after the last
                // frame these hold the whole run's label counts.
                result.counts.labelled = qint64(placement.labels.size());
                result.counts.labelsLeftOut = placement.leftOut;
            }
            // paintAround gets the running totals, so a build-up frame's decorations count every
            // event shown so far.
            counts = result.counts;
        } else {
            // In Each mode, every frame starts from the bare map and the frames' counts are
            // summed.
            shown = map;
            QPainter painter(&shown);
            counts = FigurePainter::paintMarks(painter, frame, group, frameStyle, dotsPerInch);
            result.counts.drawn += counts.drawn;
            result.counts.outside += counts.outside;
            result.counts.labelled += counts.labelled;
            result.counts.labelsLeftOut += counts.labelsLeftOut;
        }
        {
            QPainter painter(&shown); // a copy of its own from here: `built` keeps no mark of the newest
            const FigureEvent& newest = group.back();
            FigureStyle around = frameStyle;
            // Only a build-up frame whose newest event has a finite time gets `frameTime`, which
            // also gates paintTime below.
            if (buildUp && std::isfinite(newest.time)) around.frameTime = newest.time;
            // Gets all the events, not just this group, so decorations that depend on the events
            // reflect the whole run in every frame.
            FigurePainter::paintAround(painter, frame, ordered, around, counts, dotsPerInch);
            if (buildUp) {
                FigureFrames::paintNewest(painter, frame, newest, dotsPerInch);
                if (around.frameTime) paintTime(painter, frame, *around.frameTime, style.zone, dotsPerInch);
            }
        }
        // Converts the frame to the palette's indices.
        if (palette) shown = palette->reduce(shown);
        if (shown.isNull()) {
            // The writer removes the frames it has not named yet.
            result.error = tr("The frames \"%1\" could not be drawn: out of memory").arg(pattern.fileName(1));
            return result;
        }
        written = writer.add(shown);
    }
    // Runs even after a failed `add`; the writer's error then becomes the result's error.
    if (!writer.finish()) {
        result.error = writer.error();
        return result;
    }
    result.frames = frames;
    // Files numbered above this run's last frame are reported, not removed.
    if (const int left = pattern.countAbove(frames); left > 0)
        result.notices
            << tr("%n file(s) numbered above %1 are left from an earlier run in \"%2\": they are not "
                  "frames of this one.",
                  "", left)
                   .arg(frames)
                   .arg(QFileInfo(pattern.fileName(frames)).path());
    result.ok = true;
    return result;
}
