#include "figure/FigureJob.h"

#include "catalogue/OpenedFile.h"
#include "figure/FigureDecorations.h"
#include "figure/FigureEvents.h"
#include "figure/FigureFile.h"
#include "list/ListLoader.h"
#include "list/Normalise.h"

FigureOutcome FigureJob::run(const FigureRequest& request) {
    FigureOutcome outcome;
    OpenedFile opened = OpenedFile::open(request.input, ListText::Pipes::Read, request.import);
    outcome.notices = opened.notices;
    switch (opened.status) {
    case OpenedFile::Status::Failed:
        outcome.error = opened.error;
        return outcome;
    case OpenedFile::Status::Catalogue:
    case OpenedFile::Status::Converted:
        break;
    case OpenedFile::Status::List: {
        // As --render and --convert: a list whose records are out of step is not drawn.
        const ListShape shape =
            opened.format == Catalogue::Format::ListNn ? ListShape::OnePerLine : ListShape::SideBySide;
        if (const QString fault = listFault(asPasted(opened.text), shape); !fault.isEmpty()) {
            outcome.error = fault;
            return outcome;
        }
        opened.conversion = Conversion::ownList(opened.text, opened.format);
        break;
    }
    }
    const Conversion& conversion = opened.conversion;
    if (conversion.status == Conversion::Status::Failed ||
        conversion.status == Conversion::Status::Cancelled) {
        outcome.error = conversion.error;
        return outcome;
    }
    outcome.notices += conversion.notice.split(u'\n', Qt::SkipEmptyParts);
    qint64 unreadable = 0;
    const std::vector<FigureEvent> events = FigureEvents::fromList(conversion.list, unreadable);
    if (unreadable > 0)
        outcome.notices << tr("%n record(s) without a latitude and longitude that read as numbers left out.",
                              "", int(std::min<qint64>(unreadable, INT_MAX)));
    if (events.empty()) {
        outcome.status = 3;
        outcome.error = tr("no events: none passes the filters, so no figure was written.");
        return outcome;
    }

    FigureStyle style = request.style;
    style.zone = request.import.zone;
    const QMargins margins =
        FigureDecorations::margins(style, request.view, request.size, request.dotsPerInch);
    std::optional<FigureFrame> frame;
    if (request.map) {
        frame = FigureFrame::forMap(*request.map, request.size, request.view, margins);
    } else if (request.box) {
        frame = FigureFrame::forBox(*request.box, request.size, request.view, margins);
    } else {
        std::vector<FigureFrame::Place> places;
        places.reserve(events.size());
        for (const FigureEvent& e : events)
            places.push_back({e.lat, e.lon});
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
    const FigureFile::Result saved =
        FigureFile::save(request.output, *frame, events, style, request.dotsPerInch);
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
