// What a figure carries beside its map: frame ticks, legends, title and attribution, as text a
// reader can search in the PDF and SVG, in Japanese too; where they go, so that none hides an
// event; and the map alone without them.
#include "figure/FigureDecorations.h"
#include "figure/FigureFile.h"
#include "figure/FigureJob.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <cmath>

Q_DECLARE_METATYPE(FigureFile::Kind)
Q_DECLARE_METATYPE(FigureView)
Q_DECLARE_METATYPE(LatLonBox)
Q_DECLARE_METATYPE(Zone)

namespace {

// The program's own texts in `language` ("ja", or "en" for the English plural forms) while it
// lives.
class InLanguage {
  public:
    explicit InLanguage(const QString& language) {
        if (translator_.load(QStringLiteral(":/i18n/eqmap_%1.qm").arg(language)))
            QCoreApplication::installTranslator(&translator_);
    }
    ~InLanguage() { QCoreApplication::removeTranslator(&translator_); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
    bool loaded() const { return !translator_.isEmpty(); }

  private:
    QTranslator translator_;
};

// A frame of `box` with the room its decorations ask for.
std::optional<FigureFrame> framed(const LatLonBox& box, QSize size, FigureView view, const FigureStyle& style,
                                  double dotsPerInch = 96) {
    return FigureFrame::forBox(box, size, view, FigureDecorations::margins(style, view, size, dotsPerInch));
}

// The text a reader's tools find in a figure: pdftotext's for a PDF, every <text> of an SVG.
QString searchableText(FigureFile::Kind kind, const QByteArray& bytes) {
    if (kind == FigureFile::Kind::Svg) {
        QStringList texts;
        QXmlStreamReader svg(bytes);
        while (svg.readNextStartElement() || !svg.atEnd()) {
            if (svg.isStartElement() && svg.name() == QLatin1String("text"))
                texts << svg.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (!svg.isStartElement())
                svg.readNext();
        }
        return texts.join(u'\n');
    }
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("f.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    file.close();
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file.fileName(), QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QByteArray encoded(FigureFile::Kind kind, const FigureFrame& frame, std::span<const FigureEvent> events,
                   const FigureStyle& style, double dotsPerInch = 96) {
    FigureCounts counts;
    QString error;
    return FigureFile::encode(kind, frame, events, style, dotsPerInch, counts, error);
}

// Seconds on a zone's clock since 1970 at midnight of a date.
double dayStart(int year, int month, int day) {
    return double(QDate(year, month, day).startOfDay(Qt::UTC).toSecsSinceEpoch());
}

} // namespace

class TestFigureDecorations : public QObject {
    Q_OBJECT
  private slots:
    // The tick labels and the attribution are text in the PDF and SVG, not outlines: found by
    // pdftotext and in the SVG's <text>, in English and under the Japanese translation. The box
    // 30..40 N, 130..140 E at 800 x 600 has its graticule every 2 degrees, and prefecture lines
    // in it.
    void textSearchable_data() {
        QTest::addColumn<FigureFile::Kind>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<QStringList>("expected");
        const QStringList english{QStringLiteral("136°E"), QStringLiteral("36°N"), QStringLiteral("GSHHG"),
                                  QStringLiteral("出典：地球地図日本（国土地理院）")};
        const QStringList japanese{QStringLiteral("東経136°"), QStringLiteral("北緯36°"),
                                   QStringLiteral("GSHHG"),
                                   QStringLiteral("出典：地球地図日本（国土地理院）")};
        QTest::newRow("PDF, plan") << FigureFile::Kind::Pdf << "" << FigureView::Plan << english;
        QTest::newRow("SVG, plan") << FigureFile::Kind::Svg << "" << FigureView::Plan << english;
        QTest::newRow("PDF, plan, Japanese") << FigureFile::Kind::Pdf << "ja" << FigureView::Plan << japanese;
        QTest::newRow("SVG, plan, Japanese") << FigureFile::Kind::Svg << "ja" << FigureView::Plan << japanese;
        // The oblique view's graticule is every 5 degrees here; its depth scale is labelled.
        QTest::newRow("PDF, oblique, Japanese")
            << FigureFile::Kind::Pdf << "ja" << FigureView::Oblique
            << QStringList{QStringLiteral("東経135°"), QStringLiteral("北緯35°"), QStringLiteral("深さ"),
                           QStringLiteral("出典：地球地図日本（国土地理院）")};
    }
    void textSearchable() {
        QFETCH(FigureFile::Kind, kind);
        QFETCH(QString, language);
        QFETCH(FigureView, view);
        QFETCH(QStringList, expected);
        std::optional<InLanguage> translated;
        if (!language.isEmpty()) {
            translated.emplace(language);
            QVERIFY(translated->loaded());
        }
        const FigureStyle style;
        const auto frame = framed({30, 40, 130, 140}, QSize(800, 600), view, style);
        QVERIFY(frame);
        const std::vector<FigureEvent> events{{35.5f, 139.0f, 50, 5, dayStart(2024, 1, 1)}};
        const QByteArray bytes = encoded(kind, *frame, events, style);
        QVERIFY(!bytes.isEmpty());
        // Still vectors: the colour bar is no picture.
        QVERIFY(!bytes.contains("<image") && !bytes.contains("/Subtype /Image") &&
                !bytes.contains("/Subtype/Image"));
        const QString text = searchableText(kind, bytes);
        QVERIFY2(!text.isEmpty(), "no text found (is pdftotext there? scripts/setup.sh installs it)");
        for (const QString& part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in: ") + text));
    }

    // A Japanese title is text in the PDF, in IPA Gothic embedded in it; away from Japan, where
    // no prefecture line is drawn, it is the only Japanese there.
    void japaneseTitleEmbedded() {
        FigureStyle style;
        style.title = QStringLiteral("チリ中部の地震");
        const auto frame = framed({-40, -30, -76, -66}, QSize(800, 600), FigureView::Plan, style);
        QVERIFY(frame);
        const std::vector<FigureEvent> events{{-35, -72, 30, 6}};
        const QByteArray bytes = encoded(FigureFile::Kind::Pdf, *frame, events, style);
        const QString text = searchableText(FigureFile::Kind::Pdf, bytes);
        QVERIFY2(text.contains(style.title), qPrintable(text));
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("f.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {file.fileName()});
        QVERIFY(fonts.waitForFinished(30000) && fonts.exitCode() == 0);
        // name type encoding emb sub uni object ID: IPA Gothic's row says "yes" it is embedded.
        bool embedded = false;
        for (const QByteArray& line : fonts.readAllStandardOutput().split('\n'))
            if (line.contains("IPAGothic")) embedded = line.simplified().split(' ').contains("yes");
        QVERIFY(embedded);
    }

    // The attribution names GSHHG on every map, and the Global Map Japan source only where a
    // prefecture boundary is drawn: not at sea beside Japan, nor in Chile.
    void attribution_data() {
        QTest::addColumn<LatLonBox>("box");
        QTest::addColumn<bool>("prefectures");
        QTest::newRow("Japan") << LatLonBox{34, 37, 137, 141} << true;
        QTest::newRow("the Pacific east of Japan") << LatLonBox{30, 33, 150, 154} << false;
        QTest::newRow("Chile") << LatLonBox{-40, -30, -76, -66} << false;
        QTest::newRow("the whole Earth") << LatLonBox{-90, 90, -180, 180} << true;
    }
    void attribution() {
        QFETCH(LatLonBox, box);
        QFETCH(bool, prefectures);
        const FigureStyle style;
        const auto frame = framed(box, QSize(800, 600), FigureView::Plan, style);
        QVERIFY(frame);
        const std::vector<FigureEvent> events{
            {float((box.south + box.north) / 2), float((box.west + box.east) / 2)}};
        const QString text =
            searchableText(FigureFile::Kind::Svg, encoded(FigureFile::Kind::Svg, *frame, events, style));
        QVERIFY(text.contains(QLatin1String("GSHHG")));
        QCOMPARE(text.contains(QStringLiteral("出典：地球地図日本（国土地理院）")), prefectures);
    }

    // Decorations hide no event: around each event's pixel the figure is the same with them as
    // without, and the event is drawn there. With room around the map they lie outside it;
    // without room (a frame asked without margins) the attribution takes a corner no event
    // reaches, or is left out when every corner has one.
    void hideNoEvent_data() {
        QTest::addColumn<bool>("room");
        QTest::addColumn<FigureView>("view");
        QTest::addColumn<QList<QPointF>>("corners"); // (x, y) of the map area, 0 or 1: where events go
        const QList<QPointF> four{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        QTest::newRow("room around the map, an event at each corner, plan")
            << true << FigureView::Plan << four;
        QTest::newRow("room around the map, an event at each corner, oblique")
            << true << FigureView::Oblique << four;
        QTest::newRow("no room, an event at the bottom-right corner")
            << false << FigureView::Plan << QList<QPointF>{{1, 1}};
        QTest::newRow("no room, an event at each corner") << false << FigureView::Plan << four;
    }
    void hideNoEvent() {
        QFETCH(bool, room);
        QFETCH(FigureView, view);
        QFETCH(QList<QPointF>, corners);
        FigureStyle decorated, bare;
        bare.legend = false;
        const QSize size(800, 600);
        const LatLonBox box{30, 40, 130, 140};
        const auto frame = room ? framed(box, size, view, decorated) : FigureFrame::forBox(box, size, view);
        QVERIFY(frame);
        QCOMPARE(frame->mapArea() != QRect(QPoint(0, 0), size), room);
        // Events a little inside each corner of the map area asked for, 10 km deep.
        const QRectF area(frame->mapArea());
        std::vector<FigureEvent> events;
        for (QPointF c : corners) {
            const QPointF at(area.left() + 12 + c.x() * (area.width() - 24),
                             area.top() + 12 + c.y() * (area.height() - 24));
            const GeoPoint p = frame->toGeo(at);
            events.push_back({float(p.lat), float(p.lon), 10, 5});
        }
        FigureCounts counts;
        const QImage withDecorations = FigureFile::raster(*frame, events, decorated, 96, counts);
        const QImage without = FigureFile::raster(*frame, events, bare, 96, counts);
        const QImage noEvents = FigureFile::raster(*frame, {}, bare, 96, counts);
        for (const FigureEvent& e : events) {
            const QPoint at = frame->toPixel(e.lat, e.lon).toPoint();
            bool drawn = false;
            for (int y = at.y() - 10; y <= at.y() + 10; ++y)
                for (int x = at.x() - 10; x <= at.x() + 10; ++x) {
                    if (!area.contains(QPointF(x + 0.5, y + 0.5))) continue;
                    QVERIFY2(withDecorations.pixel(x, y) == without.pixel(x, y),
                             qPrintable(QStringLiteral("covered at %1, %2").arg(x).arg(y)));
                    drawn = drawn || without.pixel(x, y) != noEvents.pixel(x, y);
                }
            QVERIFY(drawn);
        }
        // Without room, the attribution went elsewhere when a corner was free.
        if (!room) QCOMPARE(withDecorations != without, corners.size() < 4);
    }

    // --legend none leaves the map alone: at --map 4, 800 x 600, the window's own frame (its world
    // file the same) and no text anywhere; with the decorations the map gives them room. The one
    // event lies off the map, so that only text can be dark there.
    void legendNone_data() {
        QTest::addColumn<QString>("legend");
        QTest::addColumn<bool>("decorated");
        QTest::newRow("none: the window's map") << "none" << false;
        QTest::newRow("all: room around the map") << "all" << true;
    }
    void legendNone() {
        QFETCH(QString, legend);
        QFETCH(bool, decorated);
        QTemporaryDir folder;
        QFile input(folder.filePath(QStringLiteral("chile.txt")));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.write(
            "#EventID|Time|Latitude|Longitude|Depth/km|Author|Catalog|Contributor|ContributorID|MagType|"
            "Magnitude|MagAuthor|EventLocationName\n"
            "e1|2024-01-02T03:04:05Z|-35|-72|30|us|us|us|e1|mww|6.0|us|Chile\n");
        input.close();
        FigureRequest request;
        request.input = input.fileName();
        request.output = folder.filePath(QStringLiteral("f.png"));
        request.map = 4;
        request.size = QSize(800, 600);
        request.style.legend = legend == QLatin1String("all");
        const FigureOutcome outcome = FigureJob::run(request);
        QCOMPARE(outcome.status, 0);
        const QImage written(request.output);
        QCOMPARE(written.size(), QSize(800, 600));
        QFile world(FigureFile::worldFilePath(request.output));
        QVERIFY(world.open(QIODevice::ReadOnly));
        const auto windowFrame = FigureFrame::forMap(4, QSize(800, 600), FigureView::Oblique);
        QCOMPARE(world.readAll() == windowFrame->worldFileText(), !decorated);
        // Text is the only thing darker than the graticule (grey 88) but for the frame's line: none
        // inside the frame's line without decorations, some outside the map area with them.
        const QRect frameLine =
            decorated ? FigureFrame::forMap(4, QSize(800, 600), FigureView::Oblique,
                                            FigureDecorations::margins(request.style, FigureView::Oblique,
                                                                       QSize(800, 600), 96))
                            ->mapArea()
                      : QRect(QPoint(0, 0), written.size());
        const QRect inside = frameLine.adjusted(3, 3, -3, -3), around = frameLine.adjusted(-3, -3, 3, 3);
        qint64 darkInside = 0, darkAround = 0;
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x) {
                if (qGray(written.pixel(x, y)) >= 80) continue;
                if (inside.contains(x, y)) ++darkInside;
                if (!around.contains(x, y)) ++darkAround;
            }
        QCOMPARE(darkInside, qint64(0));
        QCOMPARE(darkAround > 100, decorated);
    }

    // The default title: the events' time range as dates on the figure's zone and the count of
    // the events drawn (those off the map not counted).
    void defaultTitle_data() {
        QTest::addColumn<QList<double>>("times"); // NaN: unknown
        QTest::addColumn<int>("off");             // events more, off the map
        QTest::addColumn<Zone>("zone");
        QTest::addColumn<QString>("title");
        const double jan1 = dayStart(2024, 1, 1), mar31 = dayStart(2024, 3, 31);
        QTest::newRow("a span of days, on JST")
            << QList<double>{jan1 + 3600, mar31 + 86399, jan1 + 86400 * 20} << 0 << Zone::Jst
            << "2024-01-01 – 2024-03-31 JST, 3 events";
        QTest::newRow("one event, on UTC")
            << QList<double>{mar31 + 60} << 0 << Zone::Utc << "2024-03-31 UTC, 1 event";
        QTest::newRow("two off the map, neither counted nor in the span")
            << QList<double>{jan1, jan1 + 7200} << 2 << Zone::Jst << "2024-01-01 JST, 2 events";
        QTest::newRow("times unknown")
            << QList<double>{double(NAN), double(NAN)} << 0 << Zone::Jst << "2 events";
    }
    void defaultTitle() {
        QFETCH(QList<double>, times);
        QFETCH(int, off);
        QFETCH(Zone, zone);
        QFETCH(QString, title);
        InLanguage english(QStringLiteral("en"));
        QVERIFY(english.loaded());
        FigureStyle style;
        style.zone = zone;
        const auto frame = framed({30, 40, 130, 140}, QSize(800, 600), FigureView::Plan, style);
        std::vector<FigureEvent> events;
        for (double t : times)
            events.push_back({35, 135, 10, 4, t});
        // Off the map: drawn where their marks reach in, but neither counted nor in the span.
        for (int i = 0; i < off; ++i)
            events.push_back({10, 100, 10, 4, dayStart(2020, 1, 1)});
        const QString text =
            searchableText(FigureFile::Kind::Svg, encoded(FigureFile::Kind::Svg, *frame, events, style));
        QVERIFY2(text.split(u'\n').contains(title), qPrintable(text));
    }

    // A section's legends keep to the room it gives them, whatever its shape, and show what they
    // carry: the title, the colour bar's unit, the magnitude legend.
    void legendsInRoom_data() {
        QTest::addColumn<QRectF>("room");
        QTest::newRow("a column at the right") << QRectF(600, 40, 180, 520);
        QTest::newRow("a band below") << QRectF(40, 430, 720, 150);
        QTest::newRow("a room too small for most of it") << QRectF(300, 300, 60, 40);
    }
    void legendsInRoom() {
        QFETCH(QRectF, room);
        InLanguage english(QStringLiteral("en"));
        const std::vector<FigureEvent> events{{35, 135, 10, 3, dayStart(2024, 1, 1)},
                                              {35, 136, 300, 7, dayStart(2024, 2, 1)}};
        FigureCounts counts;
        counts.drawn = 2;
        counts.labelsLeftOut = 3;
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            FigureDecorations::paintLegends(painter, room, events, FigureStyle{}, counts, 96);
        }
        qint64 inside = 0;
        const QRect allowed = room.toAlignedRect();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
                QVERIFY2(allowed.contains(x, y), qPrintable(QStringLiteral("drawn at %1, %2").arg(x).arg(y)));
                ++inside;
            }
        QVERIFY(inside > 0);
        if (room.width() < 100) return;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(800, 600));
        {
            QPainter painter(&svg);
            FigureDecorations::paintLegends(painter, room, events, FigureStyle{}, counts, 96);
        }
        // Lines wrapped in a narrow room read as one.
        const QString text = searchableText(FigureFile::Kind::Svg, bytes).replace(u'\n', u' ').simplified();
        for (const char* part :
             {"2024-01-01 – 2024-02-01 JST, 2 events", "Depth (km)", "Magnitude", "3 labels left out"})
            QVERIFY2(text.contains(QString::fromUtf8(part)),
                     qPrintable(QString::fromUtf8(part) + u'\n' + text));
    }

    // The room the decorations take: the map keeps at least 60 % of each side; a picture too small
    // for them is the map alone, never a failure; with --legend none there is none.
    void room_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("dotsPerInch");
        QTest::addColumn<bool>("legend");
        QTest::addColumn<bool>("decorated");
        QTest::addColumn<bool>("column"); // the legends at the right (else below)
        QTest::newRow("800 x 600: a column at the right") << QSize(800, 600) << 96.0 << true << true << true;
        QTest::newRow("a tall picture: a band below") << QSize(600, 900) << 96.0 << true << true << false;
        QTest::newRow("the height from the region's shape: a band below")
            << QSize(2008, 0) << 300.0 << true << true << false;
        QTest::newRow("small: the decorations shrink") << QSize(300, 225) << 96.0 << true << true << true;
        QTest::newRow("too small: the map alone") << QSize(120, 90) << 96.0 << true << false << false;
        QTest::newRow("--legend none") << QSize(800, 600) << 96.0 << false << false << false;
    }
    void room() {
        QFETCH(QSize, size);
        QFETCH(double, dotsPerInch);
        QFETCH(bool, legend);
        QFETCH(bool, decorated);
        QFETCH(bool, column);
        FigureStyle style;
        style.legend = legend;
        const QMargins m = FigureDecorations::margins(style, FigureView::Plan, size, dotsPerInch);
        QCOMPARE(!m.isNull(), decorated);
        QVERIFY(m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0);
        const auto frame = FigureFrame::forBox({30, 40, 130, 140}, size, FigureView::Plan, m);
        QVERIFY(frame);
        const QSize whole = frame->size(), map = frame->mapArea().size();
        QVERIFY2(map.width() >= 0.6 * whole.width() && map.height() >= 0.6 * whole.height(),
                 qPrintable(QStringLiteral("%1 x %2 of %3 x %4")
                                .arg(map.width())
                                .arg(map.height())
                                .arg(whole.width())
                                .arg(whole.height())));
        if (decorated) QCOMPARE(m.right() > m.left(), column);
        FigureCounts counts;
        QVERIFY(!FigureFile::raster(*frame, std::vector<FigureEvent>{{35, 135, 10, 5}}, style, dotsPerInch,
                                    counts)
                     .isNull());
    }
};

QTEST_MAIN(TestFigureDecorations)
#include "tst_figuredecorations.moc"
