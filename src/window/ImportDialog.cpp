/*
 * Builds the import form: the format and event count found, a depth-unit choice for QuakeML, the
 * shared filter fields, a time range whose ends count only when ticked, and the zone. Any change
 * to filters, ticks or times recomputes the passing count through options() and Catalogue::select,
 * and Import is enabled only while that count is above zero. The time edits show wall clocks as
 * UTC date-times, so options() reads them back as the same milliseconds. Choosing another depth
 * unit reads the kept source bytes again and, unless cancelled, replaces the read and refreshes
 * the form.
 */
#include "window/ImportDialog.h"

#include "figure/FigureEvents.h"

#include "core/RecordTable.h"
#include "window/FilterFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Wall clocks (ms since 1970-01-01 00:00 of the zone) are shown and edited as UTC date-times,
// which have no daylight saving to skip or repeat an hour.
QDateTime shown(qint64 wallClock) {
    return QDateTime::fromMSecsSinceEpoch(wallClock, Qt::UTC);
}

QDateTimeEdit* timeEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    edit->setCalendarPopup(true);
    // Starts disabled; the toggled connections below enable it only while its check box is ticked.
    edit->setEnabled(false);
    return edit;
}

} // namespace

ImportDialog::ImportDialog(Catalogue::Read read, int currentMap, QWidget* parent, const QByteArray& source)
    : QDialog(parent), read_(std::move(read)), source_(source) {
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(tr("Import a catalogue"));

    auto* form = new QFormLayout;
    found_ = new QLabel(this);
    found_->setObjectName(QStringLiteral("found"));
    found_->setTextFormat(Qt::PlainText);
    showFound();
    form->addRow(tr("Found:"), found_);
    // Offered only when there are source bytes to read again; otherwise depthUnitChoice_ stays
    // null and the unit stays AsStated.
    if (read_.format == Catalogue::Format::QuakeMl && !source_.isEmpty()) {
        auto* unit = depthUnitChoice_ = new QComboBox(this);
        unit->setObjectName(QStringLiteral("depthUnit"));
        unit->addItem(tr("metres, as QuakeML asks"), int(Catalogue::DepthUnit::AsStated));
        unit->addItem(tr("kilometres, as some services wrote them"), int(Catalogue::DepthUnit::Kilometres));
        unit->setToolTip(tr("Some services once wrote depths in kilometres where QuakeML asks for metres: "
                            "read such a file in kilometres."));
        form->addRow(tr("Depths in:"), unit);
        connect(unit, &QComboBox::currentIndexChanged, this,
                [this, unit] { readDepthsAs(Catalogue::DepthUnit(unit->currentData().toInt())); });
    }
    auto* fields = new QWidget(this);
    fields->setLayout(form);
    // FilterFields adds its rows to the same form, below the depth choice.
    filters_ = new FilterFields(form, currentMap, FilterFields::Regions::MapsBoxAndEverywhere);

    from_ = timeEdit(this, "from");
    fromSet_ = new QCheckBox(tr("from"), this);
    fromSet_->setObjectName(QStringLiteral("fromSet"));
    to_ = timeEdit(this, "to");
    toSet_ = new QCheckBox(tr("before"), this);
    toSet_->setObjectName(QStringLiteral("toSet"));
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(fromSet_);
    timeRow->addWidget(from_, 1);
    timeRow->addWidget(toSet_);
    timeRow->addWidget(to_, 1);
    form->addRow(tr("Time:"), timeRow);
    QWidget* zone = filters_->makeZoneChoice(fields);
    form->addRow(tr("Times in:"), zone);
    // Times whose zone the source does not state are written as they stand, whatever the zone.
    if (read_.clock == Catalogue::Clock::Unstated) {
        zone->setEnabled(false);
        zone->setToolTip(
            tr("The source does not state the zone of its times: they are written as they stand."));
    }
    // Needs filters_ already made, as the range is shown in its zone; both check boxes start
    // unticked.
    showRange();

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("count"));
    count_->setTextFormat(Qt::PlainText);
    count_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    import_ = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
    import_->setObjectName(QStringLiteral("import"));
    import_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(count_);
    layout->addWidget(buttons);

    // Connected before the range lambda below, so a zone change recounts first; the range is then
    // set with the edits' signals blocked, which starts no second count.
    connect(filters_, &FilterFields::changed, this, &ImportDialog::updateCount);
    connect(fromSet_, &QCheckBox::toggled, from_, &QWidget::setEnabled);
    connect(toSet_, &QCheckBox::toggled, to_, &QWidget::setEnabled);
    for (QCheckBox* box : {fromSet_, toSet_})
        connect(box, &QCheckBox::toggled, this, &ImportDialog::updateCount);
    for (QDateTimeEdit* edit : {from_, to_})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, &ImportDialog::updateCount);
    // The range shown follows the zone, unless the user has set it.
    connect(filters_, &FilterFields::changed, this, [this] {
        if (!fromSet_->isChecked() && !toSet_->isChecked()) showRange();
    });
    // Sets the first count and Import's state before the dialog shows.
    updateCount();
    setMinimumWidth(640);
}

