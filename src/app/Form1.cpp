#include "Form1.h"

#include "ImageControl.h"
#include "ListLoader.h"
#include "MapCatalogue.h"
#include "MapPictures.h"
#include "PlotRecord.h"
#include "Stepping.h"
#include "SurfaceView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <optional>
#include <vector>

static void initMapResources() {
    Q_INIT_RESOURCE(maps);
}

namespace {

// The window's client area, which the layout fills exactly.
constexpr QSize kClientSize{804, 701};
// The drawing surface's control: the surface inside a two-pixel frame.
constexpr int kSurfaceFrame = 2;
constexpr QRect kSurfaceGeometry{
    QPoint(0, 0), kSurfaceSize.grownBy({kSurfaceFrame, kSurfaceFrame, kSurfaceFrame, kSurfaceFrame})};

bool putOnSystemClipboard(const QImage& image) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
    const QMimeData* held = clipboard->mimeData();
    return held && held->hasImage();
}

} // namespace

// clang-format off
const Form1::Control Form1::kControls[] = {
    // name         kind               caption      left top  width height  tab  click
    {"Picture1",  Kind::Surface,    "",          kSurfaceGeometry,         1, nullptr},
    {"Text2",     Kind::SummaryBox, "",          {0, 608, 553, 18},       12, nullptr},
    {"Text1",     Kind::PasteBox,   "",          {0, 632, 361, 73},        0, nullptr},
    {"Check2",    Kind::CheckBox,   "STAY",      {368, 640, 49, 17},      15, nullptr},
    {"Command8",  Kind::Button,     "ALL",       {368, 664, 49, 17},      14, &Form1::Command8_Click},
    {"Command1",  Kind::Button,     "CLEAR",     {368, 680, 49, 17},      13, &Form1::Command1_Click},
    {"Command2",  Kind::Button,     "↑↑",        {424, 632, 57, 17},       2, &Form1::Command2_Click},
    {"Command3",  Kind::Button,     "↑",         {424, 648, 57, 17},       3, &Form1::Command3_Click},
    {"Command4",  Kind::Button,     "↓",         {424, 664, 57, 17},       4, &Form1::Command4_Click},
    {"Command5",  Kind::Button,     "↓↓",        {424, 680, 57, 17},       5, &Form1::Command5_Click},
    {"Command10", Kind::Button,     "LOAD(IE)",  {488, 632, 65, 17},       9, &Form1::Command10_Click},
    {"Command9",  Kind::Button,     "LOAD(NN)",  {488, 648, 65, 17},       8, &Form1::Command9_Click},
    {"Command6",  Kind::Button,     "DATA CLR",  {488, 664, 65, 17},       6, &Form1::Command6_Click},
    {"Command7",  Kind::Button,     "COPY",      {488, 680, 65, 17},       7, &Form1::Command7_Click},
    {"Image11",   Kind::Thumbnail,  "",          {560, 608, 41, 57},      -1, &Form1::Image11_Click},
    {"Image12",   Kind::Thumbnail,  "",          {600, 608, 41, 57},      -1, &Form1::Image12_Click},
    {"Image13",   Kind::Thumbnail,  "",          {640, 608, 41, 57},      -1, &Form1::Image13_Click},
    {"Image14",   Kind::Thumbnail,  "",          {680, 608, 41, 57},      -1, &Form1::Image14_Click},
    {"Image15",   Kind::Thumbnail,  "",          {720, 608, 41, 57},      -1, &Form1::Image15_Click},
    {"Image16",   Kind::Thumbnail,  "",          {760, 608, 41, 57},      -1, &Form1::Image16_Click},
    {"alljapan",  Kind::Button,     "FAR EAST",  {560, 672, 153, 20},     10, &Form1::alljapan_Click},
    {"Check1",    Kind::CheckBox,   "x3 Depth",  {720, 672, 81, 17},      11, &Form1::Check1_Click},
    {"Image1",    Kind::Holder,     "",          {984, 320, 41, 33},      -1, nullptr},
    {"Image2",    Kind::Holder,     "",          {984, 360, 41, 33},      -1, nullptr},
    {"Image3",    Kind::Holder,     "",          {984, 400, 41, 33},      -1, nullptr},
    {"Image4",    Kind::Holder,     "",          {984, 440, 41, 33},      -1, nullptr},
    {"Image5",    Kind::Holder,     "",          {984, 480, 41, 33},      -1, nullptr},
    {"Image6",    Kind::Holder,     "",          {984, 520, 41, 33},      -1, nullptr},
    {"Image7",    Kind::Holder,     "",          {984, 560, 41, 33},      -1, nullptr},
};
// clang-format on

