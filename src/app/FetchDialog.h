#pragma once

#include "CatalogueImport.h"
#include "FdsnQuery.h"

#include <QDialog>

class FilterFields;
class QComboBox;
class QDateTimeEdit;
class QLabel;

// What the window fetches: the query's URLs, the service's base URL (for messages), and how the
// answer is imported: FDSN text, the zone chosen, the map's (or box's) filter and the time range.
struct FetchPlan {
    QList<QUrl> urls;
    QUrl service;
    ImportOptions import;
};

// Asks which events to fetch from an FDSN event service: the service (the built-in ones, USGS
// first, then base URLs the user typed before, remembered in the settings), the time range (the
// last day, week or month, or from–to) in JST or UTC, the region (the window's map, another map
// or a box), a least magnitude and a depth range. "Fetch" accepts once the query can be made.
// Widgets are named for the tests: those of FilterFields, and "service", "range", "from", "to",
// "problem", "fetch".
class FetchDialog : public QDialog {
    Q_OBJECT

  public:
    // The most events the window asks a service for.
    static constexpr int kQueryLimit = 20000;

    explicit FetchDialog(int currentMap, QWidget* parent = nullptr);

    // The plan made when the dialog was accepted.
    const FetchPlan& plan() const { return plan_; }

    void accept() override;

  private:
    void showRange();
    // The service URLs the user typed before, newest first.
    static QStringList rememberedServices();
    static void rememberService(const QString& typed);

    FilterFields* filters_ = nullptr;
    QComboBox* service_ = nullptr;
    QComboBox* range_ = nullptr;
    QDateTimeEdit* from_ = nullptr;
    QDateTimeEdit* to_ = nullptr;
    QLabel* problem_ = nullptr;
    FetchPlan plan_;
};
