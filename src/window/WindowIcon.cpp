#include "window/WindowIcon.h"

#include <EqmapIconSizes.h>

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <map>

namespace {

class LazyIconEngine : public QIconEngine {
  public:
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int drawn = drawnSizeFor(size);
        return drawn > side(size) ? size.boundedTo(QSize(drawn, drawn)) : QSize(drawn, drawn);
    }

    // The drawn size nearest above the size asked for, scaled down to it; at most the largest
    // drawn size, as a QIcon's pixmap may be smaller than asked for but never larger.
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int drawn = drawnSizeFor(size);
        QPixmap& pixmap = read_[drawn];
        if (pixmap.isNull())
            pixmap = QPixmap::fromImage(QImage(QStringLiteral(":/icons/eqmap-%1.png").arg(drawn), "PNG"));
        if (pixmap.isNull() || drawn <= side(size)) return pixmap;
        return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int drawn : kEqmapIconSizes)
            sizes << QSize(drawn, drawn);
        return sizes;
    }

    QIconEngine* clone() const override { return new LazyIconEngine(*this); }
    QString key() const override { return QStringLiteral("eqmap"); }

  private:
    static int side(const QSize& size) { return std::max(size.width(), size.height()); }

    // The smallest drawn size at least as large as asked for, else the largest.
    static int drawnSizeFor(const QSize& size) {
        int above = 0, largest = 0;
        for (int drawn : kEqmapIconSizes) {
            largest = std::max(largest, drawn);
            if (drawn >= side(size) && (above == 0 || drawn < above)) above = drawn;
        }
        return above ? above : largest;
    }

    std::map<int, QPixmap> read_; // by drawn size, read when first asked for
};

} // namespace

QIcon eqmapIcon() {
    return QIcon(new LazyIconEngine);
}
