/*
 * Runs one figure request from input to written file. It opens the input, stops on a failed open,
 * an out-of-step list or a failed or cancelled conversion, and turns the list into events. A
 * section request is handed to runSection; otherwise the map is framed from a base map, a box or
 * the events' extent. The figure is then written as one file or as frames. Notices build up along
 * the way, and `status` stays 1 unless it is set to 3 (no events) or 0 (written).
 */
#include "figure/FigureJob.h"

#include "catalogue/OpenedFile.h"
#include "figure/FigureDecorations.h"
#include "figure/FigureEvents.h"
#include "figure/FigureFile.h"
#include "figure/FigureFrames.h"
#include "figure/FigureSection.h"

#include <QFileInfo>

FigureOutcome FigureJob::run(const FigureRequest& request) {
    FigureOutcome outcome;
    OpenedFile opened = OpenedFile::open(request.input, ListText::Pipes::Read, request.import);
    outcome.notices = opened.notices;
    // Catalogues and converted files continue as they are; a list must also pass `takeList`.
    switch (opened.status) {
    case OpenedFile::Status::Failed:
        outcome.error = opened.error;
        return outcome;
    case OpenedFile::Status::Catalogue:
    case OpenedFile::Status::Converted:
        break;
    case OpenedFile::Status::List: {
        // As --render and --convert: a list whose records are out of step is not drawn.
        if (const QString fault = opened.takeList(); !fault.isEmpty()) {
            outcome.error = fault;
            return outcome;
        }
        break;
    }
    }
    const Conversion& conversion = opened.conversion;
    if (conversion.status == Conversion::Status::Failed ||
        conversion.status == Conversion::Status::Cancelled) {
        outcome.error = conversion.error;
        return outcome;
    }
    // The conversion notice is split into lines, with empty lines dropped.
    outcome.notices += conversion.notice.split(u'\n', Qt::SkipEmptyParts);
    qint64 unreadable = 0;
    const std::vector<FigureEvent> events = FigureEvents::fromList(conversion.list, unreadable);
    if (unreadable > 0)
        outcome.notices << tr("%n record(s) without a latitude and longitude that read as numbers left out.",
                              "", int(std::min<qint64>(unreadable, INT_MAX)));
    if (events.empty()) {
        // Status 3 marks "nothing passed", which is kept apart from a failure.
        outcome.status = 3;
        outcome.error = tr("no events: none passes the filters, so no figure was written.");
        return outcome;
    }

    FigureStyle style = request.style;
    style.zone = request.import.zone;
    // A section skips map framing; the notices gathered so far move into runSection.
    if (request.section) return runSection(request, events, style, std::move(outcome));
    const QMargins margins =
        FigureDecorations::margins(style, request.view, request.size, request.dotsPerInch);
    std::optional<FigureFrame> frame;
    // A base map takes precedence over a box, and a box over the events' own extent.
    if (request.map) {
        frame = FigureFrame::forMap(*request.map, request.size, request.view, margins);
    } else if (request.box) {
        frame = FigureFrame::forBox(*request.box, request.size, request.view, margins);
    } else {
        std::vector<FigureFrame::Place> places;
        places.reserve(events.size());
        for (const FigureEvent& e : events)
            places.push_back({e.lat, e.lon});
        // Framed from the events' places and their deepest depth.
        frame = FigureFrame::forPlaces(places, FigureEvents::deepestKm(events), request.size, request.view,
                                       margins);
    }
    if (!frame) {
        outcome.error =
            tr("The figure cannot be framed: a side would be past %1 pixels (or the figure past %2 "
               "million pixels), or the region is not a box of latitudes and longitudes.")
                .arg(kLargestFigureSide)
                .arg(kLargestFigureArea / 1000000);
        return outcome;
    }
    FigureFile::Result saved;
    // The frames' result is packed into a `FigureFile::Result`, so the notices below serve both
    // ways of writing.
    if (request.frames != FigureRequest::Frames::None) {
        FigureFrames::Result written = FigureFrames::write(
            FramePattern::parse(request.output), request.frames == FigureRequest::Frames::BuildUp, *frame,
            events, style, request.dotsPerInch, request.delayMs);
        outcome.notices += written.notices;
        saved = {written.ok, written.error, written.counts};
    } else {
        saved = FigureFile::save(request.output, *frame, events, style, request.dotsPerInch);
    }
    // These notices are added even when writing failed.
    if (saved.counts.outside > 0)
        outcome.notices << tr(
            "%n event(s) lie off the figure: only their marks that reach into it are drawn.", "",
            int(std::min<qint64>(saved.counts.outside, INT_MAX)));
    if (saved.counts.labelsLeftOut > 0)
        outcome.notices << tr("%n label(s) left out: each would have overprinted another label or a "
                              "labelled symbol, or reached past the map.",
                              "", int(std::min<qint64>(saved.counts.labelsLeftOut, INT_MAX)));
    if (!saved.ok) {
        outcome.error = saved.error;
        return outcome;
    }
    outcome.status = 0;
    return outcome;
}

FigureOutcome FigureJob::runSection(const FigureRequest& request, std::span<const FigureEvent> events,
                                    const FigureStyle& style, FigureOutcome outcome) {
    const std::optional<SectionGeometry> geometry = SectionGeometry::of(*request.section);
    if (!geometry) {
        outcome.error = SectionGeometry::fault(*request.section);
        return outcome;
    }
    // `SectionFrame::make` receives the events and the legend setting along with the geometry.
    const std::optional<SectionFrame> frame =
        SectionFrame::make(*geometry, events, request.size, request.dotsPerInch, style.legend);
    if (!frame) {
        outcome.error =
            tr("The section cannot be drawn at this size: its plot would be under a pixel high or "
               "wide, or the figure past %1 pixels a side or %2 million pixels; change --size or "
               "--exaggeration.")
                .arg(kLargestFigureSide)
                .arg(kLargestFigureArea / 1000000);
        return outcome;
    }
    FigureSection::Counts counts;
    // `counts` is filled only when `save` calls the painting callback. If `save` fails before
    // that, the notices below see zero counts.
    const FigureFile::Result saved =
        FigureFile::save(request.output, frame->size(), request.dotsPerInch, [&](QPainter& painter) {
            counts = FigureSection::paint(painter, *frame, events, style, request.dotsPerInch);
            return counts.figure;
        });
    if (counts.figure.outside > 0)
        outcome.notices << tr("%n event(s) lie outside the section's band and are not drawn.", "",
                              int(std::min<qint64>(counts.figure.outside, INT_MAX)));
    if (counts.noDepth > 0)
        outcome.notices << tr("%n event(s) in the section's band have no depth and are not drawn.", "",
                              int(std::min<qint64>(counts.noDepth, INT_MAX)));
    if (counts.figure.labelsLeftOut > 0)
        outcome.notices << tr("%n label(s) left out: each would have overprinted another label or a "
                              "labelled symbol, or reached past the section's plot.",
                              "", int(std::min<qint64>(counts.figure.labelsLeftOut, INT_MAX)));
    if (!saved.ok) {
        outcome.error = saved.error;
        return outcome;
    }
    // A section lies on no latitudes and longitudes: it has no world file, and one left beside
    // it by an earlier map would place it wrongly.
    if (FigureFile::kindOf(request.output) == FigureFile::Kind::Png &&
        QFileInfo::exists(FigureFile::worldFilePath(request.output)))
        outcome.notices << tr("The world file \"%1\" beside the section is an earlier figure's: a section "
                              "has none.")
                               .arg(FigureFile::worldFilePath(request.output));
    outcome.status = 0;
    return outcome;
}
