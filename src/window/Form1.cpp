// Form1, its controls (Picture1, Text1, Check1, Command1 .. Command10, Image1 .. Image16) and their
// click procedures keep their historical names; everything else here follows Qt's casing.
#include "window/Form1.h"

#include "catalogue/Conversion.h"
#include "core/Printable.h"
#include "figure/FigureEvents.h"
#include "list/ListLoader.h"
#include "list/Normalise.h"
#include "list/ScratchFolder.h"
#include "maps/BaseMaps.h"
#include "picture/PictureFile.h"
#include "viewer/PlotRecord.h"
#include "viewer/Stepping.h"
#include "viewer/ViewerActions.h"
#include "window/FetchFlow.h"
#include "window/FigureDialog.h"
#include "window/ImageControl.h"
#include "window/ImportFlow.h"
#include "window/PlainMessageBox.h"
#include "window/SurfaceView.h"
#include "window/WindowIcon.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The window's client area that the layout fills exactly: its size at start and its least.
constexpr QSize kClientSize{804, 701};
// The drawing surface's control: the surface inside a two-pixel frame.
constexpr int kSurfaceFrame = 2;
constexpr QRect kSurfaceGeometry{
    QPoint(0, 0), kSurfaceSize.grownBy({kSurfaceFrame, kSurfaceFrame, kSurfaceFrame, kSurfaceFrame})};

// The file dialogs of the window: a picture to save (PNG by default, GIF and BMP too), a list
// or catalogue to open (the first filter shows every ending the window reads). The save dialog
// does not ask about replacing a file: the name it gives may still take an ending, and the
// window asks about the file that will be written.
Form1::ChosenFile askForFile(QWidget* parent, Form1::FileQuestion question, const QString& folder) {
    const QString start = folder.isEmpty() ? QDir::homePath() : folder;
    if (question == Form1::FileQuestion::OpenList)
        return QFileDialog::getOpenFileName(parent, Form1::tr("Open a list"), start,
                                            Form1::tr("Lists and catalogues (*.txt *.csv *.dat *.tsv *.json "
                                                      "*.geojson *.xml *.qml);;All files (*)"));
    const QString png = Form1::tr("PNG picture (*.png)"), gif = Form1::tr("GIF picture (*.gif)"),
                  bmp = Form1::tr("BMP picture (*.bmp)");
    QString chosen = png;
    const QString path = QFileDialog::getSaveFileName(
        parent, Form1::tr("Save picture as"), QDir(start).filePath(QStringLiteral("eqmap.png")),
        png + QStringLiteral(";;") + gif + QStringLiteral(";;") + bmp, &chosen,
        QFileDialog::DontConfirmOverwrite);
    return {path, chosen == gif   ? QStringLiteral("gif")
                  : chosen == bmp ? QStringLiteral("bmp")
                                  : QStringLiteral("png")};
}

