/*
 * A dialog that turns the form's choices into an FDSN fetch plan. showRange keeps the from and to
 * fields in step with the range and zone chosen. accept first refreshes that range, then resolves
 * the service, builds the query and its URLs, and fills plan_. Any failure shows in the problem
 * label and leaves the dialog open. A typed service that resolves is saved in the settings, so
 * later dialogs list it after the built-in ones.
 */
#include "FetchDialog.h"

#include "FdsnServices.h"
#include "FilterFields.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

const QString kServicesKey = QStringLiteral("fetch/services");
// rememberService keeps at most this many URLs, newest first, and drops the oldest beyond it.
constexpr int kServicesKept = 10;
constexpr qint64 kDay = 24LL * 3600 * 1000; // ms
// Nine hours in ms, added to the current UTC time so that JST wall clocks can be held in UTC
// date-time edits.
constexpr qint64 kJstOffset = 9LL * 3600 * 1000;
// The range choices: days back from now; 0 for the range typed.
constexpr int kCustomRange = 0;

// Wall clocks are edited as UTC date-times, which have no daylight saving to skip an hour.
QDateTimeEdit* timeEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

FetchDialog::FetchDialog(int currentMap, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fetchDialog"));
    setWindowTitle(tr("Fetch events"));

    auto* form = new QFormLayout;
    auto* fields = new QWidget(this);
    fields->setLayout(form);

    service_ = new QComboBox(fields);
    service_->setObjectName(QStringLiteral("service"));
    service_->setEditable(true);
    // Pressing Enter adds nothing to the list; a typed URL joins it only through rememberService,
    // once accept succeeds.
    service_->setInsertPolicy(QComboBox::NoInsert);
    for (const FdsnService& service : FdsnServices::builtIn())
        service_->addItem(QStringLiteral("%1 (%2)").arg(service.displayName, service.baseUrl.host()),
                          service.name);
    for (const QString& url : rememberedServices())
        service_->addItem(url, url);
    // Shows the start of the current entry rather than its tail.
    service_->lineEdit()->setCursorPosition(0);
    service_->setToolTip(tr("An FDSN event service: one of the list, or the base URL of another, "
                            "ending in /fdsnws/event/1/."));
    form->addRow(tr("Service:"), service_);

    range_ = new QComboBox(fields);
    range_->setObjectName(QStringLiteral("range"));
    range_->addItem(tr("The last day"), 1);
    range_->addItem(tr("The last week"), 7);
    range_->addItem(tr("The last month (30 days)"), 30);
    range_->addItem(tr("From – to"), kCustomRange);
    // Index 1 is "The last week".
    range_->setCurrentIndex(1);
    form->addRow(tr("Time:"), range_);
    from_ = timeEdit(fields, "from");
    to_ = timeEdit(fields, "to");
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(from_, 1);
    timeRow->addWidget(new QLabel(QStringLiteral("–"), fields));
    timeRow->addWidget(to_, 1);
    form->addRow(QString(), timeRow);

    filters_ = new FilterFields(form, currentMap, FilterFields::Regions::MapsAndBox);
    // Row 3 is just below the from–to row, which is row 2 after service and range.
    form->insertRow(3, tr("Times in:"), filters_->makeZoneChoice(fields));
    connect(range_, &QComboBox::currentIndexChanged, this, &FetchDialog::showRange);
    connect(filters_, &FilterFields::changed, this, &FetchDialog::showRange);
    // Fills the from and to fields before any signal fires, for the default week.
    showRange();

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setTextFormat(Qt::PlainText); // it may quote the address typed
    problem_->setWordWrap(true);
    problem_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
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
    const qint64 now =
        QDateTime::currentMSecsSinceEpoch() + (filters_->zone() == Catalogue::Zone::Jst ? kJstOffset : 0);
    // Dividing and multiplying by 1000 drops the milliseconds to match the seconds display, so
    // 12,345 ms becomes 12,000.
    to_->setDateTime(QDateTime::fromMSecsSinceEpoch(now / 1000 * 1000, Qt::UTC));
    // A week goes back 7 × 86,400,000 = 604,800,000 ms from the same whole second as "to".
    from_->setDateTime(QDateTime::fromMSecsSinceEpoch(now / 1000 * 1000 - days * kDay, Qt::UTC));
}

void FetchDialog::accept() {
    // A range of the last days ends now, not when the dialog was opened.
    showRange();
    const auto refuse = [this](const QString& why) {
        problem_->setText(why);
        problem_->show();
    };
    // A built-in service is chosen by its short name; anything typed is taken as a base URL.
    const QString typed = service_->currentText().trimmed();
    // findText needs the exact display text, such as "Name (host)". Picking from the list
    // therefore gives the short name, while text that matches no item is taken as a base URL.
    const int listed = service_->findText(typed);
    const QString name = listed >= 0 ? service_->itemData(listed).toString() : typed;
    const FdsnServiceChoice service = FdsnServices::resolve(name);
    // refuse returns void, so this both reports the error and leaves the dialog open.
    if (!service.ok) return refuse(service.error);

    FdsnQuery query;
    query.service = service.baseUrl;
    const Catalogue::Zone zone = filters_->zone();
    query.clock = zone == Catalogue::Zone::Jst ? QueryClock::Jst : QueryClock::Utc;
    query.from = from_->dateTime();
    query.to = to_->dateTime();
    // A positive map number picks a map; otherwise the box typed is used.
    if (const int map = filters_->map(); map > 0) {
        query.map = map;
    } else {
        const Catalogue::Box box = filters_->box();
        query.box = {box.south, box.north, box.west, box.east};
    }
    query.minMagnitude = filters_->minMagnitude();
    query.minDepthKm = filters_->minDepthKm();
    query.maxDepthKm = filters_->maxDepthKm();
    query.limit = kQueryLimit;
    const FdsnQueryUrls urls = query.urls();
    if (!urls.ok) return refuse(urls.error);

    plan_.urls = urls.urls;
    plan_.service = service.baseUrl;
    // The service's box covers the map; the import keeps the events on it, in the range.
    plan_.import = {};
    plan_.import.format = Catalogue::Format::Fdsn;
    plan_.import.zone = zone;
    filters_->fill(plan_.import.filter);
    // These are set after fill, so the filter's range is always the one the edits show.
    plan_.import.filter.from = from_->dateTime().toMSecsSinceEpoch();
    plan_.import.filter.to = to_->dateTime().toMSecsSinceEpoch();
    // Only text that matched no list item is saved, and it is saved as the resolved base URL.
    if (listed < 0) rememberService(service.baseUrl.toString());
    QDialog::accept();
}

QStringList FetchDialog::rememberedServices() {
    return QSettings().value(kServicesKey).toStringList();
}

void FetchDialog::rememberService(const QString& url) {
    QStringList urls = rememberedServices();
    // Removing the URL first moves an existing entry to the front without duplicating it.
    urls.removeAll(url);
    urls.prepend(url);
    QSettings().setValue(kServicesKey, urls.mid(0, kServicesKept));
}
