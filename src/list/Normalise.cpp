#include "list/Normalise.h"

#include "core/RecordTable.h"

#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Copies `run` to `out`; returns the end of the copy.
char16_t* copied(QStringView run, char16_t* out) {
    std::memcpy(out, run.utf16(), std::size_t(run.size()) * sizeof(char16_t));
    return out + run.size();
}

// Where the run of characters other than a space or a CR that starts at `from` ends: `size` or
// the place of the first space or CR. Eight characters a step where SSE2 is there (every x86-64
// processor): the fields of a list are a few characters each, and a step that finds the end of
// the run at once spares the processor a mispredicted branch at the end of every field.
qsizetype endOfRun(const char16_t* chars, qsizetype from, qsizetype size) {
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi16(short(u' '));
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    for (; size - from >= 8; from += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + from));
        const int stops =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, space), _mm_cmpeq_epi16(block, cr)));
        if (stops != 0) return from + std::countr_zero(unsigned(stops)) / 2; // two mask bits a character
    }
#endif
    while (from < size && chars[from] != u' ' && chars[from] != u'\r')
        ++from;
    return from;
}

// Where the run of spaces that starts at `from` ends, in the same way.
qsizetype endOfSpaces(const char16_t* chars, qsizetype from, qsizetype size) {
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi16(short(u' '));
    for (; size - from >= 8; from += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + from));
        const int others = ~_mm_movemask_epi8(_mm_cmpeq_epi16(block, space)) & 0xffff;
        if (others != 0) return from + std::countr_zero(unsigned(others)) / 2;
    }
#endif
    while (from < size && chars[from] == u' ')
        ++from;
    return from;
}

// What a run of `spaces` spaces comes to after the passes that turn runs of seven, six, ... two
// spaces into one space, in this order: the k-space pass leaves m div k + m mod k of a run of m,
// so every run up to 1426 ends as one.
qsizetype spacesLeft(qsizetype spaces) {
    if (spaces >= 1 && spaces <= 1426) return 1; // the runs of a list, without the six divisions
    for (qsizetype k = 7; k >= 2; --k)
        spaces = spaces / k + spaces % k;
    return spaces;
}

// Given as `putRun` to sideBySide, puts every character on its own.
struct EachOnItsOwn {};

