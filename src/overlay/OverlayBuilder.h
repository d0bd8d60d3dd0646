#pragma once

// Fills a UserOverlay: features with their style and label, their shapes and rings, the tally of
// what could not be read, and the notices, each said once. Private to the overlay's readers.
#include "overlay/OverlayText.h"
#include "overlay/UserOverlay.h"

#include <QSet>

namespace OverlayDetail {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(UserOverlay)
};

class Builder {
  public:
    explicit Builder(UserOverlay& overlay) : o(overlay) {}
    UserOverlay& o;
    OverlayText::Tally tally;

    // A feature about to get its shapes; its label is UTF-16 text of at most kLongestLabel
    // characters (the reader checks). Returns its index.
    quint32 beginFeature(const OverlayStyle& style, QStringView label, qint64 source);
    // A ring of the positions added since `first` (an index in o.points).
    void ring(qint64 first) { o.rings.push_back({first, qint64(o.points.size()) - first}); }
    // A shape of the rings added since `firstRing`.
    void shape(UserOverlay::Shape::Kind kind, quint32 feature, qint64 firstRing) {
        o.shapes.push_back({kind, feature, firstRing, qint32(qint64(o.rings.size()) - firstRing)});
    }
    // Everything added after these counts is taken back (a feature that turned out unreadable).
    struct Mark {
        size_t points, rings, shapes, features;
        qsizetype labels;
    };
    Mark mark() const {
        return {o.points.size(), o.rings.size(), o.shapes.size(), o.features.size(), o.labels.size()};
    }
    void rollBack(const Mark& m);

    void skip(qint64 number) { tally.skip(number, UserOverlay::kFirstSkippedKept); }
    // A notice, added the first time its text comes.
    void notice(const QString& text);
    // The counts and the status, once the reader is done; `nothing` is the message when nothing
    // could be read.
    void finish(const QString& nothing);

  private:
    QSet<QString> said_;
};

void readGeoJson(QByteArrayView bytes, Builder& b);
void readGmtSegments(QByteArrayView bytes, Builder& b);
void readPointTable(QByteArrayView bytes, Builder& b);

} // namespace OverlayDetail
