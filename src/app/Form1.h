#pragma once

#include "ImageControl.h"
#include "PictureBox.h"
#include "SurfaceView.h"
#include "ViewerState.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>

// The viewer's one window: the drawing surface, the paste box, the summary box, the buttons,
// the check boxes, the map thumbnails and the hidden holders of the base maps. Each click runs
// one procedure from start to end; the controls are laid out in fixed pixel places.
class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(QWidget* parent = nullptr);

    ViewerState state;
    PictureBox picture;

    SurfaceView* Picture1;
    QLineEdit* Text2;      // the summary box
    QPlainTextEdit* Text1; // the paste box
    QCheckBox* Check2;     // "STAY"
    QCheckBox* Check1;     // "x3 Depth"
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QPushButton* Command9;
    QPushButton* Command10;
    QPushButton* alljapan;
    std::array<ImageControl*, 7> mapHolders{}; // Image1 .. Image7, hidden
    std::array<ImageControl*, 6> thumbnails{}; // Image11 .. Image16

    // How the window tells the user something; tests replace it to keep the run unattended.
    std::function<void(QMessageBox::Icon, const QString&)> showMessage;
    // Puts a picture on the system clipboard; false when the clipboard did not take it.
    std::function<bool(const QImage&)> placeOnClipboard;

    // The paste box's text with each line break as CR LF, and its replacement.
    QString pasteText() const;
    void setPasteText(const QString& crlfText);

  public slots:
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

  protected:
    bool event(QEvent* event) override;

  private:
    void PlotRecord();
    bool loadList(const QString& normalised);
    void chooseMap(int number);
    void createControls();
    void loadPictures();
    void decodeHiddenMaps();

    bool hiddenMapsDecoded = false;
};
