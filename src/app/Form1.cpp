#include "Form1.h"

#include "ListLoader.h"
#include "MapCatalogue.h"
#include "Normalise.h"
#include "PlotRecord.h"
#include "Stepping.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <optional>

static void initMapResources() {
    Q_INIT_RESOURCE(maps);
}

namespace {

template <class Control> Control* place(Control* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

bool putOnSystemClipboard(const QImage& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
    const QMimeData* held = clipboard->mimeData();
    return held && held->hasImage();
}

} // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    showMessage = [this](QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, windowTitle(), text, QMessageBox::Ok, this);
        box.exec();
    };
    placeOnClipboard = putOnSystemClipboard;

    createControls();
    loadPictures();
    Form_Load();
}

void Form1::createControls() {
    setWindowTitle(QStringLiteral("TELVORA震源データ表示ツール"));
    resize(804, 701);

    Picture1 = place(new SurfaceView(picture, this), 0, 0, 804, 604);
    Text2 = place(new QLineEdit(this), 0, 608, 553, 18);
    Text1 = place(new QPlainTextEdit(this), 0, 632, 361, 73);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setTabChangesFocus(true);

    auto button = [this](const char* caption, int left, int top, int width, int height) {
        return place(new QPushButton(QString::fromUtf8(caption), this), left, top, width, height);
    };
    Check2 = place(new QCheckBox(QStringLiteral("STAY"), this), 368, 640, 49, 17);
    Command8 = button("ALL", 368, 664, 49, 17);
    Command1 = button("CLEAR", 368, 680, 49, 17);
    Command2 = button("↑↑", 424, 632, 57, 17);
    Command3 = button("↑", 424, 648, 57, 17);
    Command4 = button("↓", 424, 664, 57, 17);
    Command5 = button("↓↓", 424, 680, 57, 17);
    Command10 = button("LOAD(IE)", 488, 632, 65, 17);
    Command9 = button("LOAD(NN)", 488, 648, 65, 17);
    Command6 = button("DATA CLR", 488, 664, 65, 17);
    Command7 = button("COPY", 488, 680, 65, 17);
    for (int i = 0; i < 6; ++i)
        thumbnails[i] = place(new ImageControl(this), 560 + 40 * i, 608, 41, 57);
    alljapan = button("FAR EAST", 560, 672, 153, 20);
    Check1 = place(new QCheckBox(QStringLiteral("x3 Depth"), this), 720, 672, 81, 17);
    for (int i = 0; i < 7; ++i) {
        mapHolders[i] = place(new ImageControl(this), 984, 320 + 40 * i, 41, 33);
        mapHolders[i]->hide();
    }

    // The keyboard visits the controls in this order, the paste box first.
    QWidget* order[] = {Text1,    Picture1,  Command2, Command3, Command4, Command5, Command6, Command7,
                        Command9, Command10, alljapan, Check1,   Text2,    Command1, Command8, Check2};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Text1->setFocus();

    connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Check1, &QCheckBox::clicked, this, &Form1::Check1_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(thumbnails[0], &ImageControl::clicked, this, &Form1::Image11_Click);
    connect(thumbnails[1], &ImageControl::clicked, this, &Form1::Image12_Click);
    connect(thumbnails[2], &ImageControl::clicked, this, &Form1::Image13_Click);
    connect(thumbnails[3], &ImageControl::clicked, this, &Form1::Image14_Click);
    connect(thumbnails[4], &ImageControl::clicked, this, &Form1::Image15_Click);
    connect(thumbnails[5], &ImageControl::clicked, this, &Form1::Image16_Click);
    connect(alljapan, &QPushButton::clicked, this, &Form1::alljapan_Click);
}

namespace {
QImage decodeMap(const BaseMap& map) {
    return QImage(map.resource()).convertToFormat(QImage::Format_RGB32);
}
} // namespace

// Every picture is decoded once; choosing a map later only hands over a decoded picture. What
// the first paint shows, the start-up map and the thumbnails, is decoded here; the hidden maps
// right after the first paint, so that the window shows without waiting for them.
void Form1::loadPictures() {
    initMapResources();
    mapHolders[kStartupMap - 1]->setPicture(decodeMap(baseMap(kStartupMap)));
    for (int n = 1; n <= kThumbnailCount; ++n)
        thumbnails[n - 1]->setPicture(QImage(thumbnailResource(n)));
    picture.setPicture(mapHolders[kStartupMap - 1]->picture());
}

