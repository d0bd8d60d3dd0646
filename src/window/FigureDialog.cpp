#include "window/FigureDialog.h"

#include "figure/FigureEvents.h"
#include "maps/BaseMaps.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The preview's largest size, in pixels.
constexpr QSize kPreviewSize{480, 360};
enum Region { CurrentMap, Box, Events };

QDoubleSpinBox* degrees(const QString& name, double low, double high, double value, QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setDecimals(3);
    spin->setValue(value);
    return spin;
}

QSpinBox* whole(const QString& name, int low, int high, int value, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

} // namespace

FigureDialog::FigureDialog(std::vector<FigureEvent> loaded, std::vector<FigureEvent> catalogue,
                           int currentMap, QWidget* parent)
    : QDialog(parent), loaded_(std::move(loaded)), catalogue_(std::move(catalogue)), currentMap_(currentMap) {
    setWindowTitle(tr("Figure"));
    auto* form = new QFormLayout;

    events_ = new QComboBox(this);
    events_->setObjectName(QStringLiteral("events"));
    events_->addItem(tr("The records loaded (%n)", "", int(loaded_.size())));
    if (!catalogue_.empty()) {
        events_->addItem(tr("Every event of the last import or fetch (%n)", "", int(catalogue_.size())));
        events_->setCurrentIndex(1);
    }
    form->addRow(tr("Events:"), events_);

    region_ = new QComboBox(this);
    region_->setObjectName(QStringLiteral("region"));
    region_->addItem(tr("The current map's (map %1)").arg(currentMap_));
    region_->addItem(tr("A box of latitudes and longitudes"));
    region_->addItem(tr("The events' extent"));
    form->addRow(tr("Region:"), region_);
    const LatLonBox mapBox = baseMap(currentMap_).boundingBox();
    south_ = degrees(QStringLiteral("south"), -90, 90, mapBox.south, this);
    north_ = degrees(QStringLiteral("north"), -90, 90, mapBox.north, this);
    west_ = degrees(QStringLiteral("west"), -180, 360, mapBox.west, this);
    east_ = degrees(QStringLiteral("east"), -180, 360, mapBox.east, this);
    auto* box = new QHBoxLayout;
    for (auto [label, spin] : {std::pair{tr("S"), south_}, std::pair{tr("N"), north_},
                               std::pair{tr("W"), west_}, std::pair{tr("E"), east_}}) {
        box->addWidget(new QLabel(label, this));
        box->addWidget(spin);
    }
    form->addRow(tr("Box (degrees):"), box);

    view_ = new QComboBox(this);
    view_->setObjectName(QStringLiteral("view"));
    view_->addItem(tr("Oblique (hypocentres below their epicentres)"));
    view_->addItem(tr("Plan (epicentres)"));
    form->addRow(tr("View:"), view_);

    width_ = whole(QStringLiteral("width"), 1, kLargestFigureSide, 1600, this);
    height_ = whole(QStringLiteral("height"), 1, kLargestFigureSide, 1200, this);
    dpi_ = whole(QStringLiteral("dpi"), 10, 2400, 96, this);
    auto* size = new QHBoxLayout;
    size->addWidget(width_);
    size->addWidget(new QLabel(QStringLiteral("×"), this));
    size->addWidget(height_);
    size->addWidget(new QLabel(tr("pixels at"), this));
    size->addWidget(dpi_);
    size->addWidget(new QLabel(tr("dpi"), this));
    form->addRow(tr("Size:"), size);

    previewLabel_ = new QLabel(this);
    previewLabel_->setObjectName(QStringLiteral("preview"));
    previewLabel_->setMinimumSize(kPreviewSize);
    previewLabel_->setAlignment(Qt::AlignCenter);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("figureStatus"));
    status_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* saveButton = buttons->addButton(tr("Save as…"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("save"));
    connect(saveButton, &QPushButton::clicked, this, &FigureDialog::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(previewLabel_, 1);
    layout->addWidget(status_);
    layout->addWidget(buttons);

    // The preview follows every change, once the changes pause.
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(150);
    connect(previewTimer_, &QTimer::timeout, this, &FigureDialog::drawPreview);
    for (QComboBox* combo : {events_, region_, view_})
        connect(combo, &QComboBox::currentIndexChanged, this, &FigureDialog::schedulePreview);
    for (QDoubleSpinBox* spin : {south_, north_, west_, east_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &FigureDialog::schedulePreview);
    for (QSpinBox* spin : {width_, height_, dpi_})
        connect(spin, &QSpinBox::valueChanged, this, &FigureDialog::schedulePreview);
    drawPreview();
}

const std::vector<FigureEvent>& FigureDialog::events() const {
    return events_->currentIndex() == 1 ? catalogue_ : loaded_;
}

std::optional<FigureFrame> FigureDialog::frame(QSize size) const {
    const FigureView view = view_->currentIndex() == 1 ? FigureView::Plan : FigureView::Oblique;
    switch (region_->currentIndex()) {
    case CurrentMap:
        return FigureFrame::forMap(currentMap_, size, view);
    case Box:
        return FigureFrame::forBox({south_->value(), north_->value(), west_->value(), east_->value()}, size,
                                   view);
    default: {
        std::vector<FigureFrame::Place> places;
        places.reserve(events().size());
        for (const FigureEvent& e : events())
            places.push_back({e.lat, e.lon});
        return FigureFrame::forPlaces(places, FigureEvents::deepestKm(events()), size, view);
    }
    }
}

void FigureDialog::schedulePreview() {
    previewTimer_->start();
}

void FigureDialog::drawPreview() {
    // The same figure at a fraction of its size: frames scale as a whole, so the preview shows
    // what the file will, with the lines and marks scaled by the same fraction.
    for (QDoubleSpinBox* spin : {south_, north_, west_, east_})
        spin->setEnabled(region_->currentIndex() == Box);
    const QSize asked(width_->value(), height_->value());
    const QSize shown = asked.scaled(kPreviewSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    const double fraction = double(shown.width()) / asked.width();
    const std::optional<FigureFrame> previewFrame = frame(shown);
    if (!previewFrame || !frame(asked)) {
        preview_ = QImage();
        previewLabel_->setPixmap(QPixmap());
        status_->setText(
            tr("This region cannot be framed: south below north, each side at least 0.001 degrees "
               "(and events to frame, for the events' extent)."));
        return;
    }
    FigureCounts counts;
    preview_ = FigureFile::raster(*previewFrame, events(), FigureStyle{}, dpi_->value() * fraction, counts);
    previewLabel_->setPixmap(QPixmap::fromImage(preview_));
    status_->setText(
        tr("%n event(s) on the figure", "", int(std::min<qint64>(counts.drawn, INT_MAX))) +
        (counts.outside > 0
             ? QStringLiteral(", ") + tr("%n off it", "", int(std::min<qint64>(counts.outside, INT_MAX)))
             : QString()) +
        u'.');
}

FigureFile::Result FigureDialog::saveTo(const QString& path) const {
    const std::optional<FigureFrame> full = frame(QSize(width_->value(), height_->value()));
    if (!full) {
        FigureFile::Result refused;
        refused.error = status_->text();
        return refused;
    }
    return FigureFile::save(path, *full, events(), FigureStyle{}, dpi_->value());
}

void FigureDialog::save() {
    QString chosenFilter;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save figure as"), QString(), tr("PDF (*.pdf);;SVG (*.svg);;PNG with world file (*.png)"),
        &chosenFilter);
    if (path.isEmpty()) return;
    if (!FigureFile::kindOf(path)) {
        QMessageBox::warning(this, windowTitle(), FigureFile::unknownKind(path));
        return;
    }
    const FigureFile::Result saved = saveTo(path);
    if (!saved.ok) QMessageBox::warning(this, windowTitle(), saved.error);
}
