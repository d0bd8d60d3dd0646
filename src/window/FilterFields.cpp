/*
 * Builds the shared filter rows of a form: the region (the window's map, each base map, a box of
 * latitudes and longitudes and, when asked, everywhere), the box's four sides, shown only while
 * the box is chosen, and a least magnitude and a depth range, each off until its tick is set. Any
 * change of any of these fields emits changed(). fill() copies the current choice into a
 * Catalogue::Filter. The time zone's choice exists only once makeZoneChoice() has been called, and
 * zone() gives JST until then.
 */
#include "window/FilterFields.h"

#include "maps/BaseMaps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

// The range and decimals are set before the value, since setValue clamps and rounds to what the
// box allows at that moment: with the default top of 99.99, the depth of 100 would be clamped.
QDoubleSpinBox* number(QWidget* parent, const char* name, double least, double most, double value,
                       int decimals, const QString& suffix = {}) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(least, most);
    spin->setDecimals(decimals);
    spin->setValue(value);
    spin->setSuffix(suffix);
    return spin;
}

// The spin starts disabled and follows the tick, so its filter is off until the user ticks it.
QCheckBox* tick(QWidget* parent, const char* name, const QString& text, QDoubleSpinBox* spin) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    spin->setEnabled(false);
    QObject::connect(box, &QCheckBox::toggled, spin, &QWidget::setEnabled);
    return box;
}

} // namespace

// Only 1 .. 6 have their own names; any other number, 7 included, gives the Far East.
QString FilterFields::mapName(int map) {
    switch (map) {
    case 1:
        return tr("central Ryukyu Islands");
    case 2:
        return tr("Kyushu");
    case 3:
        return tr("Shikoku, Kinki and Chugoku");
    case 4:
        return tr("central Honshu");
    case 5:
        return tr("northern Honshu");
    case 6:
        return tr("Hokkaido");
    default:
        return tr("the Far East");
    }
}

FilterFields::FilterFields(QFormLayout* form, int currentMap, Regions regions) : QObject(form) {
    QWidget* parent = form->parentWidget();

    region_ = new QComboBox(parent);
    region_->setObjectName(QStringLiteral("region"));
    // The first item repeats the window's map, so that map appears twice in the list; each item's
    // data is the map's number, which map() reads.
    region_->addItem(tr("This map (%1: %2)").arg(currentMap).arg(mapName(currentMap)), currentMap);
    for (const BaseMap& base : kBaseMaps)
        region_->addItem(tr("Map %1: %2").arg(base.number).arg(mapName(base.number)), base.number);
    // Data 0 marks the box and -1 everywhere; fill() takes a positive number as a map, 0 as the
    // box and a negative number as no region.
    region_->addItem(tr("A box of latitudes and longitudes"), 0);
    if (regions == Regions::MapsBoxAndEverywhere) region_->addItem(tr("Everywhere"), -1);
    form->addRow(tr("Region:"), region_);

    // The box starts as the window's map covers it; longitudes east of 180° are given west of it.
    const LatLonBox covered = baseMap(currentMap).boundingBox();
    // For example a longitude of 190 becomes -170; floor and ceil round the sides outward to whole
    // degrees, so the box covers at least the map.
    const auto wrapped = [](double lon) { return lon > 180 ? lon - 360 : lon; };
    boxRow_ = new QWidget(parent);
    auto* boxLayout = new QHBoxLayout(boxRow_);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    const QString degrees = QStringLiteral("°");
    south_ = number(boxRow_, "south", -90, 90, std::floor(covered.south), 2, degrees);
    north_ = number(boxRow_, "north", -90, 90, std::ceil(covered.north), 2, degrees);
    west_ = number(boxRow_, "west", -180, 180, std::floor(wrapped(covered.west)), 2, degrees);
    east_ = number(boxRow_, "east", -180, 180, std::ceil(wrapped(covered.east)), 2, degrees);
    const std::pair<QString, QDoubleSpinBox*> sides[] = {
        {tr("S"), south_}, {tr("N"), north_}, {tr("W"), west_}, {tr("E"), east_}};
    for (const auto& [name, spin] : sides) {
        boxLayout->addWidget(new QLabel(name, boxRow_));
        boxLayout->addWidget(spin, 1);
        spin->setToolTip(tr("Degrees north (S, N) and east (W, E); a west above the east crosses 180°."));
        connect(spin, &QDoubleSpinBox::valueChanged, this, &FilterFields::changed);
    }
    form->addRow(QString(), boxRow_);
    // Set once here so that the first item, a map, starts with the box hidden.
    showBox();
    // The box is shown or hidden before changed() is emitted, so listeners see the new layout.
    connect(region_, &QComboBox::currentIndexChanged, this, [this] {
        showBox();
        emit changed();
    });

    magnitude_ = number(parent, "magnitude", -2, 10, 2.5, 1);
    magnitudeSet_ = tick(parent, "magnitudeSet", tr("at least"), magnitude_);
    auto* magnitudeRow = new QHBoxLayout;
    magnitudeRow->addWidget(magnitudeSet_);
    magnitudeRow->addWidget(magnitude_, 1);
    form->addRow(tr("Magnitude:"), magnitudeRow);

    const QString km = tr(" km");
    shallowest_ = number(parent, "shallowest", -10, 1000, 0, 1, km);
    shallowestSet_ = tick(parent, "shallowestSet", tr("from"), shallowest_);
    deepest_ = number(parent, "deepest", -10, 1000, 100, 1, km);
    deepestSet_ = tick(parent, "deepestSet", tr("to"), deepest_);
    auto* depthRow = new QHBoxLayout;
    depthRow->addWidget(shallowestSet_);
    depthRow->addWidget(shallowest_, 1);
    depthRow->addWidget(deepestSet_);
    depthRow->addWidget(deepest_, 1);
    form->addRow(tr("Depth:"), depthRow);

    for (QCheckBox* box : {magnitudeSet_, shallowestSet_, deepestSet_})
        connect(box, &QCheckBox::toggled, this, &FilterFields::changed);
    for (QDoubleSpinBox* spin : {magnitude_, shallowest_, deepest_})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &FilterFields::changed);
}

