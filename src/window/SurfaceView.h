#pragma once

#include "picture/PictureBox.h"

#include <QFrame>

// The drawing surface on screen: a sunken two-pixel frame around the kept image of a
// PictureBox. It only shows the image; all drawing goes through the PictureBox.
class SurfaceView : public QFrame {
    Q_OBJECT
  public:
    explicit SurfaceView(PictureBox& box, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PictureBox& box_;
};
