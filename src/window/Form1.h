#pragma once

// The window, its controls and its procedures keep the names the viewer has always given them
// (Form1, Picture1, Text1, Command10_Click, ...) rather than Qt's casing; names of our own follow Qt.

#include "figure/FigurePainter.h"
#include "list/ListLoader.h"
#include "maps/BaseMaps.h"
#include "picture/PictureBox.h"
#include "viewer/ViewerState.h"

#include <QMessageBox>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class FetchFlow;
class ImageControl;
class ImportFlow;
class QAction;
class QCheckBox;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class SurfaceView;

// The viewer's one window: the drawing surface, the paste box, the summary box, the buttons,
// the check boxes, the map thumbnails and the hidden holders of the base maps, each in a fixed
// pixel place and named (objectName) as the window knows it: "Picture1", "Text1", "Command10",
// "Image11", ... Each click runs one procedure from start to end.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // What the window holds, read back by tests and benchmarks; they drive it through its
    // controls, found by name.
    const ViewerState& state() const { return state_; }
    const QImage& keptImage() { return picture_.Image(); }
    // The paste box's text as the loads read it: each line break as CR LF.
    QString pasteText() const;

    // Opens a list (or catalogue) file as Ctrl+O and a drop do: a list into the paste box, not
    // loaded; a catalogue through the import dialog, into the paste box and loaded.
    void openFile(const QString& path) { takeListFile(path); }

    // Where loads put the scratch file, instead of the program's folder.
    void useScratchFolder(const QString& folder);
    // How the window tells the user something; tests replace it to keep the run unattended. The
    // offer to import (below) then goes through the sink too, and is declined, unless a test
    // sets the offer's own hook after this.
    using MessageSink = std::function<void(QMessageBox::Icon, const QString&)>;
    void setMessageSink(MessageSink sink);
    // Puts a picture on the system clipboard; returns false when the clipboard did not take it.
    using Clipboard = std::function<bool(const QImage&)>;
    void setClipboard(Clipboard clipboard) { placeOnClipboard_ = std::move(clipboard); }
    // Asks the user for a file to save the picture in, or to open a list from; an empty answer
    // is no file. For a picture, the kind chosen in the dialog ("png", "gif", "bmp") gives the
    // ending of a name typed without one. Tests replace the dialog.
    enum class FileQuestion { SavePicture, OpenList };
    struct ChosenFile {
        ChosenFile(QString path = {}, QString format = {})
            : path(std::move(path)), format(std::move(format)) {}
        QString path;
        QString format;
    };
    using FileChooser = std::function<ChosenFile(FileQuestion)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // Asks whether the file at the path given, which is there already, is to be replaced.
    using ReplaceQuestion = std::function<bool(const QString&)>;
    void setReplaceQuestion(ReplaceQuestion question) { askToReplace_ = std::move(question); }
    // Tells what a load of misaligned lines found, offering to import the paste, which looks
    // like a catalogue, instead; true when the user takes the offer ("Import…").
    using ImportOffer = std::function<bool(const QString&)>;
    void setImportOffer(ImportOffer offer) { offerImport_ = std::move(offer); }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private slots:
    void Form_Load();
    void Command10_Click(); // "LOAD(IE)"
    void Command9_Click();  // "LOAD(NN)"
    void Command6_Click();  // "DATA CLR"
    void Command2_Click();  // "↑↑"
    void Command3_Click();  // "↑"
    void Command4_Click();  // "↓"
    void Command5_Click();  // "↓↓"
    void Command8_Click();  // "ALL"
    void Command1_Click();  // "CLEAR"
    void Check1_Click();    // "x3 Depth"
    void Command7_Click();  // "COPY"
    void Image11_Click();
    void Image12_Click();
    void Image13_Click();
    void Image14_Click();
    void Image15_Click();
    void Image16_Click();
    void alljapan_Click();
    void savePicture(); // "Save picture as…", Ctrl+S
    void openList();    // Ctrl+O
    void fetchEvents(); // "Fetch events…", Ctrl+F

  private:
    enum class Kind { Surface, SummaryBox, PasteBox, Button, CheckBox, Thumbnail, Holder };
    // One control of the window: its name, kind, caption, place and size, its place in the tab
    // order (-1: takes no focus), the procedure its click runs, and what its tooltip says.
    struct Control {
        const char* name;
        Kind kind;
        const char* caption;
        QRect geometry;
        int tabIndex;
        void (Form1::*click)();
        const char* tip;
    };
    static const Control kControls[];

    void PlotRecord();
    void showSummary(const QString& summary);
    bool loadList(ListShape shape);
    void setPasteText(const QString& crlfText);
    void chooseMap(int number);
    void createControls();
    void createActions();
    // A list file into the paste box, not loaded; a catalogue through the import, loaded.
    void takeListFile(const QString& path);
    int currentMap() const;
    void loadPictures();
    void afterFirstPaint();
    // "Figure…": a figure of what is loaded, or of the last import's or fetch's every event.
    void makeFigure();

    ViewerState state_;
    PictureBox picture_;
    MessageSink showMessage_;
    Clipboard placeOnClipboard_;
    FileChooser chooseFile_;
    ReplaceQuestion askToReplace_;
    ImportOffer offerImport_;
    QString lastFolder_; // where the last picture was saved or list opened
    // Catalogues (opened, dropped, pasted) and fetches into the paste box, and loaded.
    std::unique_ptr<ImportFlow> importFlow_;
    std::unique_ptr<FetchFlow> fetchFlow_;
    std::vector<FigureEvent> catalogueEvents_; // every event the last import or fetch let through

    SurfaceView* Picture1 = nullptr;
    QLineEdit* Text2 = nullptr;                                // the summary box
    QPlainTextEdit* Text1 = nullptr;                           // the paste box
    QCheckBox* Check2 = nullptr;                               // "STAY"
    QCheckBox* Check1 = nullptr;                               // "x3 Depth"
    std::array<ImageControl*, kBaseMaps.size()> mapHolders_{}; // Image1 .. Image7, hidden
    std::array<ImageControl*, kThumbnailCount> thumbnails_{};  // Image11 .. Image16
    QMenu* pictureMenu_ = nullptr; // made once: "Copy picture", "Save picture as…", "Fetch events…"
    bool firstPaintDone_ = false;
};
