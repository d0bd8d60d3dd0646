/*
 * Builds the figure dialog: a form of region, view, section line, size, colour and label options
 * over the loaded records or the last catalogue, with a live preview and Save as…. Every change
 * restarts a short single-shot timer, and when it fires drawPreview() sets which fields apply. It
 * then checks the style and the frame on the GUI thread and hands the drawing to a one-thread
 * pool. Each preview takes a rising generation number kept in a shared atomic: a job gives up once
 * a newer one is asked, and showPreview() ignores any result that is not the latest. Saving checks
 * the same style and frame at full size and writes them through FigureFile; the options, though
 * not the region or size, are restored on opening and saved on destruction.
 */
#include "window/FigureDialog.h"

#include "figure/FigureDecorations.h"
#include "figure/FigureEvents.h"
#include "figure/FigureSection.h"
#include "maps/BaseMaps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

// The preview's largest size, in pixels.
constexpr QSize kPreviewSize{480, 360};
// Item indices of the region, view and labels choices, in the order the constructor adds them.
enum Region { CurrentMap, Box, Events };
enum View { Oblique, Plan, Section };
enum Labels { NoLabels, AllLabels, LabelsFrom };
// The preview is drawn once the changes pause this long (ms): a held arrow key asks for one
// figure, not one a step.
constexpr int kPreviewPause = 40;

// Where the options are kept.
const QString kColourKey = QStringLiteral("figure/colour");
// Keys of the options kept between openings; the events, region, box, size and dpi are not kept.
const QString kDepthStepsKey = QStringLiteral("figure/depthSteps");
const QString kLabelsKey = QStringLiteral("figure/labels");
const QString kLabelsFromKey = QStringLiteral("figure/labelsFrom");
const QString kLegendKey = QStringLiteral("figure/legend");
const QString kTitleKey = QStringLiteral("figure/title");
const QString kViewKey = QStringLiteral("figure/view");
const QString kSectionLineKey = QStringLiteral("figure/sectionLine");
const QString kLineKey = QStringLiteral("figure/line"); // lat1, lon1, lat2, lon2
const QString kHalfWidthKey = QStringLiteral("figure/halfWidth");
const QString kExaggerationKey = QStringLiteral("figure/exaggeration");

// The value is set after the range so that it is not clamped to the spin box's default range.
QDoubleSpinBox* degrees(const QString& name, double low, double high, double value, QWidget* parent) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(low, high);
    spin->setDecimals(3);
    spin->setValue(value);
    return spin;
}

