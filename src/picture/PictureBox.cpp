#include "picture/PictureBox.h"

#include "core/Memory.h"

#include <QFontMetricsF>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Beyond this many pixels from the picture nothing drawn can show, and the painter's fixed-point
// rasteriser must not see such values.
constexpr double kFarAway = 1e7;

bool isNear(QPointF p) {
    return std::fabs(p.x()) < kFarAway && std::fabs(p.y()) < kFarAway;
}

// Liang-Barsky: cuts the segment a-b to the rectangle; false when nothing of it is inside, and
// for an end point that is not finite or a segment too long to measure (NaN would pass every
// test below and come out as the end points).
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(dx) && std::isfinite(dy)))
        return false;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

QPoint pixel(QPointF p) {
    return {int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5))};
}

// The scripts whose text a covered line may hold, each with a character of modest ink that sets
// the script of a neighbour of no script of its own (digits, punctuation, spaces). Index 0 is
// such a neighbour's own script: text of no script at all.
constexpr std::array<std::pair<QChar::Script, char16_t>, 8> kCoverScripts{{
    {QChar::Script_Common, 0},
    {QChar::Script_Latin, u'x'},
    {QChar::Script_Greek, u'\u03B1'},    // alpha
    {QChar::Script_Cyrillic, u'\u0445'}, // ha
    {QChar::Script_Han, u'\u4E00'},      // one
    {QChar::Script_Hiragana, u'\u3044'}, // i
    {QChar::Script_Katakana, u'\u30ED'}, // ro
    {QChar::Script_Hangul, u'\uAC00'},   // ga
}};

int coverScript(QChar::Script script) {
    for (std::size_t i = 1; i < kCoverScripts.size(); ++i)
        if (kCoverScripts[i].first == script) return int(i);
    return -1;
}

// Whether `sample`, printed with its top-left corner `within` a pixel, puts ink only on the rows
// `top` to `bottom` and the columns from `left` on, counted from that pixel. Printed on white
// and on black, so that a glyph of any colour shows on one of them.
bool inkKeepsTo(const QString& sample, const QFont& font, qreal ascent, QPointF within, int top, int bottom,
                int left) {
    constexpr int kPad = 24;
    const QSize size(4 * kPad + 2 * font.pixelSize() * int(sample.size()), 4 * kPad);
    for (const QRgb background : {qRgb(255, 255, 255), qRgb(0, 0, 0)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(background);
        {
            QPainter p(&image);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QPointF(kPad + within.x(), kPad + within.y() + ascent), sample);
        }
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (row[x] == background) continue;
                // Ink on the sample's border may run on beyond it.
                if (y == 0 || x == 0 || y == size.height() - 1 || x == size.width() - 1) return false;
                if (y - kPad < top || y - kPad > bottom || x - kPad < left) return false;
            }
        }
    }
    return true;
}

// The 32-bit form of a palette picture written into `into`, an image of its size, as
// QImage::convertToFormat makes it: every colour opaque, an index past the colour table black.
void paletteToRgb32(const QImage& from, QImage& into) {
    std::array<QRgb, 256> table;
    table.fill(0xff000000u);
    const QList<QRgb> colours = from.colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(colours.size(), 256); ++i)
        table[size_t(i)] = colours[i] | 0xff000000u;
    // Sizes and lines read once: QImage's accessors are not inline, and a call for every pixel
    // would cost more than the conversion itself.
    const int width = from.width(), height = from.height();
    const qsizetype fromLine = from.bytesPerLine(), intoLine = into.bytesPerLine();
    const uchar* index = from.constBits();
    uchar* pixels = into.bits();
    for (int y = 0; y < height; ++y, index += fromLine, pixels += intoLine) {
        auto* pixel = reinterpret_cast<QRgb*>(pixels);
        for (int x = 0; x < width; ++x)
            pixel[x] = table[index[x]];
    }
}

} // namespace

// Which characters leave no ink outside the rows and columns a box and a tail cover, printed on
// a line whose top-left corner lies `within` a pixel: one verdict per UTF-16 code unit and
// script around it, made when first asked for.
struct PictureBox::CoverCheck {
    QPointF within;
    int top = 0, bottom = 0, left = 0; // from the line's top-left pixel
    // Bit i of judged: the verdict for the script kCoverScripts[i] around the character is made;
    // bit i of covered: that verdict is "covered". script: the character's index in
    // kCoverScripts, 0 for no script of its own, -1 for a script not there.
    static constexpr qint8 kScriptUnknown = -2;
    struct Verdicts {
        quint8 judged = 0, covered = 0;
        qint8 script = kScriptUnknown;
    };
    std::vector<Verdicts> verdicts = std::vector<Verdicts>(0x10000);
};

