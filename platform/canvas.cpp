/*
 * Setting a backdrop only schedules a repaint; the paint event does all the drawing.
 */
#include "platform/canvas.h"

#include <QPainter>

namespace platform {

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QImage &picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawImage(QPoint(0, 0), m_backdrop);
    // The painter ends with this call, so a handler must not keep it.
    emit paint(painter);
}

} // namespace platform
