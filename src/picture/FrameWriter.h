#pragma once

#include "picture/FrameIndexer.h"
#include "picture/FramePattern.h"

#include <QImage>
#include <QString>

#include <memory>

// A sequence of pictures of one size, written as a FramePattern names them: numbered files, or
// one animated GIF. Each frame is put in palette form as it is given (only what changed since
// the one before), then encoded and written on a second thread while the caller draws the
// next; at most two frames wait there, so memory does not grow with their number. A numbered
// file is written beside its name and takes it whole; files that replace others reach the disk
// by one flush for the run, not one each (UserFile::Batch).
class FrameWriter {
  public:
    // `palette` is an animation's global colour table (1 to 256 colours; a frame with others gets
    // a table of its own), `delay` the time each of its frames shows, in hundredths of a second.
    // Both are for an animation only.
    FrameWriter(const FramePattern& pattern, QSize size, const QList<QRgb>& palette = {}, int delay = 0);
    // Waits for the frames given; those finish() did not name are removed.
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Hands over the next frame (numbered from 1). False once a frame could not be written: the
    // caller stops, and finish() says why.
    bool add(const QImage& frame);
    // Waits for every frame and gives each its name (the animation its file). False, with
    // error() set, when a frame could not be written: the frames before it have their names,
    // none after it was written.
    bool finish();
    // One sentence naming the file and the reason, once add() or finish() failed.
    QString error() const;

  private:
    struct Worker;
    FramePattern pattern_;
    FrameIndexer indexer_;
    int added_ = 0;
    std::unique_ptr<Worker> worker_;
};
