/*
 * Shows a PictureBox's image inside a sunken frame and repaints whenever the box reports a change.
 */
#include "window/SurfaceView.h"

#include <QPaintEvent>
#include <QPainter>

SurfaceView::SurfaceView(PictureBox& box, QWidget* parent) : QFrame(parent), box_(box) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::StrongFocus);
    box_.changed = [this] { update(); };
}

void SurfaceView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Offset by the frame; only the damaged rectangle is redrawn.
    box_.show(painter, contentsRect().topLeft(), event->rect());
}