void ImportDialog::showFound() {
    found_->setText(
        tr("%1, %n event(s)", nullptr, int(read_.events.size())).arg(Catalogue::formatTitle(read_.format)));
}

void ImportDialog::readDepthsAs(Catalogue::DepthUnit unit) {
    // Choosing the unit already in force reads nothing again.
    if (unit == depthUnit_) return;
    Catalogue::Read again;
    {
        // Shown only when the reading takes over half a second; Cancel keeps the unit in force.
        QProgressDialog progress(tr("Reading the depths again…"), tr("Cancel"), 0, 1000, this);
        progress.setObjectName(QStringLiteral("rereadProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        progress.setAutoReset(false);
        progress.setValue(0);
        again = Catalogue::read(
            source_, read_.format,
            [&progress](qint64 done, qint64 total) {
                // Progress in thousandths, capped at 999 so the bar never reaches its maximum
                // while reading; 300 of 1200 bytes gives 250.
                progress.setValue(total > 0 ? int(std::clamp<qint64>(done * 1000 / total, 0, 999)) : 0);
                QCoreApplication::processEvents();
                // Becomes false once Cancel is pressed, which the read reports as Cancelled below.
                return !progress.wasCanceled();
            },
            unit);
    }
    if (again.status == Catalogue::Read::Status::Cancelled) {
        // Blocked so that setting the combo box back to the unit in force does not call
        // readDepthsAs again.
        const QSignalBlocker block(depthUnitChoice_);
        depthUnitChoice_->setCurrentIndex(depthUnitChoice_->findData(int(depthUnit_)));
        return;
    }
    depthUnit_ = unit;
    // The earlier read is replaced only by one that was not cancelled.
    read_ = std::move(again);
    showFound();
    // A range the user ticked is kept; otherwise the range shown follows the new read.
    if (!fromSet_->isChecked() && !toSet_->isChecked()) showRange();
    updateCount();
}

void ImportDialog::showRange() {
    // With no events there is no first or last clock, so the edits keep their values.
    if (read_.events.empty()) return;
    const Catalogue::Zone zone = filters_->zone();
    // Keeps the edits' dateTimeChanged from starting a count; callers recount when they need to.
    const QSignalBlocker blockFrom(from_), blockTo(to_);
    from_->setDateTime(shown(Catalogue::wallClock(read_, read_.events.front(), zone)));
    // "before": one second after the last event, so that the range shown holds it.
    to_->setDateTime(shown(Catalogue::wallClock(read_, read_.events.back(), zone) / 1000 * 1000 + 1000));
}

ImportOptions ImportDialog::options() const {
    ImportOptions options;
    options.format = read_.format;
    options.zone = filters_->zone();
    options.depthUnit = depthUnit_;
    filters_->fill(options.filter);
    // A UTC date-time's milliseconds since the epoch are the wall clock that shown() was given, so
    // the bounds are in the chosen zone's wall clock; an unticked end stays as fill left it.
    if (fromSet_->isChecked()) options.filter.from = from_->dateTime().toMSecsSinceEpoch();
    if (toSet_->isChecked()) options.filter.to = to_->dateTime().toMSecsSinceEpoch();
    return options;
}

void ImportDialog::updateCount() {
    const ImportOptions chosen = options();
    // Counts every passing event, without the table's cap, which is only noted below.
    passing_ = Catalogue::select(read_, chosen.filter, chosen.zone).passed;
    QString text =
        tr("%n event(s) of %1 pass the filters.", nullptr, int(passing_)).arg(qint64(read_.events.size()));
    // When more pass than RecordTable::kLastRow, the user is told that the oldest are taken.
    if (passing_ > RecordTable::kLastRow)
        text += u' ' + tr("The table takes the first %1 (the oldest).").arg(RecordTable::kLastRow);
    if (read_.status != Catalogue::Read::Status::Read) text += u' ' + read_.message; // why none was read
    count_->setText(text);
    // Import stays disabled while no event passes.
    import_->setEnabled(passing_ > 0);
}

Conversion ImportDialog::conversion() const {
    // Uses the options in force at the moment of the call, capped at RecordTable::kLastRow events.
    return Conversion::convert(read_, options(), RecordTable::kLastRow);
}

std::vector<FigureEvent> ImportDialog::figureEvents() const {
    const ImportOptions chosen = options();
    // Selects with the same filter and zone as the count, but without a cap.
    return FigureEvents::fromCatalogue(read_, Catalogue::select(read_, chosen.filter, chosen.zone),
                                       chosen.zone);
}
