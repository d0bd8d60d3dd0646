// Fetching events in the window: the dialog's query as it reaches a service (a server of the
// test's own on 127.0.0.1), the answer loaded, errors told with nothing changed, and Cancel.
#include "DialogDriver.h"
#include "FormDriver.h"
#include "ListFixtures.h"
#include "cli/Program.h"
#include "window/FetchDialog.h"
#include "window/Form1.h"
#include "window/Translations.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray answer(const QByteArray& status, const QByteArray& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Answers every request with `reply` and closes the connection; an empty reply is a service that
// never answers. Keeps each request's target.
class TinyService : public QObject {
  public:
    QByteArray reply;
    QList<QUrl> targets;

    bool listen() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    QByteArray& head = heads_[socket];
                    head += socket->readAll();
                    if (!head.contains("\r\n\r\n")) return;
                    targets << QUrl(QStringLiteral("http://127.0.0.1") +
                                    QString::fromLatin1(head.split(' ').value(1)));
                    if (reply.isEmpty()) return;
                    socket->write(reply);
                    socket->disconnectFromHost();
                });
            }
        });
        return server_.listen(QHostAddress::LocalHost);
    }
    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/fdsnws/event/1/").arg(server_.serverPort());
    }

  private:
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> heads_;
};

const QString kNbsp = QStringLiteral("\u00A0");
// The fixture's events on map 4, in JST.
const QString kOnMap4 = QStringLiteral("2024 1 2 12 4 5.6 35.6000 139.7000 48.5 4.2 Tokyo%1Bay Mj\n"
                                       "2024 1 5 0 30 0 34.9000 139.1000 12 2.8 Izu%1Peninsula Mj\n"
                                       "2024 1 6 9 0 1 35.7000 140.8000 30 3.5 Choshi Mj\n")
                            .arg(kNbsp);

} // namespace

class TestFetchDialog : public QObject, FormFixture {
    Q_OBJECT
    TinyService service;

