// Two viewers started from one folder load two different lists through its one scratch file,
// hundreds of times each at the same time: every table read back must be the viewer's own.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestConcurrentLoads : public QObject {
    Q_OBJECT
  private slots:
    void twoViewersOneScratchFile() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString hammer = QStringLiteral(EQMAP_LOAD_HAMMER);
        QProcess first, second;
        first.start(hammer, {folder.path(), QStringLiteral("FIRST"), QStringLiteral("400")});
        second.start(hammer, {folder.path(), QStringLiteral("SECOND-LONGER"), QStringLiteral("400")});
        for (QProcess* viewer : {&first, &second}) {
            QVERIFY(viewer->waitForFinished(120000));
            const QByteArray said = viewer->readAllStandardOutput() + viewer->readAllStandardError();
            QVERIFY2(viewer->exitStatus() == QProcess::NormalExit && viewer->exitCode() == 0,
                     said.constData());
            QCOMPARE(said.trimmed(), QByteArray("ok 400"));
        }
    }
};

QTEST_GUILESS_MAIN(TestConcurrentLoads)
#include "tst_concurrentloads.moc"