// The one local file a drag carries, or nothing.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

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
    {"Picture1",  Kind::Surface,    "",          kSurfaceGeometry,         1, nullptr,
     QT_TRANSLATE_NOOP("Form1", "The base map with the records plotted on it. Right-click to copy or save the "
                                "picture. With the picture focused, Up and Down step by one record, Page Up and "
                                "Page Down by ten, Ctrl+C copies.")},
    {"Text2",     Kind::SummaryBox, "",          {0, 608, 553, 18},       12, nullptr,
     QT_TRANSLATE_NOOP("Form1", "The record plotted last: date, time, latitude, longitude, depth, magnitude and "
                                "place.")},
    {"Text1",     Kind::PasteBox,   "",          {0, 632, 361, 73},        0, nullptr,
     QT_TRANSLATE_NOOP("Form1", "Paste a hypocentre list here, then press LOAD(IE) or LOAD(NN). A text file "
                                "dropped on the window, or opened with Ctrl+O, comes here too.")},
    {"Check2",    Kind::CheckBox,   "STAY",      {368, 640, 49, 17},      15, nullptr,
     QT_TRANSLATE_NOOP("Form1", "Keep what is drawn: records plotted while STAY is ticked pile up on the picture.")},
    {"Command8",  Kind::Button,     "ALL",       {368, 664, 49, 17},      14, &Form1::Command8_Click,
     QT_TRANSLATE_NOOP("Form1", "Plot every loaded record onto the picture. Ticks STAY.")},
    {"Command1",  Kind::Button,     "CLEAR",     {368, 680, 49, 17},      13, &Form1::Command1_Click,
     QT_TRANSLATE_NOOP("Form1", "Wipe the plotted records off the picture; the map stays.")},
    {"Command2",  Kind::Button,     "↑↑",        {424, 632, 57, 17},       2, &Form1::Command2_Click,
     QT_TRANSLATE_NOOP("Form1", "Back ten records, and plot.")},
    {"Command3",  Kind::Button,     "↑",         {424, 648, 57, 17},       3, &Form1::Command3_Click,
     QT_TRANSLATE_NOOP("Form1", "Back one record, and plot.")},
    {"Command4",  Kind::Button,     "↓",         {424, 664, 57, 17},       4, &Form1::Command4_Click,
     QT_TRANSLATE_NOOP("Form1", "On one record, and plot.")},
    {"Command5",  Kind::Button,     "↓↓",        {424, 680, 57, 17},       5, &Form1::Command5_Click,
     QT_TRANSLATE_NOOP("Form1", "On ten records, and plot.")},
    {"Command10", Kind::Button,     "LOAD(IE)",  {488, 632, 65, 17},       9, &Form1::Command10_Click,
     QT_TRANSLATE_NOOP("Form1", "Load the pasted list when it has a record on each line, its fields side by side, "
                                "separated by spaces.")},
    {"Command9",  Kind::Button,     "LOAD(NN)",  {488, 648, 65, 17},       8, &Form1::Command9_Click,
     QT_TRANSLATE_NOOP("Form1", "Load the pasted list when it has one field on each line, twelve lines to a "
                                "record. The box then shows the loaded table.")},
    {"Command6",  Kind::Button,     "DATA CLR",  {488, 664, 65, 17},       6, &Form1::Command6_Click,
     QT_TRANSLATE_NOOP("Form1", "Empty the paste box. The loaded records stay.")},
    {"Command7",  Kind::Button,     "COPY",      {488, 680, 65, 17},       7, &Form1::Command7_Click,
     QT_TRANSLATE_NOOP("Form1", "Copy the picture, 800 x 600 pixels, to the clipboard.")},
    {"Image11",   Kind::Thumbnail,  "",          {560, 608, 41, 57},      -1, &Form1::Image11_Click,
     QT_TRANSLATE_NOOP("Form1", "Map 1: the central Ryukyu Islands (Okinawa, Amami).")},
    {"Image12",   Kind::Thumbnail,  "",          {600, 608, 41, 57},      -1, &Form1::Image12_Click,
     QT_TRANSLATE_NOOP("Form1", "Map 2: Kyushu and its islands.")},
    {"Image13",   Kind::Thumbnail,  "",          {640, 608, 41, 57},      -1, &Form1::Image13_Click,
     QT_TRANSLATE_NOOP("Form1", "Map 3: Shikoku, Kinki and Chugoku.")},
    {"Image14",   Kind::Thumbnail,  "",          {680, 608, 41, 57},      -1, &Form1::Image14_Click,
     QT_TRANSLATE_NOOP("Form1", "Map 4: central Honshu (Chubu, Kanto).")},
    {"Image15",   Kind::Thumbnail,  "",          {720, 608, 41, 57},      -1, &Form1::Image15_Click,
     QT_TRANSLATE_NOOP("Form1", "Map 5: northern Honshu (Tohoku) and south-western Hokkaido.")},
    {"Image16",   Kind::Thumbnail,  "",          {760, 608, 41, 57},      -1, &Form1::Image16_Click,
     QT_TRANSLATE_NOOP("Form1", "Map 6: Hokkaido.")},
    {"alljapan",  Kind::Button,     "FAR EAST",  {560, 672, 153, 20},     10, &Form1::alljapan_Click,
     QT_TRANSLATE_NOOP("Form1", "Map 7: East Asia and the north-western Pacific, at a tenth of the scale.")},
    {"Check1",    Kind::CheckBox,   "x3 Depth",  {720, 672, 81, 17},      11, &Form1::Check1_Click,
     QT_TRANSLATE_NOOP("Form1", "Triple the depth lines. Acts on the Far East map only, where they are short.")},
    {"Image1",    Kind::Holder,     "",          {984, 320, 41, 33},      -1, nullptr, nullptr},
    {"Image2",    Kind::Holder,     "",          {984, 360, 41, 33},      -1, nullptr, nullptr},
    {"Image3",    Kind::Holder,     "",          {984, 400, 41, 33},      -1, nullptr, nullptr},
    {"Image4",    Kind::Holder,     "",          {984, 440, 41, 33},      -1, nullptr, nullptr},
    {"Image5",    Kind::Holder,     "",          {984, 480, 41, 33},      -1, nullptr, nullptr},
    {"Image6",    Kind::Holder,     "",          {984, 520, 41, 33},      -1, nullptr, nullptr},
    {"Image7",    Kind::Holder,     "",          {984, 560, 41, 33},      -1, nullptr, nullptr},
};
// clang-format on

