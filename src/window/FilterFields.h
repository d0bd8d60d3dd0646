#pragma once

#include "catalogue/Catalogue.h"
#include "fdsn/FdsnQuery.h"

#include <QObject>

#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QWidget;

// The filters the import and the fetch dialogs share, as rows of the dialog's form: the region
// (the window's map first, then maps 1 .. 7 by name, a box, and for an import everywhere), a
// least magnitude, a depth range and the zone the times are read and written in. Each widget is
// named (objectName) for the tests: "region", "south", "north", "west", "east", "magnitudeSet",
// "magnitude", "shallowestSet", "shallowest", "deepestSet", "deepest", "zone".
class FilterFields : public QObject {
    Q_OBJECT

  public:
    enum class Regions { MapsAndBox, MapsBoxAndEverywhere };
    // Adds the rows to `form`, whose widget becomes the fields' parent.
    FilterFields(QFormLayout* form, int currentMap, Regions regions);
    // The zone's choice, made apart so that each dialog places it by its time range.
    QComboBox* makeZoneChoice(QWidget* parent);

    // The map chosen (1 .. 7), or 0 for a box, or -1 for everywhere.
    int map() const;
    // The box as typed, in degrees; west greater than east crosses the 180th meridian.
    Catalogue::Box box() const;
    std::optional<double> minMagnitude() const;
    std::optional<double> minDepthKm() const;
    std::optional<double> maxDepthKm() const;
    Catalogue::Zone zone() const;
    // Region, magnitude and depth into a catalogue filter (the time is the dialog's).
    void fill(Catalogue::Filter& filter) const;

    // The name of base map 1 .. 7, translated.
    static QString mapName(int map);

  signals:
    void changed();

  private:
    void showBox();

    QComboBox* region_ = nullptr;
    QWidget* boxRow_ = nullptr;
    QDoubleSpinBox* south_ = nullptr;
    QDoubleSpinBox* north_ = nullptr;
    QDoubleSpinBox* west_ = nullptr;
    QDoubleSpinBox* east_ = nullptr;
    QCheckBox* magnitudeSet_ = nullptr;
    QDoubleSpinBox* magnitude_ = nullptr;
    QCheckBox* shallowestSet_ = nullptr;
    QDoubleSpinBox* shallowest_ = nullptr;
    QCheckBox* deepestSet_ = nullptr;
    QDoubleSpinBox* deepest_ = nullptr;
    QComboBox* zone_ = nullptr;
};