QDoubleSpinBox* decimal(const QString& name, double low, double high, int decimals, double value,
                        QWidget* parent) {
    // Built with three decimals, then narrowed to `decimals`.
    QDoubleSpinBox* spin = degrees(name, low, high, value, parent);
    spin->setDecimals(decimals);
    // Set again after the decimals change, so the value is rounded from the one asked, not from
    // the three-decimal copy.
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

// What the preview's thread keeps: the map of the last frame drawn, at its resolution.
struct FigureDialog::PreviewShared {
    std::atomic<quint64> latest{0}; // the generation last asked for: any older draw is dropped
    std::mutex mutex;               // over the map kept
    QImage map;
    QTransform geoToPixel;
    QSize size;
    QRect mapArea;
    double dotsPerInch = 0;

    // The map of `frame` at `dotsPerInch`: the one kept when the frame is the same.
    QImage mapFor(const FigureFrame& frame, double dotsPerInch) {
        // Held through the whole repaint, so the kept map and its key fields are never read
        // half-updated.
        const std::lock_guard lock(mutex);
        // The map is repainted only when size, map area, transform or dpi differ: a change of
        // colour, labels or title keeps the frame, so the map painting is skipped.
        if (map.isNull() || size != frame.size() || mapArea != frame.mapArea() ||
            geoToPixel != frame.geoToPixel() || this->dotsPerInch != dotsPerInch) {
            // If the image cannot be allocated, the null image is returned and the key fields keep
            // their old values, so the next call tries again.
            map = QImage(frame.size(), QImage::Format_RGB32);
            if (map.isNull()) return map;
            QPainter painter(&map);
            FigurePainter::paintMap(painter, frame, dotsPerInch);
            size = frame.size(), mapArea = frame.mapArea(), geoToPixel = frame.geoToPixel();
            this->dotsPerInch = dotsPerInch;
        }
        // Returned by value: QImage shares its data until written, so the caller's painting
        // detaches a copy and the kept map never gets marks.
        return map;
    }
};

// Both event lists are kept for the dialog's life; the preview jobs read them through spans, so
// they must not change while it lives.
FigureDialog::FigureDialog(std::vector<FigureEvent> loaded, std::vector<FigureEvent> catalogue,
                           int currentMap, QWidget* parent)
    : QDialog(parent), loaded_(std::move(loaded)), catalogue_(std::move(catalogue)), currentMap_(currentMap),
      previewShared_(std::make_shared<PreviewShared>()) {
    setWindowTitle(tr("Figure"));
    // One thread: a new job waits behind the running one, and clear() can drop the ones still
    // waiting.
    previewThread_.setMaxThreadCount(1);
    auto* form = new QFormLayout;

    events_ = new QComboBox(this);
    events_->setObjectName(QStringLiteral("events"));
    events_->addItem(tr("The records loaded (%n)", "", int(loaded_.size())));
    // When a catalogue is given it is offered and chosen first; events() maps index 1 to it.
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
    // The box starts on the current map's bounding box.
    const LatLonBox mapBox = baseMap(currentMap_).boundingBox();
    south_ = degrees(QStringLiteral("south"), -90, 90, mapBox.south, this);
    north_ = degrees(QStringLiteral("north"), -90, 90, mapBox.north, this);
    // Longitudes run from -180 to 360, so a box can reach past 180 east.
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
    view_->addItem(tr("Cross-section along a line"));
    sectionLine_ = new QCheckBox(tr("Mark the section's line on the map"), this);
    sectionLine_->setObjectName(QStringLiteral("sectionLine"));
    auto* viewRow = new QHBoxLayout;
    viewRow->addWidget(view_, 1);
    viewRow->addWidget(sectionLine_);
    form->addRow(tr("View:"), viewRow);

    // The section's line, A to A′, and its band.
    lat1_ = degrees(QStringLiteral("lat1"), -90, 90, 36, this);
    lon1_ = degrees(QStringLiteral("lon1"), -180, 360, 136, this);
    lat2_ = degrees(QStringLiteral("lat2"), -90, 90, 36, this);
    lon2_ = degrees(QStringLiteral("lon2"), -180, 360, 142, this);
    // Half-width from 0.1 to 20000 km at one decimal, 50 at first; exaggeration from 0.1 to 100.
    halfWidth_ = decimal(QStringLiteral("halfWidth"), 0.1, 20000, 1, 50, this);
    halfWidth_->setSuffix(tr(" km"));
    exaggeration_ = decimal(QStringLiteral("exaggeration"), 0.1, 100, 1, 1, this);
    exaggeration_->setPrefix(QStringLiteral("×"));
    auto* line = new QHBoxLayout;
    for (auto [label, spin] :
         {std::pair{tr("A"), lat1_}, std::pair{QString(), lon1_}, std::pair{tr("A′"), lat2_},
          std::pair{QString(), lon2_}, std::pair{tr("half-width"), halfWidth_},
          std::pair{tr("vertical"), exaggeration_}}) {
        // Each longitude follows its latitude without a label of its own.
        if (!label.isEmpty()) line->addWidget(new QLabel(label, this));
        line->addWidget(spin);
    }
    form->addRow(tr("Section line:"), line);

    // Sides from 1 to kLargestFigureSide pixels, 1600 by 1200 at 96 dpi at first.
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

    colour_ = new QComboBox(this);
    colour_->setObjectName(QStringLiteral("colour"));
    // Each colour item carries its ColourBy as data; restore() and style() go by the data, not the
    // index.
    colour_->addItem(tr("By depth"), int(ColourBy::Depth));
    colour_->addItem(tr("By time"), int(ColourBy::Time));
    colour_->addItem(tr("One colour"), int(ColourBy::None));
    depthSteps_ = new QLineEdit(this);
    depthSteps_->setObjectName(QStringLiteral("depthSteps"));
    depthSteps_->setPlaceholderText(tr("depth classes in km, e.g. 0,30,70,150,300,700"));
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colour_);
    colourRow->addWidget(depthSteps_, 1);
    form->addRow(tr("Colour:"), colourRow);

    labels_ = new QComboBox(this);
    labels_->setObjectName(QStringLiteral("labels"));
    labels_->addItem(tr("None"));
    labels_->addItem(tr("Every event"));
    labels_->addItem(tr("Events of at least"));
    // The least magnitude for labels, from -2 to 10 at one decimal.
    labelsFrom_ = decimal(QStringLiteral("labelsFrom"), -2, 10, 1, 6, this);
    labelsFrom_->setPrefix(QStringLiteral("M"));
    legend_ = new QCheckBox(tr("Legend, scale, axes and attribution"), this);
    legend_->setObjectName(QStringLiteral("legend"));
    legend_->setChecked(true);
    auto* labelsRow = new QHBoxLayout;
    labelsRow->addWidget(labels_);
    labelsRow->addWidget(labelsFrom_);
    labelsRow->addStretch(1);
    labelsRow->addWidget(legend_);
    form->addRow(tr("Labels:"), labelsRow);

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("title"));
    title_->setPlaceholderText(tr("the time range and the count of events"));
    form->addRow(tr("Title:"), title_);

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

    // restore() runs before the timer and the connections exist, so restoring starts no preview.
    restore();

    // The preview follows every change, once the changes pause.
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(kPreviewPause);
    connect(previewTimer_, &QTimer::timeout, this, &FigureDialog::drawPreview);
    for (QComboBox* combo : {events_, region_, view_, colour_, labels_})
        connect(combo, &QComboBox::currentIndexChanged, this, &FigureDialog::schedulePreview);
    for (QDoubleSpinBox* spin :
         {south_, north_, west_, east_, lat1_, lon1_, lat2_, lon2_, halfWidth_, exaggeration_, labelsFrom_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &FigureDialog::schedulePreview);
    for (QSpinBox* spin : {width_, height_, dpi_})
        connect(spin, &QSpinBox::valueChanged, this, &FigureDialog::schedulePreview);
    for (QLineEdit* edit : {depthSteps_, title_})
        connect(edit, &QLineEdit::textChanged, this, &FigureDialog::schedulePreview);
    for (QCheckBox* check : {legend_, sectionLine_})
        connect(check, &QCheckBox::toggled, this, &FigureDialog::schedulePreview);
    // The first preview is drawn at once, without the pause.
    drawPreview();
}

