// The loads without the file system, so that the fuzzer explores fast: both normalisations
// (the side-by-side one against its eight passes done one by one), the fill of the table from
// the normalised text, and how the fields fall on the pasted lines. Aborts when one of them
// breaks a promise.
#include "ListOracle.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString paste = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString side = normaliseSideBySide(paste);
    if (paste.size() <= 4096 && side != sideBySideByPasses(paste))
        broken("fuzz_parse", "the one-scan normalisation differs from the eight passes");
    const QString each = normaliseOnePerLine(paste);
    if (each.contains(u' ') || each.size() != paste.size() - paste.count(u' '))
        broken("fuzz_parse", "the one-per-line normalisation left or took the wrong characters");

    checkFill("fuzz_parse", each, ListShape::OnePerLine,
              fillTable(QString(each + QStringLiteral("\r\n")), ListShape::OnePerLine));
    const TableFill fill = fillTable(QString(side + QStringLiteral("\r\n")), ListShape::SideBySide);
    checkFill("fuzz_parse", side, ListShape::SideBySide, fill);

    // Every line the shape calls odd exists, and no more lines are odd or left out than the
    // paste has lines.
    const qint64 pastedLines = lineCount(paste);
    const SideBySideShape shape = sideBySideShape(paste, fill.fields, kFieldsTaken);
    if (shape.oddLines < 0 || shape.oddLines > pastedLines || shape.linesLeftOut > pastedLines)
        broken("fuzz_parse", "more odd or left-out lines than pasted lines");
    if (shape.oddLines > 0 && (shape.firstOddLine < 1 || shape.firstOddLine > pastedLines))
        broken("fuzz_parse", "the first odd line is not a pasted line:", QString::number(shape.firstOddLine));
    if (shape.oddLines > 0 && shape.firstOddFields == kFieldsPerRecord)
        broken("fuzz_parse", "a line of twelve fields called odd");
    if ((shape.linesLeftOut > 0) != (fill.fields > kFieldsTaken))
        broken("fuzz_parse", "lines left out without fields left out, or the other way");
    // The load's one scan gives the same text and the same lines.
    const SideBySideList oneScan = normaliseSideBySideWithShape(paste, kFieldsTaken);
    if (oneScan.normalised != side) broken("fuzz_parse", "the scan with the shape normalises otherwise");
    if (oneScan.fields == fill.fields) {
        const SideBySideShape& s = oneScan.shape;
        if (s.oddLines != shape.oddLines || s.firstOddLine != shape.firstOddLine ||
            s.firstOddFields != shape.firstOddFields || s.linesLeftOut != shape.linesLeftOut)
            broken("fuzz_parse", "the scan with the shape finds other lines");
    } else if (!(fill.fields == 0 || oneScan.fields == 0)) {
        broken("fuzz_parse", "the scan with the shape counts other fields:", QString::number(oneScan.fields));
    }
    return 0;
}