// The side-by-side normalisation in one scan, handing each character of the result to `put`
// together with the place in `text` that was being read when it was put. Each run of spaces
// becomes its line ends at once, and those characters go straight on to the replacement of each
// pair of line ends by one. That replacement works from the left without overlaps: `held`
// counts the characters of "\r\n\r\n" seen so far and not yet given out.
//
// A character other than a space or a CR, unless it is a LF that continues what is held, sends
// out what is held and then goes out itself, as do the characters after it up to the next space
// or CR, each read at its own place: such a run is handed whole to `putRun(run, at)`, `at` being
// the place of its first character, which must do what `put` does for each of its characters in
// turn. The fields of a list are such runs, most of its characters.
template <class Put, class PutRun> void sideBySide(QStringView text, Put&& put, PutRun&& putRun) {
    int held = 0;
    qsizetype at = 0;
    auto putHeld = [&] { // "\r", "\r\n" or "\r\n\r"
        if (held >= 1) put(u'\r', at);
        if (held >= 2) put(u'\n', at);
        if (held >= 3) put(u'\r', at);
    };
    auto feed = [&](char16_t c) {
        const bool continues = (held % 2 == 0) ? c == u'\r' : c == u'\n';
        if (continues) {
            if (++held == 4) { // a pair of line ends: one line end
                put(u'\r', at);
                put(u'\n', at);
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
            put(c, at);
    };
    const char16_t* const chars = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        at = i;
        const char16_t c = chars[i];
        if constexpr (!std::is_same_v<std::decay_t<PutRun>, EachOnItsOwn>) {
            // A character that neither continues what is held (only a LF after a CR would) nor
            // may begin a pair of line ends: what is held goes out, then the character and those
            // after it.
            if (c != u' ' && c != u'\r' && !(c == u'\n' && held % 2 == 1)) {
                putHeld();
                held = 0;
                const qsizetype end = endOfRun(chars, i + 1, size);
                putRun(text.sliced(i, end - i), i);
                i = end;
                continue;
            }
        }
        if (c != u' ') {
            feed(c);
            ++i;
            continue;
        }
        qsizetype run = 0;
        if constexpr (!std::is_same_v<std::decay_t<PutRun>, EachOnItsOwn>) {
            run = endOfSpaces(chars, i, size) - i;
            i += run;
        } else {
            for (; i < size && chars[i] == u' '; ++i)
                ++run;
        }
        for (qsizetype n = spacesLeft(run); n > 0; --n) {
            feed(u'\r');
            feed(u'\n');
        }
    }
    at = size;
    putHeld();
}

// The same, each character put on its own: where putting a character costs next to nothing, as
// in counting or copying them, the scan is faster without looking for runs.
template <class Put> void sideBySide(QStringView text, Put&& put) {
    sideBySide(text, put, EachOnItsOwn{});
}

// Follows the fields of the side-by-side normalisation back to the pasted lines they come from.
// A field with characters belongs to the line of its first character; an empty field to the
// line being read when the line end that closes it is put. Lines, of the paste and of the
// result, end as the scratch file's lines do: at a CR, with a LF right after it belonging to the
// line end.
//
// Empty fields after the last field with characters are not counted. With `fields` not known
// (kUnknown), the tracker learns where that last field is as it goes: empty fields wait until a
// field with characters follows them. Only the line of the last such field can end with fields
// still waiting (every line after it is blank), so at most one line's count is held back.
class FieldTracker {
  public:
    static constexpr qint64 kUnknown = -1;

    FieldTracker(QStringView text, qint64 fields, qint64 taken)
        : text_(text), fields_(fields), taken_(taken) {}

    void put(char16_t c, qsizetype at) {
        advanceTo(at);
        if (afterCr_) {
            afterCr_ = false;
            if (c == u'\n') return;
        }
        if (c == u'\r') {
            closeField();
            afterCr_ = true;
        } else if (!hasChars_) {
            hasChars_ = true;
            countField(true);
        }
    }

    // put() for each character of `run` in turn, at `at`, `at` + 1, ..., none of them a space or
    // a CR. After the first, the others can only open a field (when the first was the LF of a
    // line end and so opened none).
    void putRun(QStringView run, qsizetype at) {
        put(run[0].unicode(), at);
        if (run.size() > 1 && !hasChars_) {
            hasChars_ = true;
            countField(true);
        }
        // What advanceTo would learn from the run's characters, none a space or a CR, up to its
        // end: that the line is not blank.
        const qsizetype end = at + run.size();
        if (scan_ < end) {
            scan_ = end;
            blank_ = false;
        }
    }

    SideBySideShape finish() {
        advanceTo(text_.size());
        closeField(); // the line end written after the list
        finishLine();
        if (held_) {
            held_->waiting = {}; // never followed by a field with characters
            decide(*held_);
            held_.reset();
        }
        return shape_;
    }

    // The last field with characters, counted from 1; 0 for none.
    qint64 lastFieldWithChars() const { return lastWithChars_; }

  private:
    // Fields counted on one line: how many, the first and the last.
    struct Fields {
        qint64 count = 0, first = 0, last = 0;
        void add(qint64 field) {
            ++count;
            if (first == 0) first = field;
            last = field;
        }
        void take(const Fields& later) {
            if (later.count == 0) return;
            count += later.count;
            if (first == 0) first = later.first;
            last = later.last;
        }
    };
    struct Line {
        qint64 number = 0;
        Fields counted, waiting; // waiting: empty fields not yet known to count
    };

    void advanceTo(qsizetype at) {
        while (scan_ < at) {
            const QChar c = text_[scan_++];
            if (c == u'\r') {
                if (scan_ < text_.size() && text_[scan_] == u'\n') ++scan_;
                finishLine();
                ++line_.number;
            } else if (c != u' ') {
                blank_ = false;
            }
        }
    }
    void countField(bool withChars) {
        if (fields_ != kUnknown) {
            if (field_ > fields_) return; // an empty field at the very end: it opens no record
            line_.counted.add(field_);
            return;
        }
        if (!withChars) {
            line_.waiting.add(field_);
            return;
        }
        // Every empty field before this one counts.
        if (held_) {
            held_->counted.take(held_->waiting);
            held_->waiting = {};
            decide(*held_);
            held_.reset();
        }
        line_.counted.take(line_.waiting);
        line_.waiting = {};
        line_.counted.add(field_);
        lastWithChars_ = field_;
    }
    void closeField() {
        if (!hasChars_) countField(false);
        ++field_;
        hasChars_ = false;
    }
    void finishLine() {
        if (!blank_) {
            if (line_.waiting.count == 0) {
                decide(line_);
            } else {
                if (held_) decide(*held_); // cannot happen: a line after it was not blank
                held_ = line_;
            }
        }
        blank_ = true;
        line_.counted = line_.waiting = {};
    }
    void decide(const Line& line) {
        const Fields& f = line.counted;
        if (f.first != 0 && f.first <= taken_ && f.count != kFieldsPerRecord) {
            if (shape_.oddLines++ == 0) {
                shape_.firstOddLine = line.number;
                shape_.firstOddFields = f.count;
            }
        }
        if (f.last > taken_) ++shape_.linesLeftOut;
    }

    static constexpr int kFieldsPerRecord = RecordTable::kLastField;
    QStringView text_;
    qint64 fields_, taken_;
    SideBySideShape shape_;
    qsizetype scan_ = 0;
    Line line_{1, {}, {}};
    std::optional<Line> held_;
    bool blank_ = true;
    qint64 field_ = 1;
    qint64 lastWithChars_ = 0;
    bool hasChars_ = false, afterCr_ = false;
};

} // namespace