FigureDialog::~FigureDialog() {
    // The options are saved however the dialog goes.
    remember();
    // The preview's thread reads the events and posts to this dialog: it ends first.
    previewShared_->latest = ~quint64(0);
    // clear() drops the jobs not yet begun; waitForDone() waits for the running one.
    previewThread_.clear();
    previewThread_.waitForDone();
}

void FigureDialog::restore() {
    const QSettings settings;
    // An unknown saved colour leaves the first item, By depth, selected.
    if (const int colour = colour_->findData(settings.value(kColourKey, int(ColourBy::Depth)).toInt());
        colour >= 0)
        colour_->setCurrentIndex(colour);
    depthSteps_->setText(settings.value(kDepthStepsKey).toString());
    // Saved indices are clamped to the three items, so an out-of-range number still selects one.
    labels_->setCurrentIndex(std::clamp(settings.value(kLabelsKey, int(NoLabels)).toInt(), 0, 2));
    labelsFrom_->setValue(settings.value(kLabelsFromKey, 6.0).toDouble());
    legend_->setChecked(settings.value(kLegendKey, true).toBool());
    title_->setText(settings.value(kTitleKey).toString());
    view_->setCurrentIndex(std::clamp(settings.value(kViewKey, int(Oblique)).toInt(), 0, 2));
    sectionLine_->setChecked(settings.value(kSectionLineKey, false).toBool());
    // The line is put back only when all four ends were saved.
    const QVariantList line = settings.value(kLineKey).toList();
    if (line.size() == 4) {
        QDoubleSpinBox* const ends[] = {lat1_, lon1_, lat2_, lon2_};
        for (int i = 0; i < 4; ++i)
            ends[i]->setValue(line[i].toDouble());
    }
    // The current value is the fallback, so with nothing saved the defaults stay.
    halfWidth_->setValue(settings.value(kHalfWidthKey, halfWidth_->value()).toDouble());
    exaggeration_->setValue(settings.value(kExaggerationKey, exaggeration_->value()).toDouble());
}

