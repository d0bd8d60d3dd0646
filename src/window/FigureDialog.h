#pragma once

#include "figure/FigureFile.h"
#include "figure/FigureSection.h"

#include <QDialog>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimer;

// "Figure…": a figure of any region at any size, of the records loaded or of every event of the
// last import or fetch (without the 1000-record cap of a load), with a live preview, saved as
// PDF, SVG or PNG (with its world file). The window's own picture does not change.
//
// The options of the style (colour, depth steps, labels, legend, title, view and the section's
// line) are kept between openings in the program's settings.
//
// The preview is drawn on a thread of its own, so that the window never waits for it: a change
// asks for a new one and a preview already asked for but not yet shown is dropped. The map of
// the preview's frame is kept, so that a change of the events' look redraws only the events and
// the decorations.
//
// Widgets are named for the tests: "events", "region", "south", "north", "west", "east", "view",
// "width", "height", "dpi", "colour", "depthSteps", "labels", "labelsFrom", "legend", "title",
// "sectionLine", "lat1", "lon1", "lat2", "lon2", "halfWidth", "exaggeration", "preview", "save".
class FigureDialog : public QDialog {
    Q_OBJECT

  public:
    // `loaded`: the records in the paste box; `catalogue`: every event that passed the last
    // import's or fetch's filters (empty when there was none); `currentMap` 1 .. 7.
    FigureDialog(std::vector<FigureEvent> loaded, std::vector<FigureEvent> catalogue, int currentMap,
                 QWidget* parent = nullptr);
    // Keeps the options, and waits for a preview being drawn.
    ~FigureDialog() override;

    // The frame at the size asked for, with the decorations' room around the map at
    // `dotsPerInch`; nothing when the region or the size cannot be framed. The section view
    // frames the plan here; its own frame is sectionFrame().
    std::optional<FigureFrame> frame(QSize size, double dotsPerInch) const;
    // The section's frame at the size asked for, for the events chosen; nothing in the plan and
    // oblique views, or when the line or the size makes no section.
    std::optional<SectionFrame> sectionFrame(QSize size, double dotsPerInch) const;
    // The events chosen.
    const std::vector<FigureEvent>& events() const;
    // The style the fields give; nothing, with `error` set, when the depth steps do not read.
    std::optional<FigureStyle> style(QString* error = nullptr) const;
    // The cross-section's line when the view is the section; nothing for the plan and oblique views.
    std::optional<SectionLine> section() const;
    // Writes the figure at `path` (its kind from its ending) at the size and resolution asked.
    FigureFile::Result saveTo(const QString& path) const;
    // The preview as last drawn, and whether a newer one is asked for or being drawn.
    QImage preview() const { return preview_; }
    bool previewPending() const;

  private:
    struct PreviewShared;
    void restore();
    void remember() const;
    static QString unframed();        // why a region cannot be framed
    static QString unframedSection(); // why a section cannot be drawn at the size asked
    void schedulePreview();
    void drawPreview();
    // `refusal`: why no preview could be drawn, shown in its place.
    void showPreview(quint64 generation, const QImage& image, const FigureCounts& counts,
                     const QString& refusal);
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
    QComboBox* colour_ = nullptr;
    QLineEdit* depthSteps_ = nullptr;
    QComboBox* labels_ = nullptr;
    QDoubleSpinBox* labelsFrom_ = nullptr;
    QCheckBox* legend_ = nullptr;
    QLineEdit* title_ = nullptr;
    QCheckBox* sectionLine_ = nullptr;
    QDoubleSpinBox* lat1_ = nullptr;
    QDoubleSpinBox* lon1_ = nullptr;
    QDoubleSpinBox* lat2_ = nullptr;
    QDoubleSpinBox* lon2_ = nullptr;
    QDoubleSpinBox* halfWidth_ = nullptr;
    QDoubleSpinBox* exaggeration_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* previewTimer_ = nullptr;

    // One thread draws the previews, one at a time; what it keeps between them (the map of the
    // last frame) is shared with it.
    QThreadPool previewThread_;
    std::shared_ptr<PreviewShared> previewShared_;
    quint64 askedGeneration_ = 0; // the last preview asked for
    quint64 shownGeneration_ = 0; // the last shown, or refused
};