// Until this is called zone_ stays null, and zone() falls back to JST.
QComboBox* FilterFields::makeZoneChoice(QWidget* parent) {
    zone_ = new QComboBox(parent);
    zone_->setObjectName(QStringLiteral("zone"));
    zone_->addItem(tr("JST (UTC+9)"), int(Catalogue::Zone::Jst));
    zone_->addItem(tr("UTC"), int(Catalogue::Zone::Utc));
    connect(zone_, &QComboBox::currentIndexChanged, this, &FilterFields::changed);
    return zone_;
}

void FilterFields::showBox() {
    // Visible only while the box (data 0) is chosen.
    boxRow_->setVisible(map() == 0);
}

int FilterFields::map() const {
    return region_->currentData().toInt();
}

Catalogue::Box FilterFields::box() const {
    return {south_->value(), north_->value(), west_->value(), east_->value()};
}

std::optional<double> FilterFields::minMagnitude() const {
    return magnitudeSet_->isChecked() ? std::optional(magnitude_->value()) : std::nullopt;
}

std::optional<double> FilterFields::minDepthKm() const {
    return shallowestSet_->isChecked() ? std::optional(shallowest_->value()) : std::nullopt;
}

std::optional<double> FilterFields::maxDepthKm() const {
    return deepestSet_->isChecked() ? std::optional(deepest_->value()) : std::nullopt;
}

Catalogue::Zone FilterFields::zone() const {
    // A null zone_, or any data but UTC's, gives JST.
    return zone_ && zone_->currentData().toInt() == int(Catalogue::Zone::Utc) ? Catalogue::Zone::Utc
                                                                              : Catalogue::Zone::Jst;
}

// Both region fields are cleared first, so a reused filter keeps no earlier map or box;
// "Everywhere" (-1) leaves both empty.
void FilterFields::fill(Catalogue::Filter& filter) const {
    filter.map.reset();
    filter.box.reset();
    if (const int chosen = map(); chosen > 0)
        filter.map = chosen;
    else if (chosen == 0)
        filter.box = box();
    // An unticked limit gives nothing here, which clears any earlier value in the filter.
    filter.minMag = minMagnitude();
    filter.minDepth = minDepthKm();
    filter.maxDepth = maxDepthKm();
}