void Form1::decodeHiddenMaps() {
    if (hiddenMapsDecoded) return;
    hiddenMapsDecoded = true;
    for (const BaseMap& map : kBaseMaps)
        if (map.number != kStartupMap) mapHolders[map.number - 1]->setPicture(decodeMap(map));
}

bool Form1::event(QEvent* event) {
    // Queued, the decoding waits until the whole first paint has been done.
    if (event->type() == QEvent::Paint && !hiddenMapsDecoded)
        QMetaObject::invokeMethod(this, &Form1::decodeHiddenMaps, Qt::QueuedConnection);
    return QWidget::event(event);
}

void Form1::Form_Load() {
    picture.Scale({0, 600}, {800, 0});
    state.setView(baseMap(kStartupMap));
    state.AppFolder = withTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString Form1::pasteText() const {
    // The document separates lines with the paragraph separator; the loads expect CR LF.
    QString text = Text1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return text;
}

void Form1::setPasteText(const QString& crlfText) {
    Text1->setPlainText(QString(crlfText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

// Loads through the scratch file. On any failure the user is told and nothing changes: the
// table, the counters, the cursor, the picture and the paste box stay as they were.
bool Form1::loadList(const QString& normalised) {
    LoadResult result = loadThroughScratchFile(normalised, state.AppFolder + QLatin1String(kScratchFileName));
    if (!result.ok) {
        showMessage(QMessageBox::Critical, result.failure.message() + tr("\n\nNothing was loaded."));
        return false;
    }
    state.Records = std::move(result.table);
    state.RecordCount = Cell(double(result.recordCount));
    state.FieldIndex = Cell(1.0);
    state.CurrentRecord = Cell(1.0);
    if (result.linesUnread > 0)
        showMessage(
            QMessageBox::Information,
            tr("The list holds more than %1 records. The first %1 were loaded; %2 lines after them were "
               "left unread.")
                .arg(RecordTable::kLastRow)
                .arg(result.linesUnread));
    return true;
}

void Form1::Command10_Click() {
    loadList(normaliseSideBySide(pasteText()));
}

void Form1::Command9_Click() {
    if (loadList(normaliseOnePerLine(pasteText())))
        setPasteText(tableEcho(state.Records, int(state.RecordCount.toNumber())));
}

void Form1::Command6_Click() {
    Text1->setPlainText(QString());
}

void Form1::PlotRecord() {
    Text2->setText(::PlotRecord(state, Check2->isChecked(), Check1->isChecked(), picture));
}

void Form1::Command2_Click() {
    state.CurrentRecord = stepBack(state.CurrentRecord, 10);
    PlotRecord();
}

void Form1::Command3_Click() {
    state.CurrentRecord = stepBack(state.CurrentRecord, 1);
    PlotRecord();
}

void Form1::Command4_Click() {
    state.CurrentRecord = stepForward(state.CurrentRecord, 1, state.RecordCount);
    PlotRecord();
}

void Form1::Command5_Click() {
    state.CurrentRecord = stepForward(state.CurrentRecord, 10, state.RecordCount);
    PlotRecord();
}

void Form1::Command8_Click() {
    Check2->setChecked(true);
    const double last = state.RecordCount.toNumber(); // read once, before the loop
    state.CurrentRecord = Cell(1.0);
    // Nothing is repainted before the loop ends, so only the last record's summary can ever be
    // seen: the summary box is given that one alone.
    std::optional<QString> summary;
    for (; state.CurrentRecord.toNumber() <= last;
         state.CurrentRecord = Cell(state.CurrentRecord.toNumber() + 1))
        summary = ::PlotRecord(state, Check2->isChecked(), Check1->isChecked(), picture);
    if (summary) Text2->setText(*summary);
}

void Form1::Command1_Click() {
    picture.Cls();
}

void Form1::Check1_Click() {
    PlotRecord();
}

void Form1::Command7_Click() {
    if (!placeOnClipboard(picture.Image()))
        showMessage(QMessageBox::Warning, tr("The picture could not be put on the clipboard."));
}

void Form1::chooseMap(int number) {
    decodeHiddenMaps(); // done already unless the window has never been painted
    picture.setPicture(mapHolders[number - 1]->picture());
    state.setView(baseMap(number));
    PlotRecord();
}

void Form1::Image11_Click() {
    chooseMap(1);
}
void Form1::Image12_Click() {
    chooseMap(2);
}
void Form1::Image13_Click() {
    chooseMap(3);
}
void Form1::Image14_Click() {
    chooseMap(4);
}
void Form1::Image15_Click() {
    chooseMap(5);
}
void Form1::Image16_Click() {
    chooseMap(6);
}
void Form1::alljapan_Click() {
    chooseMap(7);
}