void FigureDialog::remember() const {
    QSettings settings;
    // The colour is saved as its ColourBy value, the labels and view as their indices.
    settings.setValue(kColourKey, colour_->currentData().toInt());
    settings.setValue(kDepthStepsKey, depthSteps_->text().trimmed());
    settings.setValue(kLabelsKey, labels_->currentIndex());
    settings.setValue(kLabelsFromKey, labelsFrom_->value());
    settings.setValue(kLegendKey, legend_->isChecked());
    settings.setValue(kTitleKey, title_->text());
    settings.setValue(kViewKey, view_->currentIndex());
    settings.setValue(kSectionLineKey, sectionLine_->isChecked());
    settings.setValue(kLineKey, QVariantList{lat1_->value(), lon1_->value(), lat2_->value(), lon2_->value()});
    settings.setValue(kHalfWidthKey, halfWidth_->value());
    settings.setValue(kExaggerationKey, exaggeration_->value());
}

const std::vector<FigureEvent>& FigureDialog::events() const {
    // Index 1 exists only when a catalogue was given.
    return events_->currentIndex() == 1 ? catalogue_ : loaded_;
}

std::optional<FigureStyle> FigureDialog::style(QString* error) const {
    FigureStyle style;
    style.colour = ColourBy(colour_->currentData().toInt());
    // Depth classes: numbers, at least two, rising.
    const QString steps = depthSteps_->text().trimmed();
    if (!steps.isEmpty()) {
        // Fields are read in order; the first unreadable, infinite or not-rising one empties the
        // list, so "0,30,30" fails at the second 30.
        for (const QString& field : steps.split(u',')) {
            bool ok = false;
            const double km = field.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(km) || (!style.depthSteps.empty() && km <= style.depthSteps.back())) {
                style.depthSteps.clear();
                break;
            }
            style.depthSteps.push_back(km);
        }
        // An empty list or a single number fails here too: "100" gives one class and is refused.
        if (style.depthSteps.size() < 2) {
            if (error)
                *error =
                    tr("The depth classes \"%1\" are not at least two rising numbers of km, separated by "
                       "commas.")
                        .arg(steps);
            return std::nullopt;
        }
    }
    // Every event: a least magnitude of minus infinity lets any magnitude through; None leaves
    // labelsFrom as FigureStyle sets it.
    if (labels_->currentIndex() == AllLabels)
        style.labelsFrom = -std::numeric_limits<double>::infinity();
    else if (labels_->currentIndex() == LabelsFrom)
        style.labelsFrom = labelsFrom_->value();
    style.legend = legend_->isChecked();
    style.title = title_->text().trimmed();
    // The line's band on a map, when asked for; a section is drawn along it.
    if (view_->currentIndex() != Section && sectionLine_->isChecked()) {
        SectionLine marked;
        marked.lat1 = lat1_->value(), marked.lon1 = lon1_->value();
        marked.lat2 = lat2_->value(), marked.lon2 = lon2_->value();
        marked.halfWidthKm = halfWidth_->value();
        style.sectionLine = marked;
    }
    return style;
}

