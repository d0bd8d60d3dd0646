#pragma once

#include "fdsn/FetchPlan.h"

#include <QDialog>

class FilterFields;
class QComboBox;
class QLabel;
class QLineEdit;

// Asks which events to fetch from an FDSN event service: the service (the built-in ones, USGS
// first, then base URLs the user typed before, remembered in the settings), the time range (the
// last day, week or month, or from–to, typed as --from and --to take them) in JST or UTC, the
// region (the window's map, another map or a box), a least magnitude and a depth range. "Fetch"
// accepts once the query can be made. The service last asked (even one refused) and the range
// are remembered in the settings for the next opening.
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
    void restore();
    void remember() const;
    // The service URLs the user typed before, newest first.
    static QStringList rememberedServices();
    static void rememberService(const QString& typed);

    FilterFields* filters_ = nullptr;
    QComboBox* service_ = nullptr;
    QComboBox* range_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLabel* problem_ = nullptr;
    FetchPlan plan_;
};
