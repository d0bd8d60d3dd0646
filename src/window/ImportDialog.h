#pragma once

#include "catalogue/Conversion.h"
#include "figure/FigurePainter.h"

#include <QDialog>

class FilterFields;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;

// Asks how a catalogue read from a file (or the paste box) is to be imported: the format found
// and the number of events, the filters (region, least magnitude, time range, depth range) and
// the zone the times are written in, with the number of events that pass as the filters change.
// Accepted, conversion() is the list for the paste box. For QuakeML, whose depths some services
// wrote in kilometres, it offers to read the depths in kilometres (the source read again).
// Widgets are named for the tests: those of FilterFields, and "found", "depthUnit", "fromSet",
// "from", "toSet", "to", "count", "import".
class ImportDialog : public QDialog {
    Q_OBJECT

  public:
    // `read` holds at least one event; `currentMap` is the window's map (1 .. 7). `source`, the
    // bytes read, lets the dialog read them again in another depth unit.
    ImportDialog(Catalogue::Read read, int currentMap, QWidget* parent = nullptr,
                 const QByteArray& source = {});

    ImportOptions options() const;
    // The events that pass the filters now, without the table's limit.
    qint64 passing() const { return passing_; }
    // The list of the first RecordTable::kLastRow events that pass, and what the import says.
    Conversion conversion() const;
    // Every event that passes the filters now, without the table's limit: for figures.
    std::vector<FigureEvent> figureEvents() const;

  private:
    void updateCount();
    // The first and last events' wall clocks in the chosen zone, as the time edits show them.
    void showRange();
    // Reads the source again with the depth unit chosen.
    void readDepthsAs(Catalogue::DepthUnit unit);
    void showFound();

    Catalogue::Read read_;
    QByteArray source_;
    Catalogue::DepthUnit depthUnit_ = Catalogue::DepthUnit::AsStated;
    QLabel* found_ = nullptr;
    QComboBox* depthUnitChoice_ = nullptr;
    FilterFields* filters_ = nullptr;
    QCheckBox* fromSet_ = nullptr;
    QDateTimeEdit* from_ = nullptr;
    QCheckBox* toSet_ = nullptr;
    QDateTimeEdit* to_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* import_ = nullptr;
    qint64 passing_ = 0;
};
