#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace platform {

// A canvas: a control that shows a backdrop picture drawn from its top-left
// corner (or nothing) and raises paint(painter) after the backdrop so that
// a window can draw on it. Takes no keyboard focus.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    // The backdrop; a null image removes it.
    void setBackdrop(const QImage &picture);
    const QImage &backdrop() const { return m_backdrop; }

signals:
    void paint(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_backdrop;
};

} // namespace platform
