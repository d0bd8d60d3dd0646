#pragma once

#include "core/Decimal.h"

#include <QByteArrayView>
#include <QString>

#include <cctype>
#include <cstring>

// JSON text walked in one pass on its bytes, as readers of large JSON documents (GeoJSON
// catalogues and overlays) need it: nothing is built but what the reader keeps of the current
// entry, and every value is checked as QJsonDocument checks it, so that a document that this
// takes is one that Qt takes too.

// A value the reader keeps: its kind, and the number or the text.
struct JsonValue {
    enum Kind { Missing, Null, Number, String, Other } kind = Missing;
    double number = 0;
    QString text;
};

// The JSON text, walked on its bytes.
class JsonScanner {
  public:
    explicit JsonScanner(QByteArrayView bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool broken = false;

    const char* at() const { return p_; }
    bool atEnd() {
        space();
        return p_ == end_;
    }
    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    bool take(char c) {
        space();
        if (p_ < end_ && *p_ == c) return ++p_, true;
        return false;
    }
    bool peek(char c) {
        space();
        return p_ < end_ && *p_ == c;
    }
    bool fail() {
        broken = true;
        return false;
    }

    // The string at the cursor, its quotes excluded; `text`, when given, gets it decoded.
    bool string(QString* text, QByteArrayView* raw = nullptr) {
        if (!take('"')) return fail();
        const char* const start = p_;
        bool plain = true, ascii = true;
        for (;;) {
            // Ordinary characters in runs: a quote, a backslash or a byte past ASCII stops one.
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && uchar(*p_) < 0x80)
                ++p_;
            if (p_ >= end_) return fail();
            if (*p_ == '"') break;
            if (*p_ == '\\') {
                plain = false;
                if (++p_ >= end_) return fail();
                if (*p_ == 'u') {
                    for (int k = 1; k <= 4; ++k)
                        if (p_ + k >= end_ || !std::isxdigit(uchar(p_[k]))) return fail();
                    p_ += 4;
                }
                if (uchar(*p_) >= 0x80) return fail(); // QJsonDocument takes no such escape
                ++p_;
                continue;
            }
            ascii = false;
            ++p_;
        }
        const QByteArrayView body(start, p_ - start);
        ++p_;
        if (!ascii && !body.isValidUtf8()) return fail(); // as QJsonDocument refuses it
        if (raw) *raw = body;
        if (text) {
            if (plain)
                *text = QString::fromUtf8(body);
            else
                unescape(body, *text);
        }
        return true;
    }

    // The number at the cursor, in the grammar QJsonDocument reads: whole numbers as 64-bit
    // integers where they fit, others as the nearest double.
    bool number(double& value) {
        space();
        const char* const start = p_;
        bool whole = true;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ < end_ && *p_ == '0')
            ++p_;
        else
            while (p_ < end_ && isDigit(*p_))
                ++p_;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            while (p_ < end_ && isDigit(*p_))
                ++p_, whole = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ < end_ && (*p_ == '-' || *p_ == '+')) ++p_;
            while (p_ < end_ && isDigit(*p_))
                ++p_;
        }
        const std::string_view text(start, size_t(p_ - start));
        const auto parsed = parseDecimal(text);
        if (!parsed) return fail();
        value = *parsed;
        if (whole && value == 0) value = 0; // "-0" is the integer 0
        return true;
    }

    // The value at the cursor, kept as `value` says (numbers and strings; null; other kinds by
    // their kind alone), or skipped when `value` is null. Checked either way.
    bool value(JsonValue* kept, int depth) {
        space();
        if (p_ >= end_) return fail();
        const char c = *p_;
        if (kept) kept->kind = JsonValue::Other;
        switch (c) {
        case '{':
            return skipObject(depth + 1);
        case '[':
            return skipArray(depth + 1);
        case '"':
            if (kept) kept->kind = JsonValue::String;
            return string(kept ? &kept->text : nullptr);
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            if (kept) kept->kind = JsonValue::Null;
            return word("null");
        default:
            if (c != '-' && !isDigit(c)) return fail();
            if (kept) kept->kind = JsonValue::Number;
            double d = 0;
            if (!number(d)) return false;
            if (kept) kept->number = d;
            return true;
        }
    }

    // An object's members one by one: `member(key, depth)` reads each value.
    template <class Member> bool object(int depth, Member member) {
        if (depth > kDeepest || !take('{')) return fail();
        if (take('}')) return true;
        do {
            QByteArrayView raw;
            if (!peek('"') || !string(nullptr, &raw)) return fail();
            QByteArray decoded;
            if (raw.contains('\\')) { // a key written with escapes is compared as it reads
                QString text;
                unescape(raw, text);
                decoded = text.toUtf8();
                raw = decoded;
            }
            if (!take(':')) return fail();
            if (!member(raw, depth)) return false;
        } while (take(','));
        return take('}') || fail();
    }
    template <class Element> bool array(int depth, Element element) {
        if (depth > kDeepest || !take('[')) return fail();
        if (take(']')) return true;
        int index = 0;
        do {
            if (!element(index++, depth)) return false;
        } while (take(','));
        return take(']') || fail();
    }

    // Objects and arrays nested deeper are refused, as QJsonDocument refuses them.
    static constexpr int kDeepest = 1024;

  private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    bool word(const char* w) {
        const size_t n = std::strlen(w);
        if (size_t(end_ - p_) < n || std::memcmp(p_, w, n) != 0) return fail();
        p_ += n;
        return true;
    }
    bool skipObject(int depth) {
        return object(depth, [this](QByteArrayView, int d) { return value(nullptr, d); });
    }
    bool skipArray(int depth) {
        return array(depth, [this](int, int d) { return value(nullptr, d); });
    }
    // Escapes decoded as QJsonDocument decodes them: \uXXXX as a UTF-16 unit, the usual letters,
    // and any other ASCII character after a backslash as itself.
    static void unescape(QByteArrayView body, QString& text) {
        text.clear();
        qsizetype i = 0;
        while (i < body.size()) {
            const qsizetype slash = body.indexOf('\\', i);
            const qsizetype stop = slash < 0 ? body.size() : slash;
            text += QString::fromUtf8(body.sliced(i, stop - i));
            if (slash < 0) break;
            const char e = body[slash + 1];
            i = slash + 2;
            switch (e) {
            case 'b':
                text += u'\b';
                break;
            case 'f':
                text += u'\f';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'u':
                text += QChar(char16_t(QByteArrayView(body.sliced(i, 4)).toUShort(nullptr, 16)));
                i += 4;
                break;
            default: // ASCII: string() refuses any other character after a backslash
                text += QLatin1Char(e);
            }
        }
    }

    const char* p_;
    const char* const end_;
};
