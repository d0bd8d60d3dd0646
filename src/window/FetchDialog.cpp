/*
 * Builds the fetch dialog's form, keeps its choices in QSettings between openings, and turns an
 * accepted form into a FetchPlan. The constructor fills the service and range choices and lets
 * restore() put back the last ones. It then wires range and filter changes to showRange(), which
 * refills the time edits for a count of days. accept() saves the form first, then builds a
 * FetchAsk from the service, zone, filter and either the typed times or a day count. It stores
 * plan_ and closes only when FetchPlan::make succeeds; otherwise the reason shows in the problem
 * label and the dialog stays open.
 */
#include "window/FetchDialog.h"

#include "fdsn/FdsnServices.h"
#include "window/FilterFields.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Settings keys: the list of typed service addresses, the last service asked (short name or
// address), the range's day count and the two typed times.
const QString kServicesKey = QStringLiteral("fetch/services");
const QString kLastServiceKey = QStringLiteral("fetch/service");
const QString kRangeKey = QStringLiteral("fetch/range");
const QString kFromKey = QStringLiteral("fetch/from");
const QString kToKey = QStringLiteral("fetch/to");
// The most typed addresses kept; rememberService drops the oldest beyond this count.
constexpr int kServicesKept = 10;
// The range choices: days back from now; 0 for the range typed.
constexpr int kCustomRange = 0;
// The week: chosen on a first opening, and when the saved range is not one of the choices.
constexpr int kDefaultDays = 7;
// The edits show whole seconds, so showRange drops the milliseconds of the times it fills in.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A wall-clock time typed as --from and --to take it (2024-01-01, 2024-01-01 16:10:09.5).
QLineEdit* timeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    // The object name lets the tests find the edit.
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(QStringLiteral("2024-01-01 16:10"));
    edit->setToolTip(FetchDialog::tr("A date, or a date and time: 2024-01-01, 2024-01-01 16:10, "
                                     "2024-01-01 16:10:09."));
    return edit;
}

// ms since 1970-01-01 00:00 of a wall clock, as the edits show it.
QString wallClockText(qint64 ms) {
    // Read as UTC so the digits come out unshifted: the number already counts a wall clock's time,
    // and a local-time reading would add the machine's offset.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(kTimeFormat);
}

} // namespace

// `currentMap` goes to FilterFields as the map first offered for the region.
FetchDialog::FetchDialog(int currentMap, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fetchDialog"));
    setWindowTitle(tr("Fetch events"));

    auto* form = new QFormLayout;
    auto* fields = new QWidget(this);
    fields->setLayout(form);

    service_ = new QComboBox(fields);
    service_->setObjectName(QStringLiteral("service"));
    service_->setEditable(true);
    // Editable so another base URL can be typed; NoInsert keeps Enter from adding it to the list,
    // which only grows through rememberService.
    service_->setInsertPolicy(QComboBox::NoInsert);
    // Built-in items show a display name and host but carry the short name as data; accept(),
    // remember() and restore() go by that data, so a translated label never reaches the settings.
    for (const FdsnService& service : FdsnServices::builtIn())
        service_->addItem(QStringLiteral("%1 (%2)").arg(service.displayName, service.baseUrl.host()),
                          service.name);
    // A remembered address is its own data, so findData in restore() matches it as well.
    for (const QString& url : rememberedServices())
        service_->addItem(url, url);
    service_->setToolTip(tr("An FDSN event service: one of the list, or the base URL of another, "
                            "ending in /fdsnws/event/1/."));
    form->addRow(tr("Service:"), service_);

    range_ = new QComboBox(fields);
    range_->setObjectName(QStringLiteral("range"));
    // Each range item carries its count of days as data; kCustomRange marks the typed range.
    range_->addItem(tr("The last day"), 1);
    range_->addItem(tr("The last week"), 7);
    range_->addItem(tr("The last month (30 days)"), 30);
    range_->addItem(tr("From – to"), kCustomRange);
    range_->setCurrentIndex(range_->findData(kDefaultDays));
    form->addRow(tr("Time:"), range_);
    from_ = timeEdit(fields, "from");
    to_ = timeEdit(fields, "to");
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(from_, 1);
    timeRow->addWidget(new QLabel(QStringLiteral("–"), fields));
    timeRow->addWidget(to_, 1);
    // The time edits get an empty label so they sit under the Time choice.
    form->addRow(QString(), timeRow);

    // FilterFields appends its own rows to `form` after the three rows added above.
    filters_ = new FilterFields(form, currentMap, FilterFields::Regions::MapsAndBox);
    // Row 3 lands right after the service, time and time-edit rows, ahead of the filter rows just
    // appended.
    form->insertRow(3, tr("Times in:"), filters_->makeZoneChoice(fields));
    // restore() runs before the connections exist; for a day range, the showRange() call below
    // then overwrites the restored times with ones ending now.
    restore();
    connect(range_, &QComboBox::currentIndexChanged, this, &FetchDialog::showRange);
    connect(filters_, &FilterFields::changed, this, &FetchDialog::showRange);
    showRange();

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setTextFormat(Qt::PlainText); // it may quote the address typed
    problem_->setWordWrap(true);
    problem_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Fetch has AcceptRole, so clicking it reaches the overridden accept() through `accepted`.
    QPushButton* fetch = buttons->addButton(tr("Fetch"), QDialogButtonBox::AcceptRole);
    fetch->setObjectName(QStringLiteral("fetch"));
    fetch->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &FetchDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    setMinimumWidth(640);
}