// The white picture a surface starts with is made only when it is needed: a window sets its
// own picture before anything is drawn.
PictureBox::PictureBox(QSize size) : size_(size) {}

PictureBox::~PictureBox() = default;

void PictureBox::Scale(QPointF topLeft, QPointF bottomRight) {
    userTopLeft_ = topLeft;
    unitsPerPixel_ = {(bottomRight.x() - topLeft.x()) / size_.width(),
                      (bottomRight.y() - topLeft.y()) / size_.height()};
}

void PictureBox::setPicture(const QImage& picture) {
    background_ = picture.size() == size_ ? picture : picture.scaled(size_);
    background32_ = QImage();
    drawnOnBackground_ = false;
    Cls();
}

QImage& PictureBox::kept() {
    if (kept_.isNull()) {
        if (background_.isNull()) {
            background_ = QImage(size_, QImage::Format_RGB32);
            background_.fill(Qt::white);
        } else if (background_.format() == QImage::Format_Indexed8) {
            // The kept image of a palette background holds its pixels alone, so painting on it
            // copies nothing. The first one a surface makes asks the system for its pages at once;
            // later ones get the memory the last one freed back from the allocator.
            // The first drawing on a background converts it straight into the kept image (a
            // picture drawn once, as a render's, converts nothing else); the next ones copy its
            // 32-bit form, made then, which is quicker than converting every time.
            kept_ = madeKept_ ? QImage(size_, QImage::Format_RGB32)
                              : prefaultedImage(size_, QImage::Format_RGB32);
            madeKept_ = true;
            if (!drawnOnBackground_) {
                drawnOnBackground_ = true;
                paletteToRgb32(background_, kept_);
            } else {
                if (background32_.isNull()) {
                    background32_ = prefaultedImage(size_, QImage::Format_RGB32);
                    paletteToRgb32(background_, background32_);
                }
                std::memcpy(kept_.bits(), background32_.constBits(), size_t(kept_.sizeInBytes()));
            }
            return kept_;
        } else if (background_.format() != QImage::Format_RGB32) {
            kept_ = background_.convertToFormat(QImage::Format_RGB32);
            return kept_;
        }
        kept_ = background_;
    }
    return kept_;
}

const QImage& PictureBox::Image() {
    endPainting();
    return kept();
}

void PictureBox::show(QPainter& painter, QPoint at, const QRect& exposed) {
    endPainting();
    if (!kept_.isNull() || background_.isNull() || background_.format() == QImage::Format_RGB32) {
        painter.drawImage(at, kept());
        return;
    }
    // Sixteen lines at a time, each band converted into a small buffer that the allocator
    // hands out again for the next band.
    constexpr int kBand = 16;
    const QRect rows = exposed.translated(-at).intersected(background_.rect());
    for (int y = rows.top() - rows.top() % kBand; y <= rows.bottom(); y += kBand) {
        const int height = std::min(kBand, background_.height() - y);
        QImage band(background_.constScanLine(y), background_.width(), height, background_.bytesPerLine(),
                    background_.format());
        band.setColorTable(background_.colorTable());
        painter.drawImage(at + QPoint(0, y), band.convertToFormat(QImage::Format_RGB32));
    }
}

void PictureBox::Cls() {
    endPainting();
    kept_ = QImage(); // the background again, made when next needed
    tailKept_ = false;
    notify();
}

QPainter& PictureBox::painter() {
    if (!painter_) {
        // Outlines without antialiasing and never filled: set once, as nothing else draws here.
        painter_ = std::make_unique<QPainter>(&kept());
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setBrush(Qt::NoBrush);
        painterHasFont_ = false;
        penKey_ = kNoPen;
    }
    return *painter_;
}

void PictureBox::usePen(quint32 key) {
    // Set only when it changes: ALL draws thousands of lines, mostly two or more in one colour.
    if (penKey_ == key) return;
    penKey_ = key;
    painter().setPen(key == kTextPen ? QPen(Qt::black) : QPen(fromBgr(key), 0));
}

void PictureBox::endPainting() {
    painter_.reset();
}

void PictureBox::notify() {
    if (changed) changed();
}

void PictureBox::Line(QPointF from, QPointF to, quint32 colour) {
    QPointF a = toPixels(from), b = toPixels(to);
    if (!clipSegment(a, b, QRectF(-1, -1, size_.width() + 1, size_.height() + 1))) return;
    QPainter& p = painter();
    usePen(colour);
    const QPoint pa = pixel(a), pb = pixel(b);
    if (pa == pb)
        p.drawPoint(pa);
    else
        p.drawLine(pa, pb);
    notify();
}

