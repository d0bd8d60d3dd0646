// Faults of the system around the window: the program's folder cannot be written, the scratch
// file is read-only, the disk is full, the clipboard refuses the picture. Each must be reported
// with the file, the error number and its description, and must lose nothing: the paste box,
// the table, the counters, the cursor, the summary and the picture stay as they were.
//
// The tests run as root in CI, and root ignores permission bits. Root gets faults it cannot
// override instead: read-only and tiny tmpfs mounts and a read-only bind mount, made in a
// mount namespace of this process alone, so that they vanish with it whatever happens. Other
// users get permission bits.
//
// The scratch file's name may also be taken by something that is not a regular file: a symbolic
// link (written through, it would overwrite another file), a named pipe (opened, it would block
// the window for ever), a socket or a device. Each is refused with a message that says so.
#include "FormDriver.h"
#include "ListFixtures.h"
#include "window/Form1.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString describe(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Everything the user could lose.
struct Kept {
    QString pasteBox;
    QString summary;
    QStringList table; // every cell, "kind:text"
    QString recordCount, cursor, fieldIndex;
    bool stay = false;
    QImage picture;

    static QString cell(const Cell& c) { return QString::number(int(c.kind())) + u':' + c.toText(); }

    static Kept of(Form1& form) {
        Kept k;
        k.pasteBox = ::pasteBox(form)->toPlainText();
        k.summary = summaryBox(form)->text();
        for (int row = 0; row <= RecordTable::kLastRow; ++row)
            for (int field = 0; field <= RecordTable::kLastField; ++field)
                k.table << cell(form.state().Records.at(row, field));
        k.recordCount = cell(form.state().RecordCount);
        k.cursor = cell(form.state().CurrentRecord);
        k.fieldIndex = cell(form.state().FieldIndex);
        k.stay = stayBox(form)->isChecked();
        k.picture = form.keptImage().copy();
        return k;
    }
};

void compareKept(const Kept& before, const Kept& after) {
    QCOMPARE(after.pasteBox, before.pasteBox);
    QCOMPARE(after.summary, before.summary);
    QCOMPARE(after.table, before.table);
    QCOMPARE(after.recordCount, before.recordCount);
    QCOMPARE(after.cursor, before.cursor);
    QCOMPARE(after.fieldIndex, before.fieldIndex);
    QCOMPARE(after.stay, before.stay);
    QVERIFY2(after.picture == before.picture, "the picture changed");
}

} // namespace

class TestFaults : public QObject, FormFixture {
    Q_OBJECT
    bool canMount = false;
    QString whyNoMount;
    QStringList mounted;  // mount points, undone last first
    QStringList lockedUp; // paths given read-only permission bits

    QString programFolder() const { return folder.filePath(QStringLiteral("program")); }
    QString scratch() const { return folder.filePath(QStringLiteral("program/eqmap.tmp")); }

    bool mountOn(const char* source, const QString& target, const char* type, unsigned long flags,
                 const char* data) {
        if (::mount(source, QFile::encodeName(target).constData(), type, flags, data) != 0) {
            whyNoMount = QStringLiteral("mount on %1 failed: %2").arg(target, describe(errno));
            return false;
        }
        if (!(flags & MS_REMOUNT)) mounted << target;
        return true;
    }

    void lockUp(const QString& path, QFile::Permissions permissions) {
        QVERIFY(QFile::setPermissions(path, permissions));
        lockedUp << path;
    }

    void paste(const QString& text) { ::paste(*form, text); }
    void click(const char* name) { control<QAbstractButton>(*form, QLatin1String(name))->click(); }

    // The state a user is in: a list loaded, the cursor moved, a record drawn.
    void loadFirstList() {
        paste(records(3));
        click("Command10");
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        QCOMPARE(form->state().RecordCount.toNumber(), 3.0);
        click("Command4");
        QCOMPARE(form->state().CurrentRecord.toNumber(), 2.0);
        QVERIFY(!summaryBox(*form)->text().isEmpty());
    }

