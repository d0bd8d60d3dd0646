#pragma once

#include <QImage>
#include <QWidget>

// A picture shown scaled to fill the control, reporting clicks. Takes no keyboard focus.
class ImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit ImageControl(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

  public slots:
    // What a click on the control does, without the mouse.
    void click() { emit clicked(); }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
};