QRect PictureBox::boxPixels(QPointF corner1, QPointF corner2) const {
    const QRectF bounds(QPointF(-1, -1), QSizeF(size_.width() + 2, size_.height() + 2));
    auto inside = [&](QPointF p) {
        return QPointF(std::clamp(p.x(), bounds.left(), bounds.right()),
                       std::clamp(p.y(), bounds.top(), bounds.bottom()));
    };
    const QPointF a = toPixels(corner1), b = toPixels(corner2);
    if (!(std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y())))
        return {};
    const QPoint pa = pixel(inside(a)), pb = pixel(inside(b));
    return QRect(QPoint(std::min(pa.x(), pb.x()), std::min(pa.y(), pb.y())),
                 QPoint(std::max(pa.x(), pb.x()), std::max(pa.y(), pb.y())));
}

void PictureBox::LineFilledBox(QPointF corner1, QPointF corner2, quint32 colour) {
    const QRect box = boxPixels(corner1, corner2);
    if (box.isEmpty()) return;
    painter().fillRect(box, fromBgr(colour));
    notify();
}

void PictureBox::Circle(QPointF centre, double radius, quint32 colour) {
    const QPointF c = toPixels(centre);
    const double r = radius / std::fabs(unitsPerPixel_.x());
    if (!(r > 0) || !isNear(c) || !(r < kFarAway)) return;
    // Nothing to draw when the circle lies wholly beside the picture or wholly round it.
    const QRectF picture(QPointF(0, 0), QSizeF(size_));
    if (!QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).adjusted(-1, -1, 1, 1).intersects(picture)) return;
    const double farthest =
        std::hypot(std::max(c.x(), size_.width() - c.x()), std::max(c.y(), size_.height() - c.y()));
    if (farthest < r - 2) return;
    QPainter& p = painter();
    usePen(colour);
    p.drawEllipse(QPointF(pixel(c)), r, r);
    notify();
}

QFont PictureBox::textFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void PictureBox::makeFont() {
    if (font_) return;
    font_ = textFont();
    const QFontMetricsF metrics(*font_);
    ascent_ = metrics.ascent();
    lineSpacing_ = metrics.lineSpacing();
}

bool PictureBox::printsAt(QPointF at) const {
    return isNear(at) && std::isfinite(at.x()) && std::isfinite(at.y());
}

void PictureBox::drawText(QPointF at, const QString& text) {
    QPainter& p = painter();
    // Once for each painter: setting a font copies it, and ALL prints thousands of lines.
    if (!painterHasFont_) p.setFont(*font_);
    painterHasFont_ = true;
    usePen(kTextPen);
    p.drawText(QPointF(at.x(), at.y() + ascent_), text);
}

void PictureBox::Print(const QString& text) {
    makeFont();
    const QPointF at = toPixels({currentX_, currentY_});
    if (printsAt(at)) {
        drawText(at, text);
        notify();
    }
    // The next line starts at the left edge, one line lower.
    currentX_ = userTopLeft_.x();
    currentY_ += lineSpacing_ * unitsPerPixel_.y();
}

QRect PictureBox::tailReach(QPointF at, double tailFromX) const {
    const double edge = toPixels({tailFromX, 0}).x();
    if (!(std::isfinite(edge) && std::fabs(edge) < kFarAway)) return {};
    // The rows a line's glyphs can reach, from its top-left corner: a line and a half, so that
    // a glyph of a fallback face taller than the printing face is covered too. The columns:
    // from the one right of the edge's column to the picture's right edge.
    const int top = int(std::floor(at.y() - lineSpacing_ / 4));
    const int bottom = int(std::ceil(at.y() + lineSpacing_ * 5 / 4));
    return QRect(QPoint(pixel({edge, 0}).x() + 1, top), QPoint(size_.width() - 1, bottom))
        .intersected(QRect(QPoint(0, 0), size_));
}

void PictureBox::PrintWithTail(const QString& text, double tailFromX) {
    tailKept_ = false; // only the newest tail is kept
    const QPointF at = toPixels({currentX_, currentY_});
    if (printsAt(at)) {
        makeFont();
        const QRect reach = tailReach(at, tailFromX);
        if (!reach.isEmpty()) {
            // Row by row into a buffer kept from one plot to the next: ALL does this 1000 times.
            if (underTail_.size() != reach.size()) underTail_ = QImage(reach.size(), QImage::Format_RGB32);
            const QImage& image = kept();
            const auto rowBytes = std::size_t(reach.width()) * sizeof(QRgb);
            for (int y = 0; y < reach.height(); ++y)
                std::memcpy(underTail_.scanLine(y),
                            image.constScanLine(reach.top() + y) + reach.left() * sizeof(QRgb), rowBytes);
            underTailAt_ = reach.topLeft();
            tailKept_ = true;
        }
    }
    Print(text);
}