  private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        // Mounts made from here on belong to this process alone and disappear with it.
        if (::geteuid() != 0)
            whyNoMount = QStringLiteral("not root");
        else if (::unshare(CLONE_NEWNS) != 0)
            whyNoMount = QStringLiteral("no mount namespace: ") + describe(errno);
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            whyNoMount = QStringLiteral("cannot make / private: ") + describe(errno);
        else
            canMount = true;
        if (!canMount) qInfo("mounts unavailable (%s): permission bits stand in", qPrintable(whyNoMount));
    }

    void init() {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("program")));
        openWindow(Shown::Exposed, programFolder());
    }

    void cleanup() {
        form.reset();
        for (const QString& path : lockedUp)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        lockedUp.clear();
        while (!mounted.isEmpty())
            ::umount2(QFile::encodeName(mounted.takeLast()).constData(), MNT_DETACH);
        QDir(programFolder()).removeRecursively();
    }

    void failedLoadLosesNothing_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("onePerLine"); // LOAD(NN) instead of LOAD(IE)
        for (const char* fault : {"program folder not writable", "scratch file read-only", "disk full",
                                  "a symbolic link to a file", "a symbolic link to a full device",
                                  "a named pipe", "a socket", "a device"}) {
            QTest::addRow("%s, LOAD(IE)", fault) << fault << false;
            QTest::addRow("%s, LOAD(NN)", fault) << fault << true;
        }
    }
    void failedLoadLosesNothing() {
        QFETCH(QString, fault);
        QFETCH(bool, onePerLine);
        const bool root = ::geteuid() == 0;

        // The folder the fault lives in, set up before the first list is loaded into it.
        if (fault == "disk full") {
            if (!canMount) QSKIP(qPrintable("a full disk needs a small tmpfs: " + whyNoMount));
            QVERIFY2(mountOn("tmpfs", programFolder(), "tmpfs", 0, "size=16k"), qPrintable(whyNoMount));
        }
        if (fault == "program folder not writable" && canMount)
            QVERIFY2(mountOn("tmpfs", programFolder(), "tmpfs", 0, "size=64k"), qPrintable(whyNoMount));

        loadFirstList();
        if (QTest::currentTestFailed()) return;

        QString newList = records(5, QStringLiteral("NEW"));
        int error = 0;
        QString what;      // for a name taken by something that is not a regular file
        QString elsewhere; // a file the scratch file's name links to
        const QByteArray scratchName = QFile::encodeName(scratch());
        if (fault == "program folder not writable") {
            QVERIFY(QFile::remove(scratch())); // the scratch file has to be made afresh
            if (canMount) {
                QVERIFY2(mountOn(nullptr, programFolder(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                         qPrintable(whyNoMount));
                error = EROFS;
            } else {
                if (root) QSKIP(qPrintable("root writes into read-only folders and " + whyNoMount));
                lockUp(programFolder(), QFile::ReadOwner | QFile::ExeOwner);
                error = EACCES;
            }
        } else if (fault == "scratch file read-only") {
            if (canMount) {
                QVERIFY2(
                    mountOn(QFile::encodeName(scratch()).constData(), scratch(), nullptr, MS_BIND, nullptr),
                    qPrintable(whyNoMount));
                QVERIFY2(mountOn(nullptr, scratch(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
                         qPrintable(whyNoMount));
                error = EROFS;
            } else {
                if (root) QSKIP(qPrintable("root writes read-only files and " + whyNoMount));
                lockUp(scratch(), QFile::ReadOwner);
                error = EACCES;
            }
        } else if (fault == "disk full") {
            // More than the disk holds either way: about 48 kB side by side, 27 kB one per line.
            newList = records(800, QStringLiteral("NEW"));
            error = ENOSPC;
        } else if (fault.startsWith("a symbolic link")) {
            // Written through, the link would hand the list to whatever file it names.
            elsewhere = folder.filePath(QStringLiteral("someone else's file"));
            if (fault.endsWith("a file")) {
                QFile other(elsewhere);
                QVERIFY(other.open(QIODevice::WriteOnly));
                other.write("kept as it is\n");
            }
            QVERIFY(QFile::remove(scratch()));
            QVERIFY(
                QFile::link(fault.endsWith("a file") ? elsewhere : QStringLiteral("/dev/full"), scratch()));
            if (!fault.endsWith("a file")) elsewhere.clear();
            what = QStringLiteral("symbolic link");
        } else if (fault == "a named pipe") {
            // Opened for writing, a pipe with no reader would hold the window for ever.
            QVERIFY(QFile::remove(scratch()));
            QCOMPARE(::mkfifo(scratchName.constData(), 0600), 0);
            what = QStringLiteral("named pipe");
        } else if (fault == "a socket") {
            QVERIFY(QFile::remove(scratch()));
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(scratchName.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, scratchName.constData(), size_t(scratchName.size()));
            QCOMPARE(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(socket);
            what = QStringLiteral("socket");
        } else if (fault == "a device") {
            if (!root) QSKIP("only root makes device files");
            QVERIFY(QFile::remove(scratch()));
            QCOMPARE(::mknod(scratchName.constData(), S_IFCHR | 0600, makedev(1, 7)), 0); // as /dev/full
            what = QStringLiteral("device");
        }

        paste(newList);
        const Kept before = Kept::of(*form);
        click(onePerLine ? "Command9" : "Command10");

        QCOMPARE(messages.size(), 1);
        const QString& message = messages.first();
        QVERIFY2(message.contains(scratch()), qPrintable(message));
        if (what.isEmpty()) {
            QVERIFY2(message.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(error))),
                     qPrintable(message));
            QVERIFY2(message.contains(describe(error)), qPrintable(message));
        } else {
            // What is wrong with the file, and what to do about it.
            QVERIFY2(message.contains(what) && message.contains(QStringLiteral("Remove it")),
                     qPrintable(message));
            if (!elsewhere.isEmpty()) {
                QFile other(elsewhere);
                QVERIFY(other.open(QIODevice::ReadOnly));
                QCOMPARE(other.readAll(), QByteArray("kept as it is\n"));
            }
        }
        compareKept(before, Kept::of(*form));
        QCOMPARE(pasteBox(*form)->toPlainText(), newList); // still there to load again once mended
    }

    void savedPictureOnAFullDisk() {
        // The picture does not fit: the message says so, and no half-written file is left.
        if (!canMount) QSKIP(qPrintable("a full disk needs a small tmpfs: " + whyNoMount));
        const QString disk = folder.filePath(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(disk));
        QVERIFY2(mountOn("tmpfs", disk, "tmpfs", 0, "size=8k"), qPrintable(whyNoMount));
        loadFirstList();
        click("Command8");
        const QString path = disk + QStringLiteral("/all.bmp"); // 1.4 MB uncompressed
        form->setFileChooser([&](Form1::FileQuestion) { return path; });
        const Kept before = Kept::of(*form);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(path), qPrintable(messages.first()));
        QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        compareKept(before, Kept::of(*form));
    }

    void refusedClipboardLosesNothing() {
        loadFirstList();
        click("Command8"); // ALL: something worth copying
        paste(records(2, QStringLiteral("NEXT")));
        int offered = 0;
        QImage offeredPicture;
        form->setClipboard([&](const QImage& picture) {
            ++offered;
            offeredPicture = picture;
            return false;
        });
        const Kept before = Kept::of(*form);
        click("Command7");
        QCOMPARE(offered, 1);
        QVERIFY(offeredPicture == before.picture); // what was asked for was the picture on show
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("clipboard")), qPrintable(messages.first()));
        compareKept(before, Kept::of(*form));
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
