#pragma once

#include <QCoreApplication>
#include <QString>

// Where `--frames` puts its pictures: a name with one printf-style number in it (%d, %Nd or
// %0Nd; any other '%' written "%%"), one file for each frame, or a name without a number
// ending in .gif, one animated GIF for every frame. The pattern is read by our own code: the
// user's text never reaches printf.
class FramePattern {
    Q_DECLARE_TR_FUNCTIONS(FramePattern)

  public:
    enum class Kind { Invalid, Numbered, Animation };

    static FramePattern parse(const QString& pattern);

    Kind kind() const { return kind_; }
    // For Invalid: one sentence saying what is wrong with the pattern.
    const QString& error() const { return error_; }
    // The file of frame `frame` (Numbered), or the animation's file with "%%" read as '%'.
    QString fileName(int frame = 0) const;
    // How many files of this pattern with a number above `last` are in the frames' folder: frames
    // of an earlier, longer run, when `last` frames were just written. 0 for an animation, and
    // for a pattern whose number is in a folder's name.
    int countAbove(int last) const;

  private:
    Kind kind_ = Kind::Invalid;
    QString error_;
    QString before_, after_; // the name round the number, "%%" read as '%'
    int width_ = 0;          // the number's least width, in digits and padding
    bool zeros_ = false;     // padded with zeros, else with spaces
};
