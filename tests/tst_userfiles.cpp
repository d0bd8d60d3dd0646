// The user's files: the scratch file and its folder, pictures written over old ones, and lists
// read from files and pipes. Each case is something that was turned against the user, or that
// lost the user's data, or that reported a failure as success.
//
// Run as root (as in CI), the cases of another user use uid/gid 65534 (nobody), and a full disk
// is a small tmpfs mounted in a mount namespace of this process alone. Run as anyone else,
// those cases are skipped with the reason.
//
// Beside them, PNG pictures as the viewer writes them: the layout of the file and every pixel.
#include "core/ListText.h"
#include "core/UserFile.h"
#include "list/ListLoader.h"
#include "list/ScratchFolder.h"
#include "picture/PictureFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Serves as both the user id and the group id wherever a file, folder or link is handed to another
// user; kOtherUser - 1 further down stands for a third user distinct from both.
constexpr uid_t kOtherUser = 65534;

// Reads a file whole; a file that cannot be opened yields a fixed marker instead of empty bytes,
// so comparing it with expected contents fails rather than passing as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only when the file opened, was truncated and took every byte; a short write counts as a
// failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Uses lstat, so for a symbolic link it gives the link's own mode, not its target's; a path that
// does not exist gives 0, which the picture cases record as the mode before and expect again after
// a refused save.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// A picture like the plot's: a map-like background of a few colours, some marks and text.
QImage picture(int seed) {
    // The seed shifts the green rectangle and the line's end, so picture(1) and picture(2) differ
    // in pixels and a test can tell whether an old picture was replaced; example: seed 1 fills x
    // from 101 to 400, seed 2 from 102 to 401.
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 255));
    QPainter painter(&image);
    painter.fillRect(100 + seed, 100, 300, 200, QColor(120, 180, 90));
    painter.setPen(Qt::red);
    painter.drawLine(0, 0, 800, 600 - seed);
    return image;
}

// Sets an environment variable for the life of the object.
class EnvironmentVariable {
  public:
    // Saves the current value and whether the variable was set at all before changing it; with
    // unset true the value argument is ignored and the variable is removed.
    EnvironmentVariable(const char* name, const QByteArray& value, bool unset = false)
        : name_(name), saved_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (unset)
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Puts back exactly what was there, so a variable that was unset before is unset again rather
    // than left empty, and the next case sees the environment it started with.
    ~EnvironmentVariable() {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }

  private:
    // Kept as the pointer passed in; every caller here passes a string literal, which lasts for
    // the whole run.
    const char* name_;
    // The value before construction, used only when had_ is true.
    QByteArray saved_;
    // Whether the variable existed before, so the destructor knows whether to restore it or remove
    // it.
    bool had_;
};

// A picture 37 pixels wide (so that palette lines are padded in memory) holding `count` distinct
// colours, the first `count` pixels each of its own and the rest repeating them.
QImage coloured(int count) {
    // Width 37 and (count + 36) / 37 + 1 rows give at least count pixels plus one more row;
    // example: count 5 gives 2 rows, and counts 256 and 257 both give 8, so for these rows the
    // height fits in one byte as pngLayout expects.
    QImage image(37, (count + 36) / 37 + 1, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Pixels are numbered row by row and wrap at count, so pixel (x, y) takes colour (y *
            // 37 + x) % count.
            const int c = (y * image.width() + x) % count;
            // Red carries c modulo 256 and green moves from 30 to 230 once c reaches 256, so
            // colours 0 to 511 are all distinct; example: c = 256 gives (0, 230, 90), unlike c = 0
            // at (0, 30, 90).
            image.setPixel(x, y, qRgb(c % 256, c / 256 * 200 + 30, 90));
        }
    return image;
}

// The chunks of a PNG file after its signature, as type and data; empty when they do not add up.
QList<std::pair<QByteArray, QByteArray>> pngChunks(const QByteArray& bytes) {
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, twelve
    // bytes besides the data; the CRC is skipped, not checked.
    QList<std::pair<QByteArray, QByteArray>> chunks;
    // Starts past the 8-byte signature and walks chunk by chunk until the bytes are used up
    // exactly.
    for (qsizetype at = 8; at < bytes.size();) {
        // Fewer than twelve bytes left cannot hold even an empty chunk, so a truncated file yields
        // an empty list, which pngLayout rejects.
        if (at + 12 > bytes.size()) return {};
        const auto* length = reinterpret_cast<const uchar*>(bytes.constData() + at);
        // Builds the length from its four bytes, most significant first; example: bytes 00 00 00
        // 0d give 13, the length of IHDR's data.
        const qsizetype size = qsizetype(length[0]) << 24 | length[1] << 16 | length[2] << 8 | length[3];
        // A length that runs past the end of the bytes also yields an empty list rather than a
        // partial one.
        if (at + 12 + size > bytes.size()) return {};
        chunks.append({bytes.mid(at + 4, 4), bytes.mid(at + 8, size)});
        at += 12 + size; // length, type, data, CRC
    }
    return chunks;
}

} // namespace

