#include "Normalise.h"

QString replaceAll(QStringView text, QStringView from, QStringView to) {
    Q_ASSERT(!from.isEmpty());
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (qsizetype hit; (hit = text.indexOf(from, pos)) >= 0; pos = hit + from.size()) {
        out.append(text.sliced(pos, hit - pos));
        out.append(to);
    }
    out.append(text.sliced(pos));
    return out;
}

namespace {

// What a run of `spaces` spaces comes to after the passes that turn runs of seven, six, ... two
// spaces into one space, in this order: the k-space pass leaves m div k + m mod k of a run of m,
// so every run up to 1426 ends as one.
qsizetype spacesLeft(qsizetype spaces) {
    for (qsizetype k = 7; k >= 2; --k)
        spaces = spaces / k + spaces % k;
    return spaces;
}

// The side-by-side normalisation in one scan, handing each character of the result to `put`.
// Each run of spaces becomes its line ends at once, and those characters go straight on to the
// replacement of each pair of line ends by one. That replacement works from the left without
// overlaps: `held` counts the characters of "\r\n\r\n" seen so far and not yet given out.
template <class Put> void sideBySide(QStringView text, Put&& put) {
    int held = 0;
    auto putHeld = [&] {
        for (int i = 0; i < held; ++i)
            put(i % 2 ? u'\n' : u'\r');
    };
    auto feed = [&](char16_t c) {
        const bool continues = (held % 2 == 0) ? c == u'\r' : c == u'\n';
        if (continues) {
            if (++held == 4) { // a pair of line ends: one line end
                put(u'\r');
                put(u'\n');
                held = 0;
            }
            return;
        }
        // What was held cannot begin a pair any more; a CR may begin the next one.
        putHeld();
        held = 0;
        if (c == u'\r')
            held = 1;
        else
            put(c);
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        if (text[i] != u' ') {
            feed(text[i++].unicode());
            continue;
        }
        qsizetype run = 0;
        for (; i < size && text[i] == u' '; ++i)
            ++run;
        for (qsizetype n = spacesLeft(run); n > 0; --n) {
            feed(u'\r');
            feed(u'\n');
        }
    }
    putHeld();
}

} // namespace

// Fields side by side: runs of seven down to two spaces become one space, each space a line end,
// and each pair of line ends one line end. Done in one scan that counts the result, then one
// that writes it, so that no text in between is ever built.
QString normaliseSideBySide(QStringView text) {
    qsizetype size = 0;
    sideBySide(text, [&](char16_t) { ++size; });
    QString result(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    sideBySide(text, [&](char16_t c) { *out++ = c; });
    return result;
}

QString normaliseOnePerLine(QStringView text) {
    return replaceAll(text, u" ", u"");
}