std::optional<SectionLine> FigureDialog::section() const {
    // Empty unless the view is the cross-section; only this line carries the exaggeration.
    if (view_->currentIndex() != Section) return std::nullopt;
    SectionLine line;
    line.lat1 = lat1_->value(), line.lon1 = lon1_->value();
    line.lat2 = lat2_->value(), line.lon2 = lon2_->value();
    line.halfWidthKm = halfWidth_->value();
    line.exaggeration = exaggeration_->value();
    return line;
}

// Empty when the view is not a section, when the line has no geometry or when the style fails.
std::optional<SectionFrame> FigureDialog::sectionFrame(QSize size, double dotsPerInch) const {
    const std::optional<SectionLine> line = section();
    if (!line) return std::nullopt;
    const std::optional<SectionGeometry> geometry = SectionGeometry::of(*line);
    const std::optional<FigureStyle> figureStyle = style();
    if (!geometry || !figureStyle) return std::nullopt;
    return SectionFrame::make(*geometry, events(), size, dotsPerInch, figureStyle->legend);
}

QString FigureDialog::unframedSection() {
    return tr("The section cannot be drawn at this size: its plot would be under a pixel high or wide; "
              "change the size or the exaggeration.");
}

std::optional<FigureFrame> FigureDialog::frame(QSize size, double dotsPerInch) const {
    // The section view has no map: frames the plan, for a caller that asks.
    const FigureView view = view_->currentIndex() == Oblique ? FigureView::Oblique : FigureView::Plan;
    const std::optional<FigureStyle> figureStyle = style();
    // As FigureJob frames: the decorations take their room before the map is fitted.
    const QMargins margins =
        figureStyle ? FigureDecorations::margins(*figureStyle, view, size, dotsPerInch) : QMargins();
    // The region's index chooses the framing; the events' extent frames each event's place, along
    // with the deepest depth.
    switch (region_->currentIndex()) {
    case CurrentMap:
        return FigureFrame::forMap(currentMap_, size, view, margins);
    case Box:
        return FigureFrame::forBox({south_->value(), north_->value(), west_->value(), east_->value()}, size,
                                   view, margins);
    default: {
        std::vector<FigureFrame::Place> places;
        places.reserve(events().size());
        for (const FigureEvent& e : events())
            places.push_back({e.lat, e.lon});
        return FigureFrame::forPlaces(places, FigureEvents::deepestKm(events()), size, view, margins);
    }
    }
}

QString FigureDialog::unframed() {
    return tr("This region cannot be framed: south below north, each side at least 0.001 degrees "
              "(and events to frame, for the events' extent).");
}

// True while the pause runs or while the last preview asked has not been shown; a refusal counts
// as shown.
bool FigureDialog::previewPending() const {
    return previewTimer_->isActive() || shownGeneration_ != askedGeneration_;
}

void FigureDialog::schedulePreview() {
    previewTimer_->start();
}

