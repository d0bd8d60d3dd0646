#include "picture/FrameWriter.h"

#include "core/UserFile.h"
#include "picture/BandedPng.h"
#include "picture/GifCodec.h"
#include "picture/PictureFile.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Frames waiting for the second thread, counting the one it is encoding. Two keep it busy
// while the first thread draws; more would only hold memory.
constexpr std::size_t kWaiting = 2;

// New files held beside their names before they take them together: enough for most runs to
// wait for the disk once, few enough to stay clear of the limit of open descriptors (two for
// each: the file and its folder) and to keep the room the old and the new frames take together
// small.
constexpr qsizetype kBatchFiles = 128;
constexpr qsizetype kBatchBytes = 64 << 20;

} // namespace

struct FrameWriter::Worker {
    struct Frame {
        int number = 0;
        QImage picture; // in palette form, or 32-bit when it holds more than 256 colours
    };

    const FramePattern& pattern;
    const QString format;
    std::unique_ptr<GifCodec::Animation> animation;
    BandedPng png; // the bands of the last PNG frame, compressed
    UserFile::Batch batch;
    qsizetype batchBytes = 0;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Frame> waiting; // the front one is being written
    bool closing = false;
    bool failed = false; // a frame could not be written: the rest are dropped
    QString error;
    std::thread thread;

    Worker(const FramePattern& pattern, QSize size, const QList<QRgb>& palette, int delay)
        : pattern(pattern), format(PictureFile::formatOf(pattern.fileName(1))) {
        if (pattern.kind() == FramePattern::Kind::Animation)
            animation = std::make_unique<GifCodec::Animation>(size, palette, delay);
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            const std::lock_guard lock(mutex);
            closing = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }

    QString notSaved(const QString& path, const QString& why) const {
        return PictureFile::tr("The picture \"%1\" could not be saved: %2").arg(path, why);
    }

    // Writes one frame; on a failure the reason, else an empty string.
    QString write(const Frame& frame) {
        if (animation) {
            if (!animation->add(frame.picture)) return notSaved(pattern.fileName(), animation->error());
            return {};
        }
        const QString path = pattern.fileName(frame.number);
        QString why;
        const bool banded =
            format == QLatin1String("png") && frame.picture.format() == QImage::Format_Indexed8;
        const QByteArray bytes =
            banded ? png.encode(frame.picture) : PictureFile::encode(frame.picture, format, why);
        if (bytes.isEmpty()) return notSaved(path, banded ? PictureFile::tr("out of memory") : why);
        if (const FileWrite written = batch.add(path, bytes); !written.ok())
            return notSaved(path, written.reason);
        batchBytes += bytes.size();
        if (batch.size() >= kBatchFiles || batchBytes >= kBatchBytes) return commit();
        return {};
    }

    // The numbered frames written so far take their names.
    QString commit() {
        batchBytes = 0;
        QString path;
        if (const FileWrite written = batch.commit(&path); !written.ok())
            return notSaved(path, written.reason);
        return {};
    }

    void run() {
        for (;;) {
            Frame frame;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !waiting.empty() || closing; });
                if (waiting.empty()) return;
                frame = waiting.front();
            }
            const QString why = write(frame);
            frame = {};
            {
                const std::lock_guard lock(mutex);
                waiting.pop_front();
                if (!why.isEmpty()) {
                    failed = true;
                    error = why;
                    waiting.clear();
                }
            }
            changed.notify_all();
            if (!why.isEmpty()) return;
        }
    }
};

FrameWriter::FrameWriter(const FramePattern& pattern, QSize size, const QList<QRgb>& palette, int delay)
    : pattern_(pattern), indexer_(pattern.kind() == FramePattern::Kind::Animation ? palette : QList<QRgb>{}),
      worker_(std::make_unique<Worker>(pattern_, size, palette, delay)) {}

FrameWriter::~FrameWriter() = default;

bool FrameWriter::add(const QImage& frame) {
    Worker& w = *worker_;
    {
        const std::lock_guard lock(w.mutex);
        if (w.failed || w.closing) return false;
    }
    QImage picture = indexer_.index(frame);
    // More than 256 colours: written as today's single pictures are, from all its pixels.
    if (picture.isNull()) picture = frame;
    {
        std::unique_lock lock(w.mutex);
        w.changed.wait(lock, [&] { return w.waiting.size() < kWaiting || w.failed; });
        if (w.failed) return false;
        w.waiting.push_back({++added_, std::move(picture)});
    }
    w.changed.notify_all();
    return true;
}

bool FrameWriter::finish() {
    Worker& w = *worker_;
    {
        std::unique_lock lock(w.mutex);
        w.closing = true;
        w.changed.notify_all();
        w.changed.wait(lock, [&] { return w.waiting.empty(); });
    }
    if (w.thread.joinable()) w.thread.join();
    // After a failure too: the frames before it are written, as they would be one by one.
    const QString committed = w.animation ? QString() : w.commit();
    if (w.failed) return false;
    if (!committed.isEmpty()) {
        w.failed = true;
        w.error = committed;
        return false;
    }
    if (w.animation) {
        const QByteArray bytes = w.animation->finish();
        QString why = w.animation->error();
        if (!bytes.isEmpty()) {
            const FileWrite written = UserFile::replace(pattern_.fileName(), bytes);
            if (written.ok()) return true;
            why = written.reason;
        }
        w.failed = true;
        w.error = w.notSaved(pattern_.fileName(), why);
        return false;
    }
    return true;
}

QString FrameWriter::error() const {
    const std::lock_guard lock(worker_->mutex);
    return worker_->error;
}
