#include "FramePattern.h"

#include "PictureFile.h"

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
