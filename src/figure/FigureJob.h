#pragma once

#include "catalogue/Conversion.h"
#include "figure/FigureFrame.h"
#include "figure/FigurePainter.h"
#include "figure/FigureStyle.h"

#include <QCoreApplication>
#include <QSize>
#include <QStringList>

#include <optional>
#include <span>

// `eqmap --figure INPUT -o OUTPUT`: a figure of a catalogue or list, every event that passes.
struct FigureRequest {
    QString input;        // "-" for standard input
    QString output;       // .pdf, .svg or .png
    ImportOptions import; // its filter holds no region: a figure's region frames, it does not filter
    FigureView view = FigureView::Oblique;
    std::optional<int> map;       // frame base map N
    std::optional<LatLonBox> box; // or this box; neither: the events' extent
    QSize size{800, 0};           // pixels; a height of 0 takes the region's shape
    double dotsPerInch = 96;
    FigureStyle style; // its zone is the import's
    // A cross-section along this line in place of a map (--view section): no map or box then.
    std::optional<SectionLine> section;
    // One picture for each event (Each) or for the events building up in time order (BuildUp),
    // `output` being a FramePattern of PNG or GIF pictures (FigureFrames).
    enum class Frames { None, Each, BuildUp };
    Frames frames = Frames::None;
    int delayMs = 200; // between the frames of an animated GIF
};

struct FigureOutcome {
    int status = 1;      // 0 written, 1 failed, 3 no event passes (nothing written)
    QString error;       // one line, when not written
    QStringList notices; // what the import had to tell, and the events off the figure
};

class FigureJob {
    Q_DECLARE_TR_FUNCTIONS(FigureJob)

  public:
    // Reads the input (a catalogue, converted with the request's options, or the viewer's own
    // list), frames and writes the figure. Nothing is written when it fails.
    static FigureOutcome run(const FigureRequest& request);

  private:
    // The section of the request's line, once the events are read.
    static FigureOutcome runSection(const FigureRequest& request, std::span<const FigureEvent> events,
                                    const FigureStyle& style, FigureOutcome outcome);
};
