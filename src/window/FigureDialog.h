#pragma once

#include "figure/FigureFile.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTimer;

// "Figure…": a figure of any region at any size, of the records loaded or of every event of the
// last import or fetch (without the 1000-record cap of a load), with a live preview, saved as
// PDF, SVG or PNG (with its world file). The window's own picture does not change.
// Widgets are named for the tests: "events", "region", "south", "north", "west", "east", "view",
// "width", "height", "dpi", "preview", "save".
class FigureDialog : public QDialog {
    Q_OBJECT

  public:
    // `loaded`: the records in the paste box; `catalogue`: every event that passed the last
    // import's or fetch's filters (empty when there was none); `currentMap` 1 .. 7.
    FigureDialog(std::vector<FigureEvent> loaded, std::vector<FigureEvent> catalogue, int currentMap,
                 QWidget* parent = nullptr);

    // The frame at the size asked for; nothing when the region or the size cannot be framed.
    std::optional<FigureFrame> frame(QSize size) const;
    // The events chosen.
    const std::vector<FigureEvent>& events() const;
    // Writes the figure at `path` (its kind from its ending) at the size and resolution asked.
    FigureFile::Result saveTo(const QString& path) const;
    // The preview as last drawn.
    QImage preview() const { return preview_; }

  private:
    void schedulePreview();
    void drawPreview();
    void save();

    std::vector<FigureEvent> loaded_;
    std::vector<FigureEvent> catalogue_;
    int currentMap_;
    QImage preview_;
    QComboBox* events_ = nullptr;
    QComboBox* region_ = nullptr;
    QDoubleSpinBox* south_ = nullptr;
    QDoubleSpinBox* north_ = nullptr;
    QDoubleSpinBox* west_ = nullptr;
    QDoubleSpinBox* east_ = nullptr;
    QComboBox* view_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QSpinBox* dpi_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* previewTimer_ = nullptr;
};
