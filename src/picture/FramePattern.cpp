#include "picture/FramePattern.h"

#include "picture/PictureFile.h"

#include <QDir>
#include <QFileInfo>

FramePattern FramePattern::parse(const QString& pattern) {
    FramePattern result;
    auto invalid = [&](const QString& why) {
        result.kind_ = Kind::Invalid;
        result.error_ = tr("The frames' name \"%1\" %2").arg(pattern, why);
        return result;
    };
    const QString onlyForm = tr("may hold one number, as %d, %4d or %04d, and any other % written %%.");
    bool numbered = false;
    QString* part = &result.before_;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            *part += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            *part += u'%';
            ++i;
            continue;
        }
        // %d, %Nd or %0Nd: a zero flag, then at most two digits of width.
        qsizetype at = i + 1;
        bool zeros = false;
        if (at < pattern.size() && pattern[at] == u'0') {
            zeros = true;
            ++at;
        }
        int width = 0, digits = 0;
        for (; at < pattern.size() && pattern[at].isDigit() && pattern[at].unicode() < 128 && digits < 2;
             ++at, ++digits)
            width = width * 10 + (pattern[at].unicode() - u'0');
        if (at >= pattern.size() || pattern[at] != u'd' || numbered) return invalid(onlyForm);
        numbered = true;
        result.zeros_ = zeros;
        result.width_ = width;
        part = &result.after_;
        i = at;
    }
    if (numbered) {
        result.kind_ = Kind::Numbered;
        if (PictureFile::formatOf(result.fileName(1)).isEmpty())
            return invalid(tr("must end in .png, .gif or .bmp."));
        return result;
    }
    result.kind_ = Kind::Animation;
    if (PictureFile::formatOf(result.before_) != QLatin1String("gif"))
        return invalid(tr("needs one number, as in frames/eq-%04d.png, or must end in .gif for one "
                          "animated picture."));
    return result;
}

QString FramePattern::fileName(int frame) const {
    if (kind_ != Kind::Numbered) return before_;
    return before_ + QString::number(frame).rightJustified(width_, zeros_ ? u'0' : u' ') + after_;
}

int FramePattern::countAbove(int last) const {
    if (kind_ != Kind::Numbered || after_.contains(u'/')) return 0;
    const QFileInfo first(fileName(last));
    const QString stem = before_.mid(before_.lastIndexOf(u'/') + 1); // the name's part before the number
    const QString stemPath = before_.left(before_.size() - stem.size());
    int count = 0;
    for (const QString& name :
         first.dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
        if (name.size() <= stem.size() + after_.size() || !name.startsWith(stem) || !name.endsWith(after_))
            continue;
        bool number = false;
        const int frame =
            name.mid(stem.size(), name.size() - stem.size() - after_.size()).trimmed().toInt(&number);
        // Only the very name this pattern gives that number: "eq-0031.png" for eq-%04d.png, not
        // "eq-31.png" nor "eq-+031.png".
        if (number && frame > last && fileName(frame) == stemPath + name) ++count;
    }
    return count;
}