    // Fills the dialog for map 4, 2024-01-01 00:00 to 2024-01-08 00:00 JST, from the test's service.
    void fillAndFetch(FetchDialog* dialog) {
        auto* services = child<QComboBox>(dialog, "service");
        services->setEditText(service.baseUrl());
        auto* range = child<QComboBox>(dialog, "range");
        range->setCurrentIndex(range->findData(0)); // from – to
        child<QLineEdit>(dialog, "from")->setText(QStringLiteral("2024-01-01 00:00"));
        child<QLineEdit>(dialog, "to")->setText(QStringLiteral("2024-01-08"));
        click(child<QPushButton>(dialog, "fetch"));
    }

  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true); // the user's settings stay untouched
        QSettings().clear();
        useEnglish();
        QVERIFY(service.listen());
    }

    void init() {
        QSettings().clear(); // what an earlier case left remembered
        openWindow();
        service.targets.clear();
    }

    // A range typed in, as a user types it: the field's text selected, then the date and time
    // as --from and --to take them; the service, the choice of range and the range are offered
    // again at the next opening. A time that cannot be read is refused, with the dialog open.
    void typedRange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("problem"); // empty: accepted
        QTest::newRow("years long past") << "2018-02-07 10:26:13"
                                         << "2018-03-01"
                                         << "";
        QTest::newRow("around the new year, to the minute") << "2023-12-31 23:00"
                                                            << "2024-01-02 06:30"
                                                            << "";
        QTest::newRow("a year alone") << "2018"
                                      << "2019-01-01"
                                      << "\"2018\" is not a date and time";
        QTest::newRow("reversed") << "2024-01-08"
                                  << "2024-01-01"
                                  << "ends before it begins";
    }
    void typedRange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, problem);
        {
            FetchDialog dialog(4);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* range = child<QComboBox>(&dialog, "range");
            range->setCurrentIndex(range->findData(0)); // from – to
            for (const auto& [name, text] : {std::pair{"from", from}, std::pair{"to", to}}) {
                auto* edit = child<QLineEdit>(&dialog, name);
                QVERIFY(edit->isEnabled());
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, text);
                QCOMPARE(edit->text(), text);
            }
            child<QComboBox>(&dialog, "service")->setEditText(service.baseUrl());
            click(child<QPushButton>(&dialog, "fetch"));
            auto* said = child<QLabel>(&dialog, "problem");
            if (problem.isEmpty()) {
                QVERIFY2(dialog.result() == QDialog::Accepted, qPrintable(said->text()));
                // The range asked, on the zone's clock (JST) as UTC in the query.
                const QUrlQuery items(dialog.plan().urls.value(0));
                const auto utc = [](const QString& jst) {
                    QDateTime time = QDateTime::fromMSecsSinceEpoch(*Catalogue::parseTime(jst), Qt::UTC);
                    return time.addSecs(-9 * 3600).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
                };
                QCOMPARE(items.queryItemValue(QStringLiteral("starttime")), utc(from));
                QCOMPARE(items.queryItemValue(QStringLiteral("endtime")), utc(to));
            } else {
                QVERIFY(dialog.isVisible());
                QVERIFY2(said->text().contains(problem), qPrintable(said->text()));
            }
        }
        FetchDialog again(4);
        QCOMPARE(child<QComboBox>(&again, "range")->currentData().toInt(), 0);
        QCOMPARE(child<QLineEdit>(&again, "from")->text(), from);
        QCOMPARE(child<QLineEdit>(&again, "to")->text(), to);
        QCOMPARE(child<QComboBox>(&again, "service")->currentText(), service.baseUrl());
    }

    // The last days are shown as the range they stand for, ending now to the second, in the zone
    // chosen; a choice of them is remembered too.
    void lastDays() {
        {
            FetchDialog dialog(4);
            auto* range = child<QComboBox>(&dialog, "range");
            QCOMPARE(range->currentData().toInt(), 7); // the week by default
            range->setCurrentIndex(range->findData(30));
            const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(9 * 3600);
            const QDateTime shownTo = QDateTime::fromString(child<QLineEdit>(&dialog, "to")->text(),
                                                            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            const QDateTime shownFrom = QDateTime::fromString(child<QLineEdit>(&dialog, "from")->text(),
                                                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            QVERIFY(!child<QLineEdit>(&dialog, "to")->isEnabled());
            QVERIFY2(qAbs(shownTo.secsTo(QDateTime(now.date(), now.time(), Qt::LocalTime))) < 5,
                     qPrintable(shownTo.toString()));
            QCOMPARE(shownFrom.daysTo(shownTo), 30);
            child<QComboBox>(&dialog, "service")->setEditText(service.baseUrl());
            click(child<QPushButton>(&dialog, "fetch"));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.plan().import.filter.to.value_or(-1) % 1000, 0); // whole seconds
        }
        FetchDialog again(4);
        QCOMPARE(child<QComboBox>(&again, "range")->currentData().toInt(), 30);
        // A built-in service is remembered by its short name, whatever language shows it.
        auto* services = child<QComboBox>(&again, "service");
        services->setCurrentIndex(services->findData(QStringLiteral("emsc")));
        click(child<QPushButton>(&again, "fetch"));
        QCOMPARE(QSettings().value(QStringLiteral("fetch/service")).toString(), QStringLiteral("emsc"));
        FetchDialog third(4);
        QCOMPARE(child<QComboBox>(&third, "service")->currentData().toString(), QStringLiteral("emsc"));
    }

    void fetch_data() {
        QTest::addColumn<QByteArray>("reply"); // empty: the service never answers, and the user cancels
        QTest::addColumn<QString>("loaded");   // the paste box afterwards; empty: nothing changed
        QTest::addColumn<QString>("says");     // in the one message; empty: no message
        const QByteArray events =
            fileBytes(QStringLiteral(EQMAP_FIXTURES "/catalogues/fdsn_week_around_japan.txt"));
        QTest::newRow("events: those on the map loaded")
            << answer("200 OK", events) << kOnMap4 << "3 events passed";
        QTest::newRow("no events (204)")
            << QByteArray("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n") << ""
            << "no events";
        QTest::newRow("service error (500)")
            << answer("500 Internal Server Error",
                      "Error 500: Internal Server Error\n\nDatabase unreachable.\n")
            << ""
            << "HTTP 500";
        QTest::newRow("no event of the answer on the map")
            << answer("200 OK", events.left(events.indexOf('\n') + 1) + events.mid(events.indexOf("ev6|")))
            << ""
            << "No event passes";
        QTest::newRow("cancelled while the service is silent") << QByteArray() << ""
                                                               << "";
    }
    void fetch() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, loaded);
        QFETCH(QString, says);
        // What was there before: a list loaded from the paste box.
        ::paste(*form, records(2));
        click(*form, "Command10");
        const QString before = form->pasteText();
        service.reply = reply;
        whenShown<FetchDialog>(form.get(), [this](FetchDialog* dialog) { fillAndFetch(dialog); });
        if (reply.isEmpty())
            whenShown<QProgressDialog>(form.get(), [this](QProgressDialog* progress) {
                // Cancelled once the request has reached the service, as a user would after a wait.
                if (!QTest::qWaitFor([this] { return !service.targets.isEmpty(); }, 5000))
                    qWarning("the request never reached the service");
                click(progress->findChild<QPushButton*>());
            });
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);

        // The query for map 4's box and the JST range, as UTC.
        QCOMPARE(service.targets.size(), 1);
        const QUrl target = service.targets.first();
        QCOMPARE(target.path(), QStringLiteral("/fdsnws/event/1/query"));
        const QUrlQuery items(target);
        const std::pair<const char*, const char*> expected[] = {{"starttime", "2023-12-31T15:00:00"},
                                                                {"endtime", "2024-01-07T15:00:00"},
                                                                {"minlatitude", "31"},
                                                                {"maxlatitude", "41"},
                                                                {"minlongitude", "134"},
                                                                {"maxlongitude", "144"},
                                                                {"limit", "20000"},
                                                                {"format", "text"}};
        for (const auto& [key, value] : expected)
            QCOMPARE(items.queryItemValue(QLatin1String(key)), QLatin1String(value));

        if (says.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        } else {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages[0].contains(says), qPrintable(messages[0]));
        }
        // The service typed is offered the next time, first, whatever became of the fetch.
        {
            FetchDialog again(4);
            QCOMPARE(child<QComboBox>(&again, "service")->currentText(), service.baseUrl());
        }
        if (loaded.isEmpty()) {
            QCOMPARE(form->pasteText(), before);
            QCOMPARE(form->state().RecordCount.toNumber(), 2.0);
            return;
        }
        QCOMPARE(form->pasteText(), QString(loaded).replace(u'\n', QLatin1String("\r\n")));
        QCOMPARE(form->state().RecordCount.toNumber(), 3.0);
        FetchDialog again(4);
        QVERIFY(child<QComboBox>(&again, "service")->findText(service.baseUrl()) >= 0);
    }

    // The fetch's own words in Japanese: the progress and its button while the service is silent,
    // and what a failed fetch says it did.
    void fetchInJapanese_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: the service is silent, and the user cancels
        QTest::addColumn<QStringList>("words"); // the progress's label and button, or the message's end
        QTest::newRow("the progress while the service is silent")
            << QByteArray() << QStringList{"127.0.0.1 から地震を取得中…", "キャンセル"};
        QTest::newRow("a failed fetch, nothing loaded") << answer("500 Internal Server Error", "Error 500\n")
                                                        << QStringList{"何も読み込みませんでした。"};
    }
    void fetchInJapanese() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, words);
        const InJapanese japanese;
        QVERIFY(japanese.loaded());
        service.reply = reply;
        QStringList progressWords;
        whenShown<FetchDialog>(form.get(), [this](FetchDialog* dialog) { fillAndFetch(dialog); });
        if (reply.isEmpty())
            whenShown<QProgressDialog>(form.get(), [&](QProgressDialog* progress) {
                progressWords << progress->findChild<QLabel*>()->text()
                              << progress->findChild<QPushButton*>()->text();
                click(progress->findChild<QPushButton*>());
            });
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
        if (reply.isEmpty()) {
            QCOMPARE(progressWords, words);
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
            return;
        }
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].endsWith(words[0]), qPrintable(messages[0]));
    }

    // What a service says and what the user typed are shown as they are, never taken for HTML
    // (which would show a large red heading and a link, and could hide the program's own words):
    // in the message of a refused query, in the dialog's line on an address it refuses, and in
    // the progress of a fetch.
    void outsideWordsShownAsPlainText_data() {
        QTest::addColumn<QString>("typed");    // the service typed; empty: the test's service
        QTest::addColumn<QByteArray>("reply"); // empty: the service says nothing (the fetch is cancelled)
        QTest::addColumn<QString>("where");    // "message", "problem" (the dialog's line) or "progress"
        QTest::addColumn<QString>("own");      // the program's own words there
        const QByteArray html = "<h1 style='color:red'>x</h1><a href='http://x'>y</a>";
        QTest::newRow("an error page's words, told after the fetch")
            << "" << answer("500 Internal Server Error", html + '\n') << "message"
            << "Nothing was loaded.";
        QTest::newRow("an address that is none, refused in the dialog")
            << QString::fromLatin1(html) << QByteArray() << "problem"
            << "is neither a known service";
        QTest::newRow("the fetch under way") << "" << QByteArray() << "progress"
                                             << "Fetching events from";
    }
    void outsideWordsShownAsPlainText() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, reply);
        QFETCH(QString, where);
        QFETCH(QString, own);
        Form1 window; // with its own message boxes
        window.useScratchFolder(folder.path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        service.reply = reply;
        int format = -1;
        QString shown;
        whenShown<FetchDialog>(&window, [&](FetchDialog* dialog) {
            if (typed.isEmpty()) return fillAndFetch(dialog);
            child<QComboBox>(dialog, "service")->setEditText(typed);
            click(child<QPushButton>(dialog, "fetch"));
            auto* problem = child<QLabel>(dialog, "problem");
            format = problem->textFormat();
            shown = problem->text();
            dialog->reject();
        });
        whenShown<QMessageBox>(&window, [&](QMessageBox* box) {
            format = box->textFormat();
            shown = box->text();
            box->reject();
        });
        if (where == "progress")
            whenShown<QProgressDialog>(&window, [&](QProgressDialog* progress) {
                auto* label = progress->findChild<QLabel*>();
                format = label->textFormat();
                shown = label->text();
                click(progress->findChild<QPushButton*>());
            });
        QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(format, int(Qt::PlainText));
        QVERIFY2(shown.contains(own), qPrintable(shown));
        if (where != "progress")
            QVERIFY2(shown.contains(QStringLiteral("<h1 style='color:red'>x</h1>")), qPrintable(shown));
    }

    // Under the program's names, a service typed is remembered in eqmap/eqmap.conf in the user's
    // configuration folder, not under "Unknown Organization".
    void servicesRememberedInTheProgramsSettings() {
        const QString organization = QCoreApplication::organizationName(),
                      application = QCoreApplication::applicationName();
        auto restore = qScopeGuard([&] {
            QCoreApplication::setOrganizationName(organization);
            QCoreApplication::setApplicationName(application);
        });
        nameProgram();
        const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                             QStringLiteral("/eqmap/eqmap.conf");
        QFile::remove(file);
        service.reply = answer("204 No Content", {});
        whenShown<FetchDialog>(form.get(), [this](FetchDialog* dialog) { fillAndFetch(dialog); });
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QSettings().fileName(), file);
        QSettings kept(file, QSettings::IniFormat);
        QCOMPARE(kept.value(QStringLiteral("fetch/services")).toStringList(), QStringList{service.baseUrl()});
        QFile::remove(file);
    }
};

QTEST_MAIN(TestFetchDialog)
#include "tst_fetchdialog.moc"
