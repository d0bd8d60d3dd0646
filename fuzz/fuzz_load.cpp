// Both loads on arbitrary paste text through the real scratch file: the bytes, read as UTF-8,
// are the paste box's text with whatever line breaks they hold. Aborts when a load breaks one
// of its promises.
#include "ListOracle.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <cstdint>

namespace {

QString scratchFolder;
QString scratchPath;

void removeScratchFolder() {
    QDir(scratchFolder).removeRecursively();
}

void checkLoad(const QString& paste, ListShape shape) {
    const QString normalised =
        shape == ListShape::SideBySide ? normaliseSideBySide(paste) : normaliseOnePerLine(paste);
    if (normalised.contains(u' ')) broken("fuzz_load", "a space survived the normalisation");
    QFile::remove(scratchPath);
    const ListLoad load = loadList(paste, shape, scratchPath);
    if (load.status == ListLoad::Status::Failed)
        broken("fuzz_load", "the load failed in a writable folder:", load.failure.message());
    const bool blank = holdsNothing(normalised);
    if (blank != (load.status == ListLoad::Status::NothingToLoad))
        broken("fuzz_load", "nothing to load, or something, mistaken");
    if (blank) {
        if (QFile::exists(scratchPath)) broken("fuzz_load", "a list of nothing touched the scratch file");
        return;
    }

    QFile file(scratchPath);
    if (!file.open(QIODevice::ReadOnly)) broken("fuzz_load", "the scratch file cannot be read back");
    QStringEncoder encode(QStringConverter::System);
    if (file.readAll() != QByteArray(encode(normalised)) + "\r\n")
        broken("fuzz_load", "the scratch file does not hold the normalised text and CR LF");
    checkFill("fuzz_load", normalised, shape, load.fill);
    if (load.fill.recordCount < 1 || load.fill.recordCount > RecordTable::kLastRow)
        broken("fuzz_load", "record count out of 1..1000:", QString::number(load.fill.recordCount));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/eqmap-fuzz-load-XXXXXX";
    if (!mkdtemp(folder)) broken("fuzz_load", "no scratch folder");
    scratchFolder = QString::fromLocal8Bit(folder);
    scratchPath = scratchFolder + QStringLiteral("/eqmap.tmp");
    std::atexit(removeScratchFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString paste = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkLoad(paste, ListShape::SideBySide); // LOAD(IE)
    checkLoad(paste, ListShape::OnePerLine); // LOAD(NN)
    return 0;
}
