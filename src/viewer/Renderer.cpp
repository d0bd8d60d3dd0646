#include "viewer/Renderer.h"

#include "catalogue/OpenedFile.h"
#include "core/ListText.h"
#include "list/Normalise.h"
#include "maps/BaseMaps.h"
#include "picture/FramePattern.h"
#include "picture/FrameWriter.h"
#include "picture/GifCodec.h"
#include "picture/PictureFile.h"
#include "viewer/PlotRecord.h"
#include "viewer/ViewerActions.h"

#include <QFileInfo>

namespace {

RenderOutcome failed(QString error) {
    RenderOutcome outcome;
    outcome.error = std::move(error).replace(u'\n', u' ');
    return outcome;
}

// The colours of an animation's global table: the map's own, then the plot's.
QList<QRgb> animationColours(const QImage& map) {
    QList<QRgb> colours = GifCodec::toExactPalette(map).colorTable();
    for (const quint32 bgr : {kEpicentreColour, kHypocentreColour, kFooterColour, quint32(0)}) {
        const QRgb plot = fromBgr(bgr).rgb();
        if (!colours.contains(plot) && colours.size() < 256) colours.append(plot);
    }
    return colours;
}

// Says how many of the records `first` to `last` have their epicentre off map `map`: outside
// its picture where the plot puts them, or at no place it can read. Nothing when all are on it.
QStringList offMap(const RecordTable& records, int first, int last, int map) {
    const ObliqueProjection& view = baseMap(map).view;
    int off = 0;
    for (int row = first; row <= last; ++row) {
        try {
            const QPointF at =
                view.forward(GeoPoint{records.at(row, 7).toNumber(), records.at(row, 8).toNumber()});
            if (at.x() >= 0 && at.x() <= kSurfaceSize.width() && at.y() >= 0 &&
                at.y() <= kSurfaceSize.height())
                continue;
        } catch (const StepError&) {
        }
        ++off;
    }
    if (off == 0) return {};
    return {Renderer::tr("Off map %1: %2 of the %n record(s) drawn. The picture was written all the same.",
                         nullptr, last - first + 1)
                .arg(map)
                .arg(off)};
}

} // namespace

RenderOutcome Renderer::render(const RenderRequest& request, const QString& scratchFolder) {
    const FramePattern frames = FramePattern::parse(request.output);
    if (request.frames != RenderRequest::Frames::None) {
        if (frames.kind() == FramePattern::Kind::Invalid) return failed(frames.error());
    } else if (PictureFile::formatOf(request.output).isEmpty()) {
        return failed(PictureFile::unknownFormat(request.output));
    }

    // A catalogue is converted first, exactly as --convert converts it; a list in the viewer's
    // own shapes is taken as it is.
    OpenedFile opened = OpenedFile::open(request.list, ListText::Pipes::Read, request.import);
    if (opened.status == OpenedFile::Status::Failed) return failed(opened.error);
    RenderOutcome outcome;
    outcome.notices = opened.notices;
    QString text;
    ListShape shape = request.shape;
    if (opened.status == OpenedFile::Status::Converted) {
        outcome.notices += opened.conversion.notice.split(u'\n', Qt::SkipEmptyParts);
        text = QString::fromUtf8(opened.conversion.list);
        shape = ListShape::SideBySide;
    } else {
        text = std::move(opened.text);
    }
    // The paste box hands the loads every line break it shows as CR LF, whatever it was in the file.
    const QString paste = asPasted(text);

    ListLoad load = loadList(paste, shape, scratchFolder + QLatin1String(kScratchFileName));
    if (load.status == ListLoad::Status::NothingToLoad)
        return failed(tr("Nothing to load: the list \"%1\" holds no record.").arg(request.list));
    if (load.status == ListLoad::Status::Failed) return failed(load.failure.message());

    // A picture of records out of step would show their fields in the wrong places, and one of a
    // field cut short would show what the list does not say: a script that trusts the status gets
    // neither, and the reason.
    if (const QString outOfStep = load.notices.outOfStep(); !outOfStep.isEmpty()) return failed(outOfStep);
    if (const QString cut = load.notices.cutFields(); !cut.isEmpty()) return failed(cut);
    if (const QString notice = load.notices.message(); !notice.isEmpty())
        outcome.notices += notice.split(QLatin1String("\n\n"));
    const int records = load.fill.recordCount;
    if (!request.all && (request.record < 1 || request.record > records))
        return failed(
            tr("The list holds records 1 to %1: there is no record %2.").arg(records).arg(request.record));

    // As in the window: the load, the map's choice (which plots record 1), then "↓" down to the
    // record, or "ALL" over every record.
    ViewerState state;
    ViewerActions::takeLoad(state, std::move(load.fill));
    PictureBox surface;
    surface.Scale({0, qreal(kSurfaceSize.height())}, {qreal(kSurfaceSize.width()), 0});
    const QImage mapPicture = baseMap(request.map).picture();
    ViewerActions::chooseMap(state, surface, mapPicture, request.map, false, request.exaggerateDepth);
    if (request.frames != RenderRequest::Frames::None) {
        // The first frame is record 1 as the map's choice plotted it; each next one plots the
        // next record, over the last frame for the build-up.
        const bool stay = request.frames == RenderRequest::Frames::BuildUp;
        // Each frame is encoded and written on the second core while the next is drawn.
        FrameWriter writer(frames, kSurfaceSize,
                           frames.kind() == FramePattern::Kind::Animation ? animationColours(mapPicture)
                                                                          : QList<QRgb>{},
                           (request.delayMs + 5) / 10);
        bool written = true;
        for (int record = 1; record <= records && written; ++record) {
            if (record > 1) {
                state.CurrentRecord = Cell(double(record));
                PlotRecord(state, stay, request.exaggerateDepth, surface);
            }
            written = writer.add(surface.Image());
        }
        if (!writer.finish()) return failed(writer.error());
        outcome.notices += offMap(state.Records, 1, records, request.map);
        // Frames of an earlier, longer run are not this run's, and would play on after its last
        // one; they may be the user's still, so they are named, not removed.
        if (const int left = frames.countAbove(records); left > 0)
            outcome.notices << tr("%n file(s) numbered above %1 are left from an earlier run in \"%2\": "
                                  "they are not frames of this one.",
                                  nullptr, left)
                                   .arg(records)
                                   .arg(QFileInfo(frames.fileName(records)).path());
        outcome.ok = true;
        return outcome;
    }
    if (request.all) {
        ViewerActions::plotAll(state, surface, request.exaggerateDepth);
    } else if (request.record > 1) {
        // Each "↓" clears the picture ("STAY" is not ticked) before it plots, so only the last
        // one shows: the cursor goes straight to the record.
        state.CurrentRecord = Cell(double(request.record));
        PlotRecord(state, false, request.exaggerateDepth, surface);
    }

    QString error;
    if (!PictureFile::save(surface.Image(), request.output, error)) return failed(error);
    if (request.all)
        outcome.notices += offMap(state.Records, 1, records, request.map);
    else
        outcome.notices += offMap(state.Records, request.record, request.record, request.map);
    outcome.ok = true;
    return outcome;
}