void FigureDialog::drawPreview() {
    // The same figure at a fraction of its size: frames scale as a whole, so the preview shows
    // what the file will, with the lines and marks scaled by the same fraction.
    for (QDoubleSpinBox* spin : {south_, north_, west_, east_})
        spin->setEnabled(region_->currentIndex() == Box);
    const bool sectionView = view_->currentIndex() == Section;
    sectionLine_->setEnabled(!sectionView);
    for (QDoubleSpinBox* spin : {lat1_, lon1_, lat2_, lon2_, halfWidth_})
        spin->setEnabled(sectionView || sectionLine_->isChecked());
    exaggeration_->setEnabled(sectionView);
    labelsFrom_->setEnabled(labels_->currentIndex() == LabelsFrom);
    depthSteps_->setEnabled(colour_->currentData().toInt() == int(ColourBy::Depth));

    // Generations only rise; the new one is published first, so any job still waiting or running
    // sees that it is stale.
    const quint64 generation = ++askedGeneration_;
    previewShared_->latest = generation;
    // A refusal is shown at once and counts as the shown generation.
    const auto refuse = [&](const QString& why) {
        shownGeneration_ = generation;
        preview_ = QImage();
        previewLabel_->setPixmap(QPixmap());
        status_->setText(why);
    };
    QString styleError;
    std::optional<FigureStyle> figureStyle = style(&styleError);
    if (!figureStyle) return refuse(styleError);
    const QSize asked(width_->value(), height_->value());
    // Fitted to the preview area with the aspect kept, at least one pixel each way: 1600×1200
    // asked shows at 480×360.
    const QSize shown = asked.scaled(kPreviewSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // 480/1600 gives 0.3, so 96 dpi becomes 28.8 and the lines and marks shrink with the figure.
    const double fraction = double(shown.width()) / asked.width();
    const double dotsPerInch = dpi_->value() * fraction;
    const std::span<const FigureEvent> drawn = events();
    const std::shared_ptr<PreviewShared> shared = previewShared_;
    // The preview about to start makes any job still waiting stale.
    previewThread_.clear(); // one waiting and not begun is already stale
    if (const std::optional<SectionLine> line = section()) {
        const std::optional<SectionGeometry> geometry = SectionGeometry::of(*line);
        if (!geometry) return refuse(SectionGeometry::fault(*line));
        // The section's frame looks at every event in the band: found on the preview's thread.
        const FigureStyle look = *figureStyle;
        const double fullDotsPerInch = dpi_->value();
        // The job gets copies of the geometry, style and sizes; only the dialog and the events are
        // shared with it.
        previewThread_.start([this, shared, generation, drawn, geometry = *geometry, look, asked, shown,
                              dotsPerInch, fullDotsPerInch] {
            // Dropped before any work if a newer preview was asked while this one waited.
            if (shared->latest != generation) return;
            const std::optional<SectionFrame> at =
                SectionFrame::make(geometry, drawn, shown, dotsPerInch, look.legend);
            QImage image;
            FigureCounts counts;
            QString refusal;
            // Refused when either the preview or the full size cannot be framed, so the preview
            // never shows a section the file would refuse.
            if (!at || !SectionFrame::make(geometry, drawn, asked, fullDotsPerInch, look.legend)) {
                refusal = unframedSection();
            } else {
                image = QImage(at->size(), QImage::Format_RGB32);
                // A failed allocation leaves a null image and zero counts, which show as an empty
                // preview.
                if (!image.isNull()) {
                    QPainter painter(&image);
                    counts = FigureSection::paint(painter, *at, drawn, look, dotsPerInch).figure;
                }
            }
            // Checked again after the drawing so a stale result is not posted; showPreview()
            // checks once more on the GUI thread.
            if (shared->latest != generation) return;
            // Queued onto the dialog's thread; the destructor waits for the pool, so the dialog
            // outlives the job.
            QMetaObject::invokeMethod(
                this,
                [this, generation, image, counts, refusal] {
                    showPreview(generation, image, counts, refusal);
                },
                Qt::QueuedConnection);
        });
        return;
    }
    const std::optional<FigureFrame> previewFrame = frame(shown, dotsPerInch);
    // Both the preview frame and the full-size frame must exist, so the preview refuses what the
    // save would refuse.
    if (!previewFrame || !frame(asked, dpi_->value())) return refuse(unframed());

    // Drawn on the preview's thread from here: the events never change while the dialog lives,
    // and it waits for the thread before it goes.
    const FigureFrame at = *previewFrame;
    const FigureStyle look = *figureStyle;
    previewThread_.start([this, shared, generation, drawn, at, look, dotsPerInch] {
        if (shared->latest != generation) return;
        // The kept map is reused when the frame and dpi match the last job's; the marks go on a
        // copy.
        QImage image = shared->mapFor(at, dotsPerInch);
        FigureCounts counts;
        if (!image.isNull()) {
            QPainter painter(&image);
            counts = FigurePainter::paintMarks(painter, at, drawn, look, dotsPerInch);
            FigurePainter::paintAround(painter, at, drawn, look, counts, dotsPerInch);
        }
        if (shared->latest != generation) return;
        QMetaObject::invokeMethod(
            this, [this, generation, image, counts] { showPreview(generation, image, counts, {}); },
            Qt::QueuedConnection);
    });
}

void FigureDialog::showPreview(quint64 generation, const QImage& image, const FigureCounts& counts,
                               const QString& refusal) {
    if (generation != askedGeneration_) return; // a newer one is on its way
    shownGeneration_ = generation;
    if (!refusal.isEmpty()) {
        preview_ = QImage();
        previewLabel_->setPixmap(QPixmap());
        status_->setText(refusal);
        return;
    }
    preview_ = image;
    previewLabel_->setPixmap(QPixmap::fromImage(preview_));
    // Counts are clamped to INT_MAX for %n, and the part after the comma only appears when some
    // events fall outside, as in "120 events on the figure, 3 off it."
    QString text =
        tr("%n event(s) on the figure", "", int(std::min<qint64>(counts.drawn, INT_MAX))) +
        (counts.outside > 0
             ? QStringLiteral(", ") + tr("%n off it", "", int(std::min<qint64>(counts.outside, INT_MAX)))
             : QString()) +
        u'.';
    status_->setText(text);
}

// Makes the same checks with the same messages as the preview, at full size and dpi; nothing drawn
// for the preview is reused.
FigureFile::Result FigureDialog::saveTo(const QString& path) const {
    FigureFile::Result refused;
    QString styleError;
    std::optional<FigureStyle> figureStyle = style(&styleError);
    if (!figureStyle) {
        refused.error = styleError;
        return refused;
    }
    if (const std::optional<SectionLine> line = section()) {
        // As the command line draws a section: no map, no world file.
        if (!SectionGeometry::of(*line)) {
            refused.error = SectionGeometry::fault(*line);
            return refused;
        }
        const double dotsPerInch = dpi_->value();
        const std::optional<SectionFrame> full =
            sectionFrame(QSize(width_->value(), height_->value()), dotsPerInch);
        if (!full) {
            refused.error = unframedSection();
            return refused;
        }
        const std::span<const FigureEvent> drawn = events();
        // The section is painted through the callback at its own frame's size, with no map.
        return FigureFile::save(path, full->size(), dotsPerInch, [&](QPainter& painter) {
            return FigureSection::paint(painter, *full, drawn, *figureStyle, dotsPerInch).figure;
        });
    }
    const std::optional<FigureFrame> full = frame(QSize(width_->value(), height_->value()), dpi_->value());
    if (!full) {
        refused.error = unframed();
        return refused;
    }
    // A map figure is written by FigureFile from the full frame, the chosen events and the style.
    return FigureFile::save(path, *full, events(), *figureStyle, dpi_->value());
}

void FigureDialog::save() {
    QString chosenFilter;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save figure as"), QString(), tr("PDF (*.pdf);;SVG (*.svg);;PNG with world file (*.png)"),
        &chosenFilter);
    if (path.isEmpty()) return;
    // The kind is taken from the path; a path of no known kind is refused before any drawing.
    if (!FigureFile::kindOf(path)) {
        QMessageBox::warning(this, windowTitle(), FigureFile::unknownKind(path));
        return;
    }
    const FigureFile::Result saved = saveTo(path);
    // A refusal or failed write is shown; a success says nothing and the dialog stays open.
    if (!saved.ok) QMessageBox::warning(this, windowTitle(), saved.error);
}