// Fields side by side: runs of seven down to two spaces become one space, each space a line end,
// and each pair of line ends one line end. Done in one scan that counts the result, then one
// that writes it, so that no text in between is ever built.
QString normaliseSideBySide(QStringView text) {
    qsizetype size = 0;
    sideBySide(text, [&](char16_t, qsizetype) { ++size; });
    QString result(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    sideBySide(text, [&](char16_t c, qsizetype) { *out++ = c; });
    return result;
}

QString normaliseOnePerLine(QStringView text) {
    return replaceAll(text, u" ", u"");
}

SideBySideShape sideBySideShape(QStringView paste, qint64 fields, qint64 taken) {
    FieldTracker tracker(paste, fields, taken);
    // Character by character, without putRun: a load needs this only when the file counted other
    // fields than its scan, and the tests and the fuzz target hold the load's scan, which puts
    // runs whole, against this one.
    sideBySide(paste, [&](char16_t c, qsizetype at) { tracker.put(c, at); });
    return tracker.finish();
}

QString asPasted(QStringView text) {
    QString pasted;
    pasted.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c != u'\n' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator) {
            pasted += c;
            continue;
        }
        pasted += QLatin1String("\r\n");
    }
    return pasted;
}

SideBySideList normaliseSideBySideWithShape(QStringView paste, qint64 taken) {
    SideBySideList list;
    // Each pasted character gives at most two (a space, a line end), and the end at most two
    // held back: room for that much, of which only what is written is touched.
    QString normalised(2 * paste.size() + 2, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(normalised.data());
    char16_t* out = begin;
    FieldTracker tracker(paste, FieldTracker::kUnknown, taken);
    sideBySide(
        paste,
        [&](char16_t c, qsizetype at) {
            *out++ = c;
            tracker.put(c, at);
        },
        [&](QStringView run, qsizetype at) {
            out = copied(run, out);
            tracker.putRun(run, at);
        });
    normalised.truncate(out - begin);
    list.normalised = std::move(normalised);
    list.shape = tracker.finish();
    list.fields = tracker.lastFieldWithChars();
    return list;
}

void forEachSideBySideField(QStringView paste, const std::function<void(QStringView, qint64)>& field) {
    QString current;             // the field being put together
    qint64 currentLine = 0;      // the line of its first character
    std::vector<qint64> empties; // the lines of empty fields not yet known to come before one with characters
    qsizetype scanned = 0;       // the paste is read up to here for its line numbers
    qint64 line = 1;
    bool afterCr = false;
    const auto lineAt = [&](qsizetype at) {
        while (scanned < at) {
            if (paste[scanned++] == u'\r') {
                if (scanned < paste.size() && paste[scanned] == u'\n') ++scanned;
                ++line;
            }
        }
        return line;
    };
    const auto close = [&](qsizetype at) {
        if (current.isEmpty()) {
            empties.push_back(lineAt(at));
            return;
        }
        for (const qint64 emptyLine : empties)
            field(QStringView(), emptyLine);
        empties.clear();
        field(current, currentLine);
        current.clear();
    };
    sideBySide(paste, [&](char16_t c, qsizetype at) {
        if (afterCr) {
            afterCr = false;
            if (c == u'\n') return;
        }
        if (c == u'\r') {
            close(at);
            afterCr = true;
            return;
        }
        if (current.isEmpty()) currentLine = lineAt(at);
        current += QChar(c);
    });
    close(paste.size());
}