Form1::Form1(QWidget* parent) : QWidget(parent) {
    showMessage_ = [this](QMessageBox::Icon icon, const QString& text) {
        // Standard error keeps what the user was told, for the session's log.
        std::fprintf(stderr, "eqmap: %s\n", qPrintable(Printable::text(text)));
        PlainMessageBox box(icon, windowTitle(), text, QMessageBox::Ok, this);
        box.exec();
    };
    placeOnClipboard_ = putOnSystemClipboard;
    chooseFile_ = [this](FileQuestion question) { return askForFile(this, question, lastFolder_); };
    askToReplace_ = [this](const QString& path) {
        return PlainMessageBox::ask(this, windowTitle(),
                                    tr("\"%1\" is there already. Do you want to replace it?").arg(path));
    };
    offerImport_ = [this](const QString& text) {
        std::fprintf(stderr, "eqmap: %s\n", qPrintable(Printable::text(text)));
        PlainMessageBox box(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
        QPushButton* import = box.addButton(tr("Import…"), QMessageBox::ActionRole);
        box.exec();
        return box.clickedButton() == import;
    };

    createControls();
    createActions();
    importFlow_ = std::make_unique<ImportFlow>(ImportFlow::Window{
        this,
        [this](QMessageBox::Icon icon, const QString& text) { showMessage_(icon, text); },
        [this](const QString& text) { return offerImport_(text); },
        [this](const QString& text) {
            setPasteText(text);
            Text1->setFocus();
        },
        [this] { return loadList(ListShape::SideBySide); },
        [this] { return currentMap(); },
        [this](std::vector<FigureEvent> events) { catalogueEvents_ = std::move(events); },
    });
    fetchFlow_ = std::make_unique<FetchFlow>(*importFlow_);
    // A text file dropped anywhere on the window, the paste box included, fills the paste box.
    setAcceptDrops(true);
    Text1->viewport()->installEventFilter(this);
    loadPictures();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::createControls() {
    setWindowTitle(QStringLiteral("TELVORA震源データ表示ツール"));
    // The controls stand in fixed places from the top-left corner: the window may grow and be
    // maximised, leaving them where they are, but never shrink so far that one is cut off.
    setMinimumSize(kClientSize);
    resize(kClientSize);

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
            (QLatin1String(control.name) == QLatin1String("Check1") ? Check1 : Check2) = box;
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
        if (control.tip) widget->setToolTip(tr(control.tip));
        if (control.tabIndex >= 0) tabOrder.emplace_back(control.tabIndex, widget);
    }

    // The keyboard visits the controls in the order of their tab index, the paste box first.
    std::sort(tabOrder.begin(), tabOrder.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    Text1->setFocus();
}

// The pictures are the program's own data, compiled in: nothing is decoded, at start-up or when
// a map is chosen, and the holders and the surface share the one copy of each.
void Form1::loadPictures() {
    for (const BaseMap& map : kBaseMaps)
        mapHolders_[map.number - 1]->setPicture(map.picture());
    for (int n = 1; n <= kThumbnailCount; ++n)
        thumbnails_[n - 1]->setPicture(thumbnailPicture(n));
    picture_.setPicture(mapHolders_[kStartupMap - 1]->picture());
}

void Form1::afterFirstPaint() {
    // The icon, for this window and every other of the program. Not needed for the first paint;
    // its pictures are read when the platform first draws it.
    QGuiApplication::setWindowIcon(eqmapIcon());
}

bool Form1::event(QEvent* event) {
    // Queued, what follows the first paint waits until the whole of it has been done.
    if (event->type() == QEvent::Paint && !firstPaintDone_) {
        firstPaintDone_ = true;
        QMetaObject::invokeMethod(this, &Form1::afterFirstPaint, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void Form1::Form_Load() {
    // User units: the top-left corner is (0, 600) and the bottom-right (800, 0), so y grows
    // upwards from the bottom edge and one unit is one pixel.
    picture_.Scale({0, qreal(kSurfaceSize.height())}, {qreal(kSurfaceSize.width()), 0});
    state_.View = baseMap(kStartupMap).view;
    state_.AppFolder = withTrailingSeparator(QCoreApplication::applicationDirPath());
    state_.ScratchFolder = ScratchFolder::choose(state_.AppFolder);
}

void Form1::setMessageSink(MessageSink sink) {
    showMessage_ = std::move(sink);
    offerImport_ = [this](const QString& text) {
        showMessage_(QMessageBox::Information, text);
        return false;
    };
}

void Form1::useScratchFolder(const QString& folder) {
    state_.ScratchFolder = withTrailingSeparator(folder);
}

QString Form1::pasteText() const {
    // The document separates paragraphs with the paragraph separator and breaks a line within
    // one (Shift+Enter) with the line separator; the box shows both as line breaks, and the
    // loads take both as line ends, CR LF.
    return asPasted(Text1->document()->toRawText());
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
    // While another program holds the scratch file the load waits; the window keeps repainting
    // meanwhile, but takes no input until the load is done.
    ListLoad load = ::loadList(pasteText(), shape, state_.ScratchFolder + QLatin1String(kScratchFileName),
                               [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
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
    ViewerActions::takeLoad(state_, std::move(load.fill));
    const QString notice = load.notices.message();
    if (notice.isEmpty()) return true;
    // Lines out of step in a paste that is a catalogue: the import reads it as it is meant.
    if (shape == ListShape::SideBySide && load.notices.lines.oddLines > 0 &&
        importFlow_->offerToImportPaste(pasteText().toUtf8(), notice))
        return true;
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
    // Nothing is repainted before the loop ends, so only the last record's summary can ever be
    // seen: the summary box is given that one alone.
    if (const auto summary = ViewerActions::plotAll(state_, picture_, Check1->isChecked()))
        showSummary(*summary);
}

void Form1::Command1_Click() {
    picture_.Cls();
}

void Form1::Check1_Click() {
    showSummary(ViewerActions::redrawRecord(state_, picture_, Check2->isChecked(), Check1->isChecked()));
}

// One action per command, wired once wherever it appears. Those of the picture answer their keys
// only while the picture has the focus (in the paste box the arrows are the box's own); saving,
// opening and fetching answer anywhere in the window.
void Form1::createActions() {
    const auto action = [this](const QString& text, const QKeySequence& keys, void (Form1::*slot)(),
                               Qt::ShortcutContext context, QWidget* on) {
        auto* made = new QAction(text, this);
        made->setShortcut(keys);
        made->setShortcutContext(context);
        connect(made, &QAction::triggered, this, slot);
        on->addAction(made);
        return made;
    };
    QAction* copy =
        action(tr("Copy picture"), QKeySequence::Copy, &Form1::Command7_Click, Qt::WidgetShortcut, Picture1);
    copy->setObjectName(QStringLiteral("copyPicture"));
    QAction* save =
        action(tr("Save picture as…"), QKeySequence::Save, &Form1::savePicture, Qt::WindowShortcut, this);
    save->setObjectName(QStringLiteral("savePicture"));
    QAction* open =
        action(tr("Open a list…"), QKeySequence::Open, &Form1::openList, Qt::WindowShortcut, this);
    open->setObjectName(QStringLiteral("openList"));
    QAction* fetch =
        action(tr("Fetch events…"), QKeySequence::Find, &Form1::fetchEvents, Qt::WindowShortcut, this);
    fetch->setObjectName(QStringLiteral("fetchEvents"));
    QAction* figure = action(tr("Figure…"), QKeySequence(Qt::CTRL | Qt::Key_E), &Form1::makeFigure,
                             Qt::WindowShortcut, this);
    figure->setObjectName(QStringLiteral("makeFigure"));
    // The steps are keys of the picture alone, in no menu.
    const struct {
        const char* name;
        const char* text;
        Qt::Key key;
        void (Form1::*slot)();
    } steps[] = {{"stepBackTen", QT_TR_NOOP("Back ten records"), Qt::Key_PageUp, &Form1::Command2_Click},
                 {"stepBack", QT_TR_NOOP("Back one record"), Qt::Key_Up, &Form1::Command3_Click},
                 {"stepOn", QT_TR_NOOP("On one record"), Qt::Key_Down, &Form1::Command4_Click},
                 {"stepOnTen", QT_TR_NOOP("On ten records"), Qt::Key_PageDown, &Form1::Command5_Click}};
    for (const auto& step : steps)
        action(tr(step.text), QKeySequence(step.key), step.slot, Qt::WidgetShortcut, Picture1)
            ->setObjectName(QLatin1String(step.name));

    // The picture's menu holds the actions the user looks for there; a menu of all the picture's
    // actions (Qt::ActionsContextMenu) would list the steps too.
    pictureMenu_ = new QMenu(this);
    pictureMenu_->setObjectName(QStringLiteral("pictureMenu"));
    pictureMenu_->addActions({copy, save, fetch, figure});
    Picture1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Picture1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pictureMenu_->exec(Picture1->mapToGlobal(at)); });
}

void Form1::savePicture() {
    const ChosenFile chosen = chooseFile_(FileQuestion::SavePicture);
    QString path = chosen.path;
    if (path.isEmpty()) return;
    // A name without an ending takes the one of the kind chosen; one with an ending the program
    // cannot write ("figure.pdf") is refused, and nothing is written, rather than saved under a
    // second ending ("figure.pdf.png") the user did not ask for.
    if (PictureFile::formatOf(path).isEmpty()) {
        if (!QFileInfo(path).suffix().isEmpty() || chosen.format.isEmpty()) {
            showMessage_(QMessageBox::Warning, PictureFile::unknownFormat(path));
            return;
        }
        path += u'.' + chosen.format;
    }
    if (QFileInfo(path).exists() && !askToReplace_(path)) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    if (QString error; !PictureFile::save(picture_.Image(), path, error))
        showMessage_(QMessageBox::Warning, error);
}

void Form1::makeFigure() {
    // What is loaded, as the paste box holds it, and the last import's or fetch's every event.
    qint64 unreadable = 0;
    const Conversion loaded = Conversion::ownList(pasteText(), Catalogue::Format::ListIe);
    FigureDialog dialog(FigureEvents::fromList(loaded.list, unreadable), catalogueEvents_, currentMap(),
                        this);
    dialog.exec();
}

void Form1::openList() {
    const QString path = chooseFile_(FileQuestion::OpenList).path;
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    takeListFile(path);
}

void Form1::takeListFile(const QString& path) {
    importFlow_->openFile(path);
}

void Form1::fetchEvents() {
    fetchFlow_->run();
}

// The base map shown: the one whose view is in force.
int Form1::currentMap() const {
    for (const BaseMap& map : kBaseMaps)
        if (map.view.OriginLon == state_.View.OriginLon && map.view.OriginLat == state_.View.OriginLat &&
            map.view.MapScale == state_.View.MapScale)
            return map.number;
    return kStartupMap;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    takeListFile(path);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // The paste box would type a dropped file's address; the window takes the file instead.
    if (watched == Text1->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (auto* drag = static_cast<QDragMoveEvent*>(event); !droppedFile(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        case QEvent::Drop:
            if (auto* drop = static_cast<QDropEvent*>(event); !droppedFile(drop->mimeData()).isEmpty()) {
                dropEvent(drop);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::Command7_Click() {
    if (!placeOnClipboard_(picture_.Image()))
        showMessage_(QMessageBox::Warning, tr("The picture could not be put on the clipboard."));
}

void Form1::chooseMap(int number) {
    showSummary(ViewerActions::chooseMap(state_, picture_, mapHolders_[number - 1]->picture(), number,
                                         Check2->isChecked(), Check1->isChecked()));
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