// Each private slot is a Qt Test function, those with a _data twin run once per row, and every
// file they make lives under one temporary folder that cleanup empties after each run.
class TestUserFiles : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Decides which cases can run: giving files to kOtherUser, making device files and mounting
    // all need root, and the other cases skip with the reason.
    bool root = ::geteuid() == 0;
    // Set once in initTestCase, and true only when this process is root and both unshare and the
    // private remount of / succeeded.
    bool canMount = false;
    // Mount points made during one test function, which cleanup unmounts in reverse order.
    QStringList mounted;

    // Every path the cases use is built here, so cleanup can find and remove everything.
    QString path(const QString& name) const { return dir.filePath(name); }

  private slots:
    // Runs once before all test functions; its settings hold for the whole run.
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Mode 0711: other users may pass through the folder to paths below it, but may not list
        // it or write to it.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ExeGroup | QFile::ExeOther));
        // Mounts made from here on belong to this process alone and disappear with it.
        canMount = root && ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        // With SIGPIPE ignored, a write to a pipe whose reader is gone returns an error instead of
        // ending the run, which is how the large-pipe writer stops.
        std::signal(SIGPIPE, SIG_IGN); // a reader that stops early closes a pipe on its writer
    }

    // Qt Test calls this after every test function and every data row, including rows that were
    // skipped or failed.
    void cleanup() {
        // Mounts go first, detached lazily, so the removal below sees the folder beneath each
        // mount.
        while (!mounted.isEmpty())
            ::umount2(QFile::encodeName(mounted.takeLast()).constData(), MNT_DETACH);
        // QDir::System also lists named pipes, device files and dangling links. Real folders are
        // removed with their contents, but a link to a folder is removed as a link, so whatever it
        // points at is left alone.
        for (const QString& name :
             QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            if (const QFileInfo info(path(name)); info.isDir() && !info.isSymLink())
                QDir(path(name)).removeRecursively();
            else
                QFile::remove(path(name));
    }

    // The scratch file and its folder: each case sets up what someone else left (or what an
    // earlier version made), loads a list, and checks what the load did and said.
    void scratchFile_data() {
        // Each row names a situation set up on disk and the text that the load's failure message
        // must contain.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("says"); // in the message; empty when the load goes through
        QTest::newRow("hard link to another file") << "hard link"
                                                   << "hard link";
        QTest::newRow("file of another user") << "other user's file"
                                              << "belongs to another user";
        QTest::newRow("cache folder of another user, open to all") << "other user's folder"
                                                                   << "belongs to another user";
        QTest::newRow("own cache folder open to others") << "open folder"
                                                         << "chmod 700";
        QTest::newRow("cache folder's name taken by a file") << "file in the way"
                                                             << "not a folder";
        // The whole cache is removed, so the load has to create both the folder and the file
        // itself.
        QTest::newRow("new file and folder are private") << "new"
                                                         << "";
        // A readable-by-all file is reused: the load goes through and must narrow the file to
        // 0600.
        QTest::newRow("file of an earlier version, readable by all") << "old file"
                                                                     << "";
    }
    // Every row starts from a private 0700 cache folder and then changes one thing; notes.txt
    // stands for an unrelated file of the user's that no row may change.
    void scratchFile() {
        QFETCH(QString, situation);
        QFETCH(QString, says);
        const QString cacheHome = path(QStringLiteral("cache"));
        const QString folder = cacheHome + QStringLiteral("/eqmap");
        const QString scratch = folder + QStringLiteral("/eqmap.tmp");
        // Points the user cache into the temporary folder, where the messages are expected to name
        // folder or scratch.
        const EnvironmentVariable xdg("XDG_CACHE_HOME", QFile::encodeName(cacheHome));
        const QString notes = path(QStringLiteral("notes.txt"));
        QVERIFY(writeFile(notes, "KEEP\n"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const mode_t oldMask = ::umask(0); // the modes must not come from the umask
        // Puts the umask back whenever the function leaves, including after a skip or a failed
        // check, so later tests do not run with umask 0.
        auto restoreMask = qScopeGuard([&] { ::umask(oldMask); });

        if (situation == "hard link") {
            // The scratch name becomes a second name of notes.txt; a load that wrote through it
            // would change notes, which the check after the load catches.
            QCOMPARE(::link(QFile::encodeName(notes).constData(), QFile::encodeName(scratch).constData()), 0);
        } else if (situation == "other user's file" || situation == "other user's folder") {
            if (!root) QSKIP("only root can give a file to another user");
            // Opened to all before it is given away, so the other user's file could be read and
            // written if the load did not refuse it.
            QVERIFY(writeFile(scratch, "theirs\r\n"));
            QCOMPARE(::chmod(QFile::encodeName(scratch).constData(), 0666), 0);
            QCOMPARE(::chown(QFile::encodeName(scratch).constData(), kOtherUser, kOtherUser), 0);
            if (situation == "other user's folder") {
                // The folder too goes to the other user and is opened to all.
                QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
                QCOMPARE(::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser), 0);
            }
        } else if (situation == "open folder") {
            // Still the user's own folder, but writable by everyone, which must be refused with
            // advice to chmod 700.
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        } else if (situation == "file in the way") {
            // A regular file takes the folder's name, so no folder can be made there.
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(writeFile(folder, "a file named eqmap\n"));
        } else if (situation == "new") {
            // Not even the XDG_CACHE_HOME folder is left, so the load must create the whole path.
            QVERIFY(QDir(cacheHome).removeRecursively());
        } else if (situation == "old file") {
            QVERIFY(writeFile(scratch, "an earlier list\r\n"));
            QCOMPARE(::chmod(QFile::encodeName(scratch).constData(), 0644), 0);
        }
        // The scratch file's contents before the load, empty when there is none, to show that a
        // refused load neither wrote nor truncated it.
        const QByteArray before = QFileInfo(scratch).isFile() ? bytesOf(scratch) : QByteArray();

        // A single side-by-side record; MINE in it shows afterwards that this text, and not any
        // earlier scratch contents, was loaded.
        const ListLoad load =
            loadList(QStringLiteral("2000 1 2 3 4 5 35 139 10 3 MINE x"), ListShape::SideBySide,
                     ScratchFolder::userCache() + QStringLiteral("eqmap.tmp"));
        // Checked first and for every row: whatever happened, the unrelated file keeps its
        // contents.
        QCOMPARE(bytesOf(notes), QByteArray("KEEP\n"));
        if (!says.isEmpty()) {
            QCOMPARE(int(load.status), int(ListLoad::Status::Failed));
            const QString message = load.failure.message();
            QVERIFY2(message.contains(says), qPrintable(message));
            // Which path the message must name. Example: "other user's folder" and "open folder"
            // contain "folder", and together with "file in the way" they name the folder; "hard
            // link" and "other user's file" name the scratch file.
            const QString named =
                situation.contains("folder") || situation == "file in the way" ? folder : scratch;
            QVERIFY2(message.contains(named), qPrintable(message));
            if (QFileInfo(scratch).isFile())
                QCOMPARE(bytesOf(scratch), before); // nothing written, nothing read
            return;
        }
        QCOMPARE(int(load.status), int(ListLoad::Status::Loaded));
        QCOMPARE(load.fill.table.at(1, 11).toText(), QStringLiteral("MINE"));
        // With umask 0 the modes are set by the load itself, and the old 0644 file ends up at 0600
        // as well.
        QCOMPARE(modeOf(scratch) & 07777, mode_t(0600));
        QCOMPARE(modeOf(folder) & 07777, mode_t(0700));
    }

    // Where the scratch file goes, from the program's folder and the environment.
    void scratchFolder_data() {
        QTest::addColumn<QString>("home"); // HOME; "unset" for none
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected"); // "beside", "cache", or "passwd" (the database's home)
        QTest::newRow("build folder, writable") << "set" << false << "beside";
        QTest::newRow("installed copy in a writable prefix") << "set" << true << "cache";
        QTest::newRow("HOME unset") << "unset" << true << "passwd";
        QTest::newRow("HOME empty") << "" << true << "passwd";
    }
    // XDG_CACHE_HOME is removed, so the cache location can come only from HOME, which is set to a
    // home under the temporary folder, removed, or empty.
    void scratchFolder() {
        QFETCH(QString, home);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        const EnvironmentVariable xdg("XDG_CACHE_HOME", {}, true);
        const EnvironmentVariable homeVariable(
            "HOME", home == "set" ? QFile::encodeName(path("home")) : home.toUtf8(), home == "unset");
        // A prefix as `cmake --install` lays it out: the program in bin, its desktop entry in share.
        const QString bin = path(QStringLiteral("prefix/bin/"));
        // Only bin is made; an installed copy is recognised by the desktop entry under
        // share/applications beside it, which the installed rows add.
        QVERIFY(QDir().mkpath(bin));
        if (installed) {
            QVERIFY(QDir().mkpath(path(QStringLiteral("prefix/share/applications"))));
            QVERIFY(writeFile(path(QStringLiteral("prefix/share/applications/org.eqmap.Eqmap.desktop")),
                              "[Desktop Entry]\n"));
        }
        QCOMPARE(ScratchFolder::isInstalledCopy(bin), installed);
        // The build folder keeps its scratch file in bin itself, an installed copy uses
        // .cache/eqmap under HOME, and without a usable HOME it uses the home from the password
        // database.
        QString want = bin;
        if (expected == "cache") want = path(QStringLiteral("home/.cache/eqmap/"));
        if (expected == "passwd") {
            QProcess getent;
            // Asks the password database for the effective user's entry; the sixth colon-separated
            // field of a passwd line is the home folder.
            getent.start(QStringLiteral("getent"), {QStringLiteral("passwd"), QString::number(::geteuid())});
            QVERIFY(getent.waitForFinished());
            const QString entry = QString::fromLocal8Bit(getent.readAllStandardOutput()).trimmed();
            want = entry.section(u':', 5, 5) + QStringLiteral("/.cache/eqmap/");
            QVERIFY2(!entry.isEmpty(), "no entry in the password database");
        }
        // cleanPath drops the trailing slash and adds exactly one back, so choose must return the
        // folder with a single trailing slash; example: .../prefix/bin/ stays .../prefix/bin/.
        QCOMPARE(ScratchFolder::choose(bin), QDir::cleanPath(want) + u'/');
    }

    // The scratch folder of a run of the command line, when the user's cache folder cannot be
    // made: a private folder of the run's own, gone with the run; a cache folder that is there
    // but not safe is not passed over; without a temporary folder either, the load names the
    // cache folder as a folder.
    void runFolder_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("folder"); // "cache", "temporary"; or what the load says
        QTest::newRow("cache usable") << "usable"
                                      << "cache";
        QTest::newRow("home folder is a device (HOME=/dev/null)") << "HOME=/dev/null"
                                                                  << "temporary";
        QTest::newRow("cache folder on a read-only disk") << "read-only disk"
                                                          << "temporary";
        QTest::newRow("cache folder of another user is not passed over") << "other user's cache"
                                                                         << "belongs to another user";
        QTest::newRow("no temporary folder either: the folder is called a folder")
            << "read-only disk, TMPDIR under a file"
            << "Could not create the folder";
    }
    void runFolder() {
        QFETCH(QString, situation);
        QFETCH(QString, folder);
        // A regular file; used as TMPDIR, it leaves no place where a temporary folder can be made.
        const QString file = path(QStringLiteral("a-file"));
        QVERIFY(writeFile(file, "not a folder\n"));
        // The temporary home must be empty again once the run's folder is gone.
        const QString temporaryHome = path(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temporaryHome));
        QString cache = path(QStringLiteral("cache"));
        // Both read-only rows put the cache on a 1 MB tmpfs mounted read-only, so its eqmap folder
        // cannot be made.
        if (situation.startsWith("read-only disk")) {
            if (!canMount) QSKIP("a read-only disk needs a tmpfs in a mount namespace (root)");
            const QString disk = path(QStringLiteral("read-only"));
            QVERIFY(QDir().mkpath(disk));
            QCOMPARE(::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", MS_RDONLY, "size=1m"), 0);
            mounted << disk;
            cache = disk + QStringLiteral("/cache");
        }
        // HOME is / except in the device row, where XDG_CACHE_HOME is removed as well, so the
        // cache must come from /dev/null.
        const EnvironmentVariable home("HOME", situation == "HOME=/dev/null" ? "/dev/null" : QByteArray("/"));
        const EnvironmentVariable xdg("XDG_CACHE_HOME", QFile::encodeName(cache),
                                      situation == "HOME=/dev/null");
        // TMPDIR is either the empty temporary home or a path that is a regular file.
        const EnvironmentVariable tmpdir(
            "TMPDIR", QFile::encodeName(situation.endsWith("TMPDIR under a file") ? file : temporaryHome));
        if (situation == "other user's cache") {
            if (!root) QSKIP("only root can give a folder to another user");
            // The eqmap folder exists but belongs to another user; the run must fail on it rather
            // than fall back to a temporary folder.
            QVERIFY(QDir().mkpath(cache + QStringLiteral("/eqmap")));
            QCOMPARE(::chown(QFile::encodeName(cache + QStringLiteral("/eqmap")).constData(), kOtherUser,
                             kOtherUser),
                     0);
        }
        // An installed copy, which never keeps its scratch file beside the program.
        const QString bin = path(QStringLiteral("prefix/bin/"));
        // Laid out like scratchFolder's installed rows; with the desktop entry present, the
        // program counts as installed.
        QVERIFY(QDir().mkpath(bin) && QDir().mkpath(path(QStringLiteral("prefix/share/applications"))));
        QVERIFY(writeFile(path(QStringLiteral("prefix/share/applications/org.eqmap.Eqmap.desktop")),
                          "[Desktop Entry]\n"));

        QString used;
        {
            // The run's folder lasts only for this block; leaving it destroys run, which must
            // remove a temporary folder together with the scratch file inside.
            const ScratchFolder::RunFolder run(bin);
            used = run.path();
            const ListLoad load = loadList(QStringLiteral("2000 1 2 3 4 5 35 139 10 3 MINE x"),
                                           ListShape::SideBySide, used + QStringLiteral("eqmap.tmp"));
            // Rows whose folder column holds message text expect a failure that names the cache
            // folder, with no temporary folder chosen.
            if (folder != "cache" && folder != "temporary") {
                QCOMPARE(int(load.status), int(ListLoad::Status::Failed));
                const QString message = load.failure.message();
                QVERIFY2(message.contains(folder) && message.contains(cache), qPrintable(message));
                QVERIFY(!run.isTemporary());
                return;
            }
            QCOMPARE(int(load.status), int(ListLoad::Status::Loaded));
            QCOMPARE(run.isTemporary(), folder == "temporary");
            if (folder == "cache") {
                // A usable cache is taken as it is: the cleaned cache path with eqmap/ after it.
                QCOMPARE(used, QDir::cleanPath(cache) + QStringLiteral("/eqmap/"));
                return;
            }
            // A temporary folder is made under TMPDIR with a name starting eqmap-.
            QVERIFY2(used.startsWith(temporaryHome + QStringLiteral("/eqmap-")), qPrintable(used));
            struct stat info {};
            // lstat, so a symbolic link at the name fails the folder check instead of passing
            // through to its target.
            QCOMPARE(::lstat(QFile::encodeName(used).constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            // Private and owned by the effective user, with the scratch file inside private too.
            QCOMPARE(info.st_mode & 07777, mode_t(0700));
            QCOMPARE(info.st_uid, ::geteuid());
            QCOMPARE(modeOf(used + QStringLiteral("eqmap.tmp")) & 07777, mode_t(0600));
        }
        // By now run has been destroyed, and its folder must be gone with nothing else left in
        // TMPDIR.
        QVERIFY2(!QFileInfo::exists(used), "the run's folder is left behind");
        QVERIFY(QDir(temporaryHome).isEmpty());
    }

    // Pictures written over an old one, or where something else has the name.
    void replacePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("says"); // in the error; empty when the picture is written
        // Each of the three formats gets a replace over an old file and both full-disk cases; the
        // special files below are tried with PNG only.
        for (const char* name : {"map.png", "map.gif", "map.bmp"}) {
            QTest::addRow("%s over an old one", name) << name << "old picture"
                                                      << "";
            QTest::addRow("%s, full disk, small picture", name) << name << "full disk, small"
                                                                << "No space left on device";
            QTest::addRow("%s, full disk, large picture", name) << name << "full disk, large"
                                                                << "No space left on device";
        }
        QTest::newRow("link to a device") << "map.png"
                                          << "link to a device"
                                          << "a device";
        QTest::newRow("a device named as the picture") << "map.png"
                                                       << "device"
                                                       << "a device";
        QTest::newRow("a named pipe named as the picture") << "map.png"
                                                           << "fifo"
                                                           << "a named pipe";
        QTest::newRow("a folder named as the picture") << "map.png"
                                                       << "folder"
                                                       << "a folder";
        QTest::newRow("link to a regular file: the file is replaced") << "map.png"
                                                                      << "link to a file"
                                                                      << "";
        QTest::newRow("root replacing a user's picture keeps it theirs") << "map.png"
                                                                         << "user's picture"
                                                                         << "";
        QTest::newRow("a read-only picture (0444) is left as it is") << "map.png"
                                                                     << "read-only"
                                                                     << "permission denied";
        QTest::newRow("a hard link keeps the old picture") << "map.png"
                                                           << "hard link"
                                                           << "";
    }
    void replacePicture() {
        QFETCH(QString, name);
        QFETCH(QString, situation);
        QFETCH(QString, says);
        QString folder = path(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(folder));
        const QString picturePath = folder + u'/' + name;
        const QByteArray pictureName = QFile::encodeName(picturePath);
        const QString elsewhere = path(QStringLiteral("elsewhere.png"));
        // The new picture differs from picture(2), the old one saved below, so a failed replace
        // cannot pass as a success.
        QImage drawn = picture(1);
        if (situation.startsWith("full disk")) {
            if (!canMount) QSKIP("a full disk needs a tmpfs in a mount namespace (root)");
            // A 2 MB tmpfs is mounted over the pictures folder itself, before the old picture is
            // written into it.
            QCOMPARE(::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=2m"), 0);
            mounted << folder;
            // Small: one colour, a file of a few hundred bytes; large: noise, over the disk's size.
            if (situation.endsWith("small")) {
                drawn = QImage(800, 600, QImage::Format_RGB32);
                drawn.fill(Qt::white);
            } else {
                // Four colours in no order: well over 16 KiB however it is compressed.
                QRandomGenerator noise(42);
                const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(255, 255, 255)};
                drawn = QImage(800, 600, QImage::Format_RGB32);
                for (int y = 0; y < 600; ++y)
                    for (int x = 0; x < 800; ++x)
                        drawn.setPixel(x, y, colours[noise.bounded(4)]);
            }
        }
        // These rows have an old picture at the name first; on the full disk it is written before
        // the filler takes the rest of the room.
        if (situation == "old picture" || situation.startsWith("full disk") ||
            situation == "user's picture" || situation == "read-only" || situation == "hard link") {
            QString ignored;
            QVERIFY(PictureFile::save(picture(2), picturePath, ignored));
        }
        if (situation.startsWith("full disk")) {
            // Whatever room is left is taken.
            QFile filler(folder + QStringLiteral("/filler"));
            // Its name does not contain the picture's name, so the leftover check below ignores
            // it.
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // Flushing after each 4096-byte block makes the failing write the one the disk
            // refused, not one held in QFile's buffer; the loop stops at the first short write or
            // failed flush.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        if (situation == "link to a device" || situation == "device") {
            if (!root) QSKIP("only root makes device files");
            // The device is either the picture's own name or a separate file that the picture's
            // name links to.
            const QString device = situation == "device" ? picturePath : path(QStringLiteral("device"));
            QCOMPARE(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)),
                     0); // as /dev/null
            if (situation == "link to a device") QVERIFY(QFile::link(device, picturePath));
        }
        // A named pipe at the picture's name; opening it to write would wait for a reader.
        if (situation == "fifo") QCOMPARE(::mkfifo(pictureName.constData(), 0600), 0);
        if (situation == "folder") QVERIFY(QDir().mkpath(picturePath));
        if (situation == "link to a file") {
            QVERIFY(writeFile(elsewhere, "old"));
            // The name is a link to a regular file elsewhere, which the save must rewrite while
            // the link stays in place.
            QVERIFY(QFile::link(elsewhere, picturePath));
        }
        if (situation == "user's picture") {
            if (!root) QSKIP("only root replaces another user's file");
            // Root's replacement must keep this owner and mode 0640, which are checked after the
            // save.
            QCOMPARE(::chown(pictureName.constData(), kOtherUser, kOtherUser), 0);
            QCOMPARE(::chmod(pictureName.constData(), 0640), 0);
        }
        // Made read-only after the old picture was saved; the save must refuse, and the file must
        // keep mode 0444.
        if (situation == "read-only") QCOMPARE(::chmod(pictureName.constData(), 0444), 0);
        // elsewhere becomes a second name of the old picture; if the save rewrote the file in
        // place, elsewhere would change too.
        if (situation == "hard link")
            QVERIFY(::link(pictureName.constData(), QFile::encodeName(elsewhere)) == 0);
        // The old contents and the name's own mode, kept for comparison after a refused save.
        const QByteArray before = QFileInfo(picturePath).isFile() ? bytesOf(picturePath) : QByteArray();
        const mode_t modeBefore = modeOf(picturePath);

        QString error;
        const bool saved = PictureFile::save(drawn, picturePath, error);
        // Nothing is left behind beside the picture, whatever happened.
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
        // Any entry whose name contains the picture's name followed by a dot counts as left
        // behind.
        QVERIFY2(left.filter(name + u'.').isEmpty(), qPrintable(left.join(u' ')));
        if (!says.isEmpty()) {
            QVERIFY(!saved);
            // The error must give both the reason and the picture's path.
            QVERIFY2(error.contains(says) && error.contains(picturePath), qPrintable(error));
            QCOMPARE(modeOf(picturePath), modeBefore);                     // still what it was
            // Only when there was an old regular file: its bytes must be exactly as before, full
            // disk included.
            if (!before.isEmpty()) QCOMPARE(bytesOf(picturePath), before); // the old picture whole
            return;
        }
        QVERIFY2(saved, qPrintable(error));
        // For the link row, the new pixels are looked for in the file the link points to.
        const QString written = situation == "link to a file" ? elsewhere : picturePath;
        // Read back and compared pixel for pixel after conversion to RGB32, whatever format the
        // file has.
        QCOMPARE(QImage(written).convertToFormat(QImage::Format_RGB32), drawn);
        if (situation == "link to a file") QVERIFY(QFileInfo(picturePath).isSymLink());
        // The other name still holds the old bytes, so the save put a new file at the name instead
        // of rewriting the old one.
        if (situation == "hard link") QCOMPARE(bytesOf(elsewhere), before); // the other name, as it was
        if (situation == "user's picture") {
            struct stat info {};
            // stat follows to the file itself; owner and mode must still be the user's, not
            // root's.
            QCOMPARE(::stat(pictureName.constData(), &info), 0);
            QCOMPARE(info.st_uid, kOtherUser);
            QCOMPARE(info.st_mode & 07777, mode_t(0640));
        }
    }

    // A list or picture written where another user may have planted a symbolic link: a sticky
    // folder that everyone may write to, as /tmp. The link leads to a private file of the user's
    // (or to where one would be made); it is followed only as the kernel's protected_symlinks
    // would follow it, whatever the system's setting.
    void linkInSharedFolder_data() {
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<uint>("linkOwner");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("link"); // "at the name", "folder on the way" or "dangling"
        QTest::addColumn<bool>("followed");
        // me is 0 here, since the test runs only as root, and third differs from both me and
        // kOtherUser. Each row follows the protected_symlinks rule: in a sticky folder writable by
        // all, a link is followed only when its owner is the follower or the folder's owner.
        const uint me = ::geteuid(), third = kOtherUser - 1;
        QTest::newRow("another user's link in my shared folder")
            << me << uint(kOtherUser) << 01777 << "at the name" << false;
        QTest::newRow("a third user's link in another user's shared folder")
            << uint(kOtherUser) << third << 01777 << "at the name" << false;
        QTest::newRow("another user's link as a folder on the way")
            << me << uint(kOtherUser) << 01777 << "folder on the way" << false;
        QTest::newRow("another user's dangling link: nothing made where it points")
            << me << uint(kOtherUser) << 01777 << "dangling" << false;
        QTest::newRow("the folder owner's link is followed")
            << uint(kOtherUser) << uint(kOtherUser) << 01777 << "at the name" << true;
        QTest::newRow("my own link in another user's shared folder is followed")
            << uint(kOtherUser) << me << 01777 << "at the name" << true;
        QTest::newRow("another user's link in a folder open to all but not sticky is followed")
            << me << uint(kOtherUser) << 0777 << "at the name" << true;
    }
    void linkInSharedFolder() {
        QFETCH(uint, folderOwner);
        QFETCH(uint, linkOwner);
        QFETCH(int, folderMode);
        QFETCH(QString, link);
        QFETCH(bool, followed);
        if (!root) QSKIP("only root can give a link to another user");
        const QString shared = path(QStringLiteral("shared"));
        const QString mine = path(QStringLiteral("mine"));
        QVERIFY(QDir().mkpath(shared) && QDir().mkpath(mine));
        // Stands for a private file of the user's that a planted link could aim the write at.
        const QString secret = mine + QStringLiteral("/secret.txt");
        QVERIFY(writeFile(secret, "KEEP\n"));
        QCOMPARE(::chmod(QFile::encodeName(secret).constData(), 0600), 0);

        // By default the link sits at the output name and points at secret.txt.
        QString output = shared + QStringLiteral("/list.txt"), linkPath = output, target = secret;
        if (link == "folder on the way") {
            // Here the link is a folder on the way instead: shared/sub leads to mine, so
            // shared/sub/secret.txt is the private file.
            linkPath = shared + QStringLiteral("/sub");
            output = linkPath + QStringLiteral("/secret.txt");
            target = mine;
        } else if (link == "dangling") {
            // The link points where no file exists, so a followed link would create made.txt in
            // mine.
            target = mine + QStringLiteral("/made.txt");
        }
        QVERIFY(QFile::link(target, linkPath));
        // lchown changes the link's own owner, which is what the rule looks at; chown would change
        // the target's owner.
        QCOMPARE(::lchown(QFile::encodeName(linkPath).constData(), linkOwner, linkOwner), 0);
        // Mode 01777 makes the folder sticky and writable by all; 0777 is the row where the rule
        // does not apply.
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
        QCOMPARE(::chown(QFile::encodeName(shared).constData(), folderOwner, folderOwner), 0);

        const FileWrite written = UserFile::replace(output, "2000 1 2 3 4 5 35 139 10 3 NEW x\n");
        if (followed) {
            // In followed rows the private file takes the new text and stays 0600.
            QVERIFY2(written.ok(), qPrintable(written.reason));
            QCOMPARE(bytesOf(secret), QByteArray("2000 1 2 3 4 5 35 139 10 3 NEW x\n"));
            QCOMPARE(modeOf(secret) & 07777, mode_t(0600));
            return;
        }
        // In refused rows the status is LinkRefused, and the reason names the link itself.
        QCOMPARE(int(written.status), int(FileWrite::Status::LinkRefused));
        QVERIFY2(written.reason.contains(QLatin1String("symbolic link")) && written.reason.contains(linkPath),
                 qPrintable(written.reason));
        // Nothing behind the link changed: the secret keeps its text and mode, no made.txt
        // appears, and the link is still there.
        QCOMPARE(bytesOf(secret), QByteArray("KEEP\n"));
        QCOMPARE(modeOf(secret) & 07777, mode_t(0600));
        QVERIFY(!QFileInfo::exists(mine + QStringLiteral("/made.txt")));
        QVERIFY(QFileInfo(linkPath).isSymLink());
        QCOMPARE(QDir(mine).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("secret.txt")}); // no file of ours left beside it
    }

    // PNG as the viewer writes it: a picture of at most 256 colours as an 8-bit palette of just
    // its colours, any other as 8-bit RGB; Qt's reader gets every pixel back either way.
    void pngLayout_data() {
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("colourType"); // IHDR's: 3 palette, 2 RGB
        QTest::newRow("5 colours: a palette") << 5 << 3;
        QTest::newRow("256 colours: a palette, full") << 256 << 3;
        QTest::newRow("257 colours: RGB") << 257 << 2;
    }
    void pngLayout() {
        QFETCH(int, colours);
        QFETCH(int, colourType);
        const QImage drawn = coloured(colours);
        const QString picturePath = path(QStringLiteral("layout.png"));
        QString error;
        QVERIFY2(PictureFile::save(drawn, picturePath, error), qPrintable(error));

        const QByteArray bytes = bytesOf(picturePath);
        // The eight-byte PNG signature.
        QCOMPARE(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n"));
        const auto chunks = pngChunks(bytes);
        QVERIFY(!chunks.isEmpty());
        // IHDR must come first, and its data starts with width and height as 32-bit big-endian
        // numbers.
        QCOMPARE(chunks.first().first, QByteArray("IHDR"));
        const QByteArray header = chunks.first().second; // width, height, bit depth, colour type...
        // Width 37, and a height that fits in the last of its four bytes; example: 5 colours give
        // height 2, so the eight bytes are 00 00 00 25 00 00 00 02.
        QCOMPARE(header.left(8), QByteArray::fromHex("00000025000000") + char(drawn.height()));
        // Bit depth 8 in both layouts.
        QCOMPARE(int(header[8]), 8);
        QCOMPARE(int(header[9]), colourType);
        QCOMPARE(chunks.last().first, QByteArray("IEND"));
        QList<QRgb> palette;
        // Each palette entry is three bytes, red, green and blue, gathered from every PLTE chunk.
        for (const auto& [type, data] : chunks)
            if (type == "PLTE")
                for (qsizetype i = 0; i + 2 < data.size(); i += 3)
                    palette.append(qRgb(uchar(data[i]), uchar(data[i + 1]), uchar(data[i + 2])));
        // Sorted, the palette must match the first count pixels entry for entry, so a palette
        // padded to 256 entries or holding a repeat fails.
        if (colourType == 3) {
            // Exactly the picture's colours, each once, in whatever order.
            QList<QRgb> expected;
            for (int c = 0; c < colours; ++c)
                expected.append(drawn.pixel(c % 37, c / 37));
            std::sort(palette.begin(), palette.end());
            std::sort(expected.begin(), expected.end());
            QCOMPARE(palette, expected);
        } else {
            // An RGB file carries no PLTE chunk at all.
            QVERIFY(palette.isEmpty());
        }
        // Qt reads the file back to exactly the same pixels.
        QCOMPARE(QImage(picturePath).convertToFormat(QImage::Format_RGB32), drawn);
    }

    // A picture libpng cannot write (none at all): refused with libpng's reason, nothing on
    // standard error, no file.
    void pngRefused() {
        const QString picturePath = path(QStringLiteral("empty.png"));
        QString error;
        const QString errors = path(QStringLiteral("stderr.txt"));
        // Standard error is saved and pointed at a file for the save alone, so anything printed
        // during the save lands in that file.
        const int saved = ::dup(STDERR_FILENO);
        const int captured =
            ::open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(saved >= 0 && captured >= 0);
        ::dup2(captured, STDERR_FILENO);
        // A null QImage has width and height 0, which cannot make a valid PNG header.
        const bool written = PictureFile::save(QImage(), picturePath, error);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(captured);
        // The checks come only after standard error is restored, so their own messages are not
        // lost in the file.
        QVERIFY(!written);
        QVERIFY2(error.contains(picturePath) && error.contains(QLatin1String("Invalid IHDR data")),
                 qPrintable(error));
        // The captured file must be empty; the reason reaches the caller through error instead.
        QCOMPARE(bytesOf(errors), QByteArray());
        // No file is left at the name, not even an empty one.
        QVERIFY(!QFileInfo::exists(picturePath));
    }

    // Lists read whole, whatever they come through, and never waited on when they must not be.
    void readList_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says"); // the problem, or the notice of a list read
        QTest::newRow("slow pipe, 1000 records in pieces")
            << "slow pipe" << int(ListText::Status::Read) << "";
        QTest::newRow("pipe cut inside a UTF-8 character")
            << "split character" << int(ListText::Status::Read) << "";
        QTest::newRow("pipe over 100 MB")
            << "large pipe" << int(ListText::Status::TooLarge) << "larger than 100 MB";
        QTest::newRow("named pipe in the window")
            << "fifo" << int(ListText::Status::NotRegular) << "a named pipe";
        QTest::newRow("named pipe on the command line")
            << "fifo, pipes read" << int(ListText::Status::Read) << "";
        QTest::newRow("a device") << "device" << int(ListText::Status::NotRegular) << "a device";
        QTest::newRow("Shift_JIS file") << "shift_jis" << int(ListText::Status::Read) << "read as Shift_JIS";
    }
    void readList() {
        QFETCH(QString, source);
        QFETCH(int, status);
        QFETCH(QString, says);
        QByteArray list;
        // A thousand records, each with two three-byte UTF-8 characters and its own number: 45
        // bytes for records 1 to 9, up to 48 for record 1000, 46893 bytes in all.
        for (int i = 1; i <= 1000; ++i)
            list += "2000 1 2 3 4 5.6 35.5 139.0 40 4.2 震源" + QByteArray::number(i) + " x\n";

        ListText read;
        // "-" names a read from a pipe in messages; the file rows replace it with their path.
        QString name = QStringLiteral("-");
        QElapsedTimer clock;
        clock.start();
        if (source == "slow pipe" || source == "large pipe" || source == "split character") {
            int ends[2];
            // The writer thread fills one end of the pipe while this thread reads the other.
            QCOMPARE(::pipe(ends), 0);
            QByteArray sent = list;
            // One 4096-byte page past the largest list allowed, so the read must stop and report
            // the input as too large.
            if (source == "large pipe") sent = QByteArray(ListText::kLargest + 4096, 'a');
            // Takes the write end by value and closes it when done, which is the end of input the
            // reader waits for.
            std::thread writer([&, out = ends[1]] {
                // In pieces with pauses, as a slow program writes; a piece may end mid-character.
                const qsizetype piece = source == "large pipe"        ? 1 << 20
                                        : source == "split character" ? 61
                                                                      : 4096;
                // 61 is neither a multiple of 3 nor of any record length from 45 to 48, so the cut
                // points drift through records and characters.
                for (qsizetype at = 0; at < sent.size(); at += piece) {
                    const qsizetype n = std::min(piece, sent.size() - at);
                    // A failed or short write ends the loop; with SIGPIPE ignored, a write after
                    // the reader has closed its end returns an error here.
                    if (::write(out, sent.constData() + at, size_t(n)) != n) break;
                    // Pauses 2 ms every twentieth piece; for 61-byte pieces that is at bytes 0,
                    // 1220, 2440 and so on, 39 pauses over the list.
                    if (source != "large pipe" && at % (piece * 20) == 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                ::close(out);
            });
            read = ListText::readDescriptor(ends[0]);
            ::close(ends[0]);
            // Joined only after the read end is closed: in the large row the reader stops early,
            // and a writer blocked on a full pipe wakes only once its reader is gone.
            writer.join();
        } else if (source.startsWith("fifo")) {
            name = path(QStringLiteral("list.fifo"));
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
            std::thread writer;
            // Only the row that allows pipes gets a writer; in the refused row, a read that opened
            // the fifo would wait for a writer that never comes.
            if (source.endsWith("pipes read"))
                writer = std::thread([&] {
                    // Opening for writing waits until the reader opens the other end.
                    QFile fifo(name);
                    if (fifo.open(QIODevice::WriteOnly)) fifo.write(list);
                });
            read = ListText::read(name, source.endsWith("pipes read") ? ListText::Pipes::Read
                                                                      : ListText::Pipes::Refused);
            if (writer.joinable()) writer.join();
        } else if (source == "device") {
            if (!root) QSKIP("only root makes device files");
            name = path(QStringLiteral("zero"));
            QCOMPARE(::mknod(QFile::encodeName(name).constData(), S_IFCHR | 0666, makedev(1, 5)),
                     0); // as /dev/zero
            // Even with pipes allowed, a character device is refused as not regular.
            read = ListText::read(name, ListText::Pipes::Read);
        } else if (source == "shift_jis") {
            // A fixture in Shift_JIS; the notice must name both the encoding and the file.
            name = QStringLiteral(EQMAP_FIXTURES "/list-cp932.txt");
            read = ListText::read(name);
        }
        // Every row must finish well within 20 seconds.
        QVERIFY2(clock.elapsed() < 20000, "the read waited");
        QCOMPARE(int(read.status), status);
        // Rows that read nothing must explain why, with the text from the data row.
        if (status != int(ListText::Status::Read)) {
            QVERIFY2(read.problem(name).contains(says), qPrintable(read.problem(name)));
            return;
        }
        if (source == "shift_jis") {
            QVERIFY2(read.notice(name).contains(says) && read.notice(name).contains(name),
                     qPrintable(read.notice(name)));
            QCOMPARE(read.text.left(11), QStringLiteral("2000 1 2 3 "));
            return;
        }
        // UTF-8 input is read with no notice, and the text equals the list decoded in one go, so
        // no character broke where a piece was cut.
        QCOMPARE(read.encoding, QStringLiteral("UTF-8"));
        QVERIFY(read.notice(name).isEmpty());
        QCOMPARE(read.text, QString::fromUtf8(list)); // every record, every character whole
    }
};

// QTEST_MAIN supplies main, which makes the application object and runs the private slots in
// order; the moc file below holds the code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
