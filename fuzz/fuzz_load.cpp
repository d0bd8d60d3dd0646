// Both loads on arbitrary paste text: the bytes, read as UTF-8, are the paste box's text with
// whatever line breaks they hold; each normalisation goes through the scratch file into a
// table and its echo. Aborts when the load breaks one of its promises.
#include "ListLoader.h"
#include "Normalise.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString scratchFolder;
QString scratchPath;

void removeScratchFolder() {
    QDir(scratchFolder).removeRecursively();
}

[[noreturn]] void broken(const char* promise, const QString& detail = QString()) {
    std::fprintf(stderr, "fuzz_load: %s %s\n", promise, qPrintable(detail));
    std::abort();
}

// The lines of `text` by the loader's rule: a CR ends a line, a LF right after it belongs to
// the line end, and text after the last CR is one more line.
QStringList linesOf(QStringView text) {
    QStringList lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype cr = text.indexOf(u'\r', pos);
        if (cr < 0) cr = text.size();
        lines << text.sliced(pos, cr - pos).toString();
        pos = cr + 1;
        if (cr < text.size() && pos < text.size() && text[pos] == u'\n') ++pos;
    }
    return lines;
}

void checkLoad(const QString& normalised) {
    if (normalised.contains(u' ')) broken("a space survived the normalisation");

    const LoadResult result = loadThroughScratchFile(normalised, scratchPath);
    if (!result.ok) broken("the load failed in a writable folder:", result.failure.message());
    if (result.recordCount < 1 || result.recordCount > RecordTable::kLastRow)
        broken("record count out of 1..1000:", QString::number(result.recordCount));

    QFile file(scratchPath);
    if (!file.open(QIODevice::ReadOnly)) broken("the scratch file cannot be read back");
    QStringEncoder encode(QStringConverter::System);
    const QByteArray expected = QByteArray(encode(normalised)) + "\r\n";
    if (file.readAll() != expected) broken("the scratch file does not hold the normalised text and CR LF");

    // The table holds the first 12000 lines, twelve to a record, and nothing else.
    const QStringList lines = linesOf(normalised + QStringLiteral("\r\n"));
    const qsizetype loaded = std::min<qsizetype>(lines.size(), 12000);
    if (result.recordCount != (loaded - 1) / 12 + 1) broken("record count does not match the lines");
    if (result.linesUnread != lines.size() - loaded) broken("lines left unread miscounted");
    for (qsizetype i = 0; i < loaded; ++i)
        if (result.table.at(int(i / 12 + 1), int(i % 12 + 1)).toText() != lines[i])
            broken("a cell differs from its line", QString::number(i));
    if (loaded < 12000 && !result.table.at(int(loaded / 12 + 1), int(loaded % 12 + 1)).isUnset())
        broken("a cell after the last line is set");

    const QString echo = tableEcho(result.table, result.recordCount);
    if (echo.count(u'\r') != result.recordCount) broken("the echo does not hold one line per record");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/eqmap-fuzz-load-XXXXXX";
    if (!mkdtemp(folder)) broken("no scratch folder");
    scratchFolder = QString::fromLocal8Bit(folder);
    scratchPath = scratchFolder + QStringLiteral("/eqmap.tmp");
    std::atexit(removeScratchFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString paste = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkLoad(normaliseSideBySide(paste)); // LOAD(IE)
    checkLoad(normaliseOnePerLine(paste)); // LOAD(NN)
    return 0;
}