// A range of the last days is shown as the times it stands for now, in the zone chosen; only
// "From – to" lets the user edit them.
void FetchDialog::showRange() {
    const int days = range_->currentData().toInt();
    from_->setEnabled(days == kCustomRange);
    to_->setEnabled(days == kCustomRange);
    if (days == kCustomRange) return;
    // lastDays gives both ends of the range, counted back from this moment in the chosen zone.
    const auto [from, to] = FetchPlan::lastDays(days, filters_->zone(), QDateTime::currentMSecsSinceEpoch());
    from_->setText(wallClockText(from));
    to_->setText(wallClockText(to));
}

void FetchDialog::accept() {
    // What was asked is offered again next time, even when it cannot be fetched as it is.
    remember();
    // Shows the reason and returns without QDialog::accept, so the dialog stays open with the form
    // as it is.
    const auto refuse = [this](const QString& why) {
        problem_->setText(why);
        problem_->show();
    };
    // A built-in service is chosen by its short name; anything typed is taken as a base URL.
    const QString typed = service_->currentText().trimmed();
    // findText needs the whole shown text to match an item; a typed address equal to a remembered
    // one is found here too, and its data is the address itself.
    const int listed = service_->findText(typed);
    FetchAsk ask;
    ask.service = listed >= 0 ? service_->itemData(listed).toString() : typed;
    ask.import.zone = filters_->zone();
    filters_->fill(ask.import.filter);
    // The same limit FetchFlow passes to start().
    ask.limit = kQueryLimit;
    const int days = range_->currentData().toInt();
    if (days == kCustomRange) {
        // The ends are read in turn, overwriting any times the filter was filled with; the first
        // unreadable one stops the accept and is quoted.
        for (const auto& [edit, end] :
             {std::pair{from_, &ask.import.filter.from}, std::pair{to_, &ask.import.filter.to}}) {
            *end = Catalogue::parseTime(edit->text());
            // An edit that parseTime cannot read, an empty one included, leaves the optional
            // empty.
            if (!*end)
                return refuse(tr("\"%1\" is not a date and time such as 2024-01-01 or 2024-01-01 16:10.")
                                  .arg(edit->text().trimmed()));
        }
    } else {
        // A range of the last days ends now, not when the dialog was opened.
        ask.days = days;
    }
    // make checks the whole ask; a day range is counted back from this moment.
    const FetchPlan plan = FetchPlan::make(ask, QDateTime::currentMSecsSinceEpoch());
    if (!plan.ok) return refuse(plan.error);
    // The shown times are brought up to the moment the plan counted from.
    if (days != kCustomRange) showRange();
    plan_ = plan;
    // Only a typed address is added to the remembered list, only once the plan accepts it, and in
    // the form the plan made of it.
    if (listed < 0) rememberService(plan.service.toString());
    QDialog::accept();
}

void FetchDialog::restore() {
    const QSettings settings;
    // Kept as the short name or the address: the names shown are translated.
    const QString service = settings.value(kLastServiceKey).toString();
    // A saved name or address that is in the list is selected; any other non-empty text goes into
    // the edit as it was typed.
    if (const int listed = service_->findData(service); listed >= 0)
        service_->setCurrentIndex(listed);
    else if (!service.isEmpty())
        service_->setEditText(service);
    // Shows the start of a long address rather than its end.
    service_->lineEdit()->setCursorPosition(0);
    // A saved day count that is not among the choices leaves the default week selected.
    if (const int range = range_->findData(settings.value(kRangeKey, kDefaultDays).toInt()); range >= 0)
        range_->setCurrentIndex(range);
    // Saved times are put back even for a day range; showRange() then replaces them.
    from_->setText(settings.value(kFromKey).toString());
    to_->setText(settings.value(kToKey).toString());
}

// Saves the form as shown, valid or not, with the same service rule as accept(): item data when
// the text is listed, else the trimmed text.
void FetchDialog::remember() const {
    QSettings settings;
    const QString typed = service_->currentText().trimmed();
    const int listed = service_->findText(typed);
    settings.setValue(kLastServiceKey, listed >= 0 ? service_->itemData(listed).toString() : typed);
    settings.setValue(kRangeKey, range_->currentData().toInt());
    settings.setValue(kFromKey, from_->text().trimmed());
    settings.setValue(kToKey, to_->text().trimmed());
}

QStringList FetchDialog::rememberedServices() {
    // An absent key gives an empty list.
    return QSettings().value(kServicesKey).toStringList();
}

// Moves `url` to the front, dropping any earlier copy of it, then keeps the first kServicesKept;
// with ten kept and a new address, the oldest one falls off.
void FetchDialog::rememberService(const QString& url) {
    QStringList urls = rememberedServices();
    urls.removeAll(url);
    urls.prepend(url);
    QSettings().setValue(kServicesKey, urls.mid(0, kServicesKept));
}
