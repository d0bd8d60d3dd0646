/*
 * Keeps a picture, stretches it over the whole control whenever it is painted, and emits clicked
 * on a left click.
 */
#include "window/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(rect(), picture_);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the control before release does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}
