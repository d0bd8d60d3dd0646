#pragma once

#include "figure/FigureFrame.h"
#include "figure/FigurePainter.h"
#include "figure/FigureStyle.h"
#include "picture/FramePattern.h"

#include <QCoreApplication>
#include <QImage>
#include <QStringList>

#include <span>
#include <vector>

// `--frames` with `--figure`: the figure as a sequence of pictures, one event a frame (each) or
// the events building up in time order (build-up), written by FrameWriter as numbered PNG or GIF
// files or one animated GIF. The map is drawn once and copied into every frame; a build-up draws
// only each frame's new events over the last, so time and memory do not grow with the frames.
//
// A figure has no record cap, but a sequence stops at kMostFrames: more events than that are
// shown in groups, in time order, each frame the next group (a notice says so). The frames have
// no world file: they are for watching, and a single PNG of the same figure has one.
class FigureFrames {
    Q_DECLARE_TR_FUNCTIONS(FigureFrames)

  public:
    // As many frames as --render ever writes: the viewer's 1000 records.
    static constexpr int kMostFrames = 1000;

    struct Result {
        bool ok = false;
        QString error; // one sentence naming the file and the reason
        QStringList notices;
        FigureCounts counts; // over every event, as one figure of them all would count them
        int frames = 0;      // written
    };

    // Why `pattern` cannot name a figure's frames (frames are pictures: a numbered .png or .gif,
    // or one .gif), in one sentence; empty when it can.
    static QString refusal(const FramePattern& pattern);

    // The events in the order they show: by time, those of no known time after the rest, each in
    // its first place among equals.
    static std::vector<FigureEvent> inTimeOrder(std::span<const FigureEvent> events);
    // Where each frame's events start among `count` events in time order, and one past the last
    // frame's: `count` frames of one event, or kMostFrames of about equal groups.
    static std::vector<size_t> groupStarts(size_t count);

    // Draws and writes the frames. `delayMs` is the time each frame of an animation shows. On a
    // failure nothing of this run is left but the frames written before it (as FrameWriter keeps
    // them), and no temporary file.
    static Result write(const FramePattern& pattern, bool buildUp, const FigureFrame& frame,
                        std::span<const FigureEvent> events, const FigureStyle& style, double dotsPerInch,
                        int delayMs);

    // The mark of a build-up frame's newest event, on top of every other: a ring round its symbol
    // at its epicentre (and, in the oblique view, at its hypocentre).
    static void paintNewest(QPainter& painter, const FigureFrame& frame, const FigureEvent& event,
                            double dotsPerInch);
    // The frame's time in the top-left corner of the map, on the style's zone clock.
    static void paintTime(QPainter& painter, const FigureFrame& frame, double time, Zone zone,
                          double dotsPerInch);
    // The time as written on a frame: "2024-01-01 16:10:09 JST".
    static QString timeText(double time, Zone zone);
};
