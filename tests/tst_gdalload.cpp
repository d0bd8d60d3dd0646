// GDAL that cannot be loaded: this test is built with its own path for GDAL's library (a folder
// that does not exist, or one in /tmp that everyone may write to), and every read of a grid then
// says why in one sentence, never a blank map. Built twice, one case each (EQMAP_GDAL_CASE).
#include "overlay/GdalLibrary.h"
#include "overlay/ReliefGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestGdalLoad : public QObject {
    Q_OBJECT

  private slots:
    void refusedWithItsReason();
};

void TestGdalLoad::refusedWithItsReason() {
    const QString library = GdalLibrary::path();
    QString expected;
#if EQMAP_GDAL_CASE == 1
    // Not installed.
    QVERIFY(!QFileInfo::exists(library));
    expected = QStringLiteral("is not on this system");
#else
    // A file at the library's name, planted in a folder under /tmp, which everyone may write to:
    // never loaded (it is no library at all, so a load would fail with other words).
    const QString folder = QFileInfo(library).path();
    QDir().mkpath(folder);
    QFile planted(library);
    if (!QFileInfo::exists(library) &&
        !(planted.open(QIODevice::WriteOnly) && planted.write("not a library") > 0))
        QSKIP("the planted library's folder belongs to someone else");
    planted.close();
    expected = QStringLiteral("may be changed by users other than root");
#endif
    QString error;
    QVERIFY(!GdalLibrary::load(&error));
    QVERIFY2(error.contains(expected) && error.contains(library), qPrintable(error));
    QVERIFY(!GdalLibrary::inProcess());

    QTemporaryDir dir;
    const QString grid = dir.filePath(QStringLiteral("grid.tif"));
    QFile file(grid);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("II*\0", 4) == 4);
    file.close();
    const ReliefGrid read = ReliefGrid::read(grid, {0, 1, 0, 1}, 0.1, 0.1);
    QCOMPARE(read.status, ReliefGrid::Status::NoGdal);
    QCOMPARE(read.message, error);
    QVERIFY(read.lattice.heights.empty());
#if EQMAP_GDAL_CASE == 2
    if (planted.fileName() == library && QFileInfo(library).ownerId() == ::geteuid()) {
        QFile::remove(library);
        QDir().rmdir(QFileInfo(library).path());
    }
#endif
}

QTEST_GUILESS_MAIN(TestGdalLoad)
#include "tst_gdalload.moc"