std::unique_ptr<MapPictures> Form1::startDecodingPictures() {
    initMapResources();
    return std::make_unique<MapPictures>();
}

Form1::Form1(QWidget* parent) : Form1(startDecodingPictures(), parent) {}

Form1::Form1(std::unique_ptr<MapPictures> pictures, QWidget* parent)
    : QWidget(parent), pictures_(std::move(pictures)) {
    // The interface font is loaded on a worker thread while the window is being built, as the
    // pictures are: the first control that lays out text would otherwise load it. The font
    // database is shared by all threads, so it is loaded only once.
    fontLoaded_ = std::async(std::launch::async, [] { QFontMetrics(QFont()).height(); });
    showMessage_ = [this](QMessageBox::Icon icon, const QString& text) {
        QMessageBox box(icon, windowTitle(), text, QMessageBox::Ok, this);
        box.exec();
    };
    placeOnClipboard_ = putOnSystemClipboard;

    createControls();
    loadPictures();
    Form_Load();
}

Form1::~Form1() {
    fontLoaded_.wait();
}

void Form1::createControls() {
    setWindowTitle(QStringLiteral("TELVORA震源データ表示ツール"));
    // The controls stand in fixed places: the window keeps its size, so none can be cut off.
    setFixedSize(kClientSize);

    std::vector<std::pair<int, QWidget*>> tabOrder;
    int thumbnail = 0, holder = 0;
    for (const Control& control : kControls) {
        const QString caption = QString::fromUtf8(control.caption);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case Kind::Surface:
            widget = Picture1 = new SurfaceView(picture_, this);
            break;
        case Kind::SummaryBox:
            widget = Text2 = new QLineEdit(this);
            break;
        case Kind::PasteBox:
            widget = Text1 = new QPlainTextEdit(this);
            Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            Text1->setTabChangesFocus(true);
            break;
        case Kind::Button: {
            auto* button = new QPushButton(caption, this);
            connect(button, &QPushButton::clicked, this, control.click);
            widget = button;
            break;
        }
        case Kind::CheckBox: {
            auto* box = new QCheckBox(caption, this);
            if (control.click) connect(box, &QCheckBox::clicked, this, control.click);
            (control.click ? Check1 : Check2) = box; // "x3 Depth" redraws; "STAY" has no handler
            widget = box;
            break;
        }
        case Kind::Thumbnail: {
            auto* image = thumbnails_[thumbnail++] = new ImageControl(this);
            connect(image, &ImageControl::clicked, this, control.click);
            widget = image;
            break;
        }
        case Kind::Holder:
            widget = mapHolders_[holder++] = new ImageControl(this);
            widget->hide();
            break;
        }
        widget->setObjectName(QLatin1String(control.name));
        widget->setGeometry(control.geometry);
        if (control.tabIndex >= 0) tabOrder.emplace_back(control.tabIndex, widget);
    }

    // The keyboard visits the controls in the order of their tab index, the paste box first.
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    Text1->setFocus();
}

// Every picture is decoded once; choosing a map later only hands over a decoded picture. What
// the first paint shows, the start-up map and the thumbnails, is taken here; the hidden maps
// right after the first paint, so that the window shows without waiting for them.
void Form1::loadPictures() {
    mapHolders_[kStartupMap - 1]->setPicture(pictures_->map(kStartupMap));
    for (int n = 1; n <= kThumbnailCount; ++n)
        thumbnails_[n - 1]->setPicture(pictures_->thumbnail(n));
    picture_.setPicture(pictures_->startupSurface());
}

void Form1::takeHiddenMaps() {
    if (hiddenMapsTaken_) return;
    hiddenMapsTaken_ = true;
    // From the last map down, while the worker goes up: each decodes what the other has not begun.
    for (auto map = kBaseMaps.rbegin(); map != kBaseMaps.rend(); ++map)
        if (map->number != kStartupMap) mapHolders_[map->number - 1]->setPicture(pictures_->map(map->number));
}

bool Form1::event(QEvent* event) {
    // Queued, the taking waits until the whole first paint has been done.
    if (event->type() == QEvent::Paint && !hiddenMapsTaken_)
        QMetaObject::invokeMethod(this, &Form1::takeHiddenMaps, Qt::QueuedConnection);
    return QWidget::event(event);
}