void PictureBox::RemoveTail() {
    if (!tailKept_) return;
    tailKept_ = false;
    // Straight into the pixels: the painter draws into them as they are, so it may stay open.
    QImage& image = kept();
    const auto rowBytes = std::size_t(underTail_.width()) * sizeof(QRgb);
    for (int y = 0; y < underTail_.height(); ++y)
        std::memcpy(image.scanLine(underTailAt_.y() + y) + underTailAt_.x() * sizeof(QRgb),
                    underTail_.constScanLine(y), rowBytes);
    notify();
}

void PictureBox::PrintLasting(const QString& text, double tailFromX, QPointF corner1, QPointF corner2) {
    tailKept_ = false;
    makeFont();
    const QPointF at = toPixels({currentX_, currentY_});
    if (printsAt(at)) {
        const QRect tail = tailReach(at, tailFromX);
        const QRect box = boxPixels(corner1, corner2);
        // ALL prints a line for every record, and almost always all of it is covered: then it
        // is not drawn at all. Otherwise it is drawn with what covers it left out.
        if (!coveredWhole(text, at, tail, box)) {
            // Within save() and restore(): Qt 6.4's raster engine ignores a clip region of several
            // rectangles set again after setClipping(false), and would draw the whole line.
            QPainter& p = painter();
            const quint32 penBefore = penKey_;
            p.save();
            p.setClipRegion(QRegion(QRect(QPoint(0, 0), size_)) - tail - box);
            drawText(at, text);
            p.restore();
            penKey_ = penBefore;
            notify();
        }
    }
    currentX_ = userTopLeft_.x();
    currentY_ += lineSpacing_ * unitsPerPixel_.y();
}

bool PictureBox::coveredWhole(const QString& text, QPointF at, const QRect& tail, const QRect& box) {
    // Right of the box only the tail's reach covers, so it must start at the box's right edge;
    // the box and the reach must share rows; the ink must keep to the rows they share.
    if (tail.isEmpty() || box.isEmpty() || tail.left() > box.right() + 1 || tail.right() < size_.width() - 1)
        return false;
    const int top = std::max(tail.top(), box.top()), bottom = std::min(tail.bottom(), box.bottom());
    if (top > bottom) return false;
    const QPoint corner(int(std::floor(at.x())), int(std::floor(at.y())));
    const QPointF within = at - QPointF(corner);
    CoverCheck* check = coverCheck_.get();
    if (!check || check->within != within || check->top != top - corner.y() ||
        check->bottom != bottom - corner.y() || check->left != box.left() - corner.x()) {
        coverCheck_ = std::make_unique<CoverCheck>();
        check = coverCheck_.get();
        check->within = within;
        check->top = top - corner.y();
        check->bottom = bottom - corner.y();
        check->left = box.left() - corner.x();
    }

    // A character's face, and so its ink, is the same wherever it stands, but for characters of
    // no script of their own: they take the script, and so the face, of the text around them.
    // Those are judged beside each script the line holds.
    auto verdictOf = [&](QChar ch) -> CoverCheck::Verdicts& {
        CoverCheck::Verdicts& verdict = check->verdicts[ch.unicode()];
        if (verdict.script == CoverCheck::kScriptUnknown)
            verdict.script = qint8(ch.script() == QChar::Script_Common ? 0 : coverScript(ch.script()));
        return verdict;
    };
    quint8 scriptsHeld = 1;
    for (const QChar ch : text) {
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): a script's number, not a character
        const int script = verdictOf(ch).script;
        if (script > 0) scriptsHeld |= quint8(1u << script);
    }
    for (const QChar ch : text) {
        CoverCheck::Verdicts& verdict = verdictOf(ch);
        const quint8 needed = verdict.script == 0 ? scriptsHeld : quint8(1);
        if ((verdict.judged & needed) != needed) {
            for (std::size_t i = 0; i < kCoverScripts.size(); ++i) {
                const quint8 bit = quint8(1u << i);
                if (!(needed & bit) || (verdict.judged & bit)) continue;
                verdict.judged |= bit;
                if (judgeCovered(ch, i == 0 ? QString() : QString(QChar(kCoverScripts[i].second)), *check))
                    verdict.covered |= bit;
            }
        }
        if ((verdict.covered & needed) != needed) return false;
    }
    return true;
}

bool PictureBox::judgeCovered(QChar ch, const QString& before, const CoverCheck& check) const {
    switch (ch.category()) {
    // Marks sit on their neighbours and controls change how the text is laid out: their ink
    // depends on more than the character.
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    // Scripts other than these are shaped: a letter's form depends on its neighbours.
    if (ch.script() != QChar::Script_Common && coverScript(ch.script()) < 0) return false;
    return inkKeepsTo(before + ch, *font_, ascent_, check.within, check.top, check.bottom, check.left);
}
