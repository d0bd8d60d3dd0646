#pragma once

#include <QString>
#include <stdexcept>

// Raised by a step that cannot go on: a cell that does not read as a number where arithmetic
// needs one, or a table index outside the table. The plot skips such a step; loading and
// stepping never raise it.
class StepError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One value of the viewer's state or of the record table: unset, a number or a text.
//
// Unset counts as 0 in arithmetic and as no text in joins. A text counts as a number only when
// it is plain decimal text (optional sign, digits with an optional '.' fraction, an optional
// exponent, spaces or tabs around it), read with '.' as the decimal point whatever the locale;
// any other text, the empty text included, makes the arithmetic fail with a StepError.
class Cell {
  public:
    enum class Kind { Unset, Number, Text };

    Cell() = default;
    explicit Cell(double number) : kind_(Kind::Number), number_(number) {}
    explicit Cell(QString text) : kind_(Kind::Text), text_(std::move(text)) {}
    // A text cell that reads `text` where it lies, with no copy of its own: the cells of a
    // loaded table read the one text the table keeps (RecordTable::keep), which outlives them.
    // A copy of such a cell holds its own copy of the text, so it may outlive the table; a cell
    // moved out of the table may not.
    static Cell inPlace(QStringView text) {
        Cell cell;
        cell.kind_ = Kind::Text;
        cell.inPlace_ = true;
        cell.text_ = QString::fromRawData(text.data(), text.size());
        return cell;
    }

    Cell(const Cell& other);
    Cell& operator=(const Cell& other);
    Cell(Cell&&) noexcept = default;
    Cell& operator=(Cell&&) noexcept = default;

    Kind kind() const { return kind_; }
    bool isUnset() const { return kind_ == Kind::Unset; }

    // The value in arithmetic; throws StepError for a text that does not read as a number.
    double toNumber() const;
    // The value in a join of texts: unset gives "", a text is used exactly as stored.
    QString toText() const;
    // Appends toText() to `out`, without making a string of its own.
    void appendText(QString& out) const;

    // Reads plain decimal text as a number; false when the text is not one.
    static bool parseNumber(QStringView text, double& out);

  private:
    Kind kind_ = Kind::Unset;
    bool inPlace_ = false; // text_ reads a table's text in place (QString::fromRawData)
    double number_ = 0;
    QString text_;
};

// The footer's form of a number: a leading space for zero and positive values, a minus sign
// for negative ones ("No. 7/ 25"). Whole numbers show no fraction.
QString numberText(double value);
// Appends numberText(value) to `out`.
void appendNumberText(QString& out, double value);