void Form1::Form_Load() {
    // User units: the top-left corner is (0, 600) and the bottom-right (800, 0), so y grows
    // upwards from the bottom edge and one unit is one pixel.
    picture_.Scale({0, qreal(kSurfaceSize.height())}, {qreal(kSurfaceSize.width()), 0});
    state_.View = baseMap(kStartupMap).view;
    state_.AppFolder = withTrailingSeparator(QCoreApplication::applicationDirPath());
}

void Form1::useScratchFolder(const QString& folder) {
    state_.AppFolder = withTrailingSeparator(folder);
}

QString Form1::pasteText() const {
    // The document separates paragraphs with the paragraph separator and breaks a line within
    // one (Shift+Enter) with the line separator; the box shows both as line breaks, and the
    // loads take both as line ends, CR LF.
    QString text = Text1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}

void Form1::setPasteText(const QString& crlfText) {
    // One edit that the undo of the box (Ctrl+Z) takes back whole.
    QTextCursor cursor(Text1->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(QString(crlfText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    cursor.endEditBlock();
}

// Loads the paste box's list through the scratch file. On any failure the user is told and
// nothing changes: the table, the counters, the cursor, the picture and the paste box stay as
// they were. What the load has to say about the list comes after it, in one message.
bool Form1::loadList(ListShape shape) {
    ListLoad load = ::loadList(pasteText(), shape, state_.AppFolder + QLatin1String(kScratchFileName));
    switch (load.status) {
    case ListLoad::Status::NothingToLoad:
        showMessage_(QMessageBox::Information, tr("Nothing to load: the paste box holds no list."));
        return false;
    case ListLoad::Status::Failed:
        showMessage_(QMessageBox::Critical,
                     load.failure.message() + u'\n' + u'\n' + tr("Nothing was loaded."));
        return false;
    case ListLoad::Status::Loaded:
        break;
    }
    state_.Records = std::move(load.fill.table);
    state_.RecordCount = Cell(double(load.fill.recordCount));
    state_.FieldIndex = Cell(1.0);
    state_.CurrentRecord = Cell(1.0);
    if (const QString notice = load.notices.message(); !notice.isEmpty())
        showMessage_(QMessageBox::Information, notice);
    return true;
}

void Form1::Command10_Click() {
    loadList(ListShape::SideBySide);
}

void Form1::Command9_Click() {
    if (loadList(ListShape::OnePerLine))
        setPasteText(tableEcho(state_.Records, int(state_.RecordCount.toNumber())));
}

void Form1::Command6_Click() {
    Text1->setPlainText(QString());
}

void Form1::showSummary(const QString& summary) {
    Text2->setText(summary);
    Text2->home(false); // the line from its start, however long it is
}

void Form1::PlotRecord() {
    showSummary(::PlotRecord(state_, Check2->isChecked(), Check1->isChecked(), picture_));
}

void Form1::Command2_Click() {
    state_.CurrentRecord = stepBack(state_.CurrentRecord, 10);
    PlotRecord();
}

void Form1::Command3_Click() {
    state_.CurrentRecord = stepBack(state_.CurrentRecord, 1);
    PlotRecord();
}

void Form1::Command4_Click() {
    state_.CurrentRecord = stepForward(state_.CurrentRecord, 1, state_.RecordCount);
    PlotRecord();
}

void Form1::Command5_Click() {
    state_.CurrentRecord = stepForward(state_.CurrentRecord, 10, state_.RecordCount);
    PlotRecord();
}

void Form1::Command8_Click() {
    Check2->setChecked(true);
    const double last = state_.RecordCount.toNumber(); // read once, before the loop
    state_.CurrentRecord = Cell(1.0);
    // Nothing is repainted before the loop ends, so only the last record's summary can ever be
    // seen: the summary box is given that one alone.
    std::optional<QString> summary;
    for (; state_.CurrentRecord.toNumber() <= last;
         state_.CurrentRecord = Cell(state_.CurrentRecord.toNumber() + 1))
        summary = ::PlotRecord(state_, Check2->isChecked(), Check1->isChecked(), picture_);
    if (summary) showSummary(*summary);
}

void Form1::Command1_Click() {
    picture_.Cls();
}

void Form1::Check1_Click() {
    PlotRecord();
}

void Form1::Command7_Click() {
    if (!placeOnClipboard_(picture_.Image()))
        showMessage_(QMessageBox::Warning, tr("The picture could not be put on the clipboard."));
}

void Form1::chooseMap(int number) {
    takeHiddenMaps(); // done already unless the window has never been painted
    picture_.setPicture(mapHolders_[number - 1]->picture());
    state_.View = baseMap(number).view;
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
    chooseMap(kFarEastMap);
}
