#pragma once

#include "platform/window.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QLabel;
class QPainter;
class QPushButton;

namespace platform {
class Canvas;
}

namespace ui {

// A filled rectangle with a one-pixel border.
class FilledRectangle : public QWidget
{
    Q_OBJECT
public:
    explicit FilledRectangle(QWidget *parent = nullptr);

    void setFillColor(const QColor &color);
    void setBorderColor(const QColor &color);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_border = Qt::black;
};

// The About window: the banner with name and version, the product logo and
// the maker's logo, the maker's notice, a link to the maker's home page and
// an OK button. Floats above the program's windows; centres itself over the
// main window when it opens.
class info : public platform::Window
{
    Q_OBJECT
public:
    info();

    FilledRectangle *Rectangle1() const { return m_Rectangle1; }
    QLabel *Label1() const { return m_Label1; }
    platform::Canvas *Canvas1() const { return m_Canvas1; }
    QPushButton *OKknop() const { return m_OKknop; }
    QLabel *Label2() const { return m_Label2; }
    platform::Canvas *Canvas2() const { return m_Canvas2; }
    QLabel *Label3() const { return m_Label3; }

    void Canvas1_Paint(QPainter &g);
    void OKknop_Action();
    bool Label2_MouseDown(int x, int y);
    void Label2_MouseMove(int x, int y);
    void Label2_MouseExit();
    void Canvas2_Paint(QPainter &g);

    // The text colour of the link while the mouse moves over it.
    static QColor linkHoverColor();

protected:
    void Event_Open() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    FilledRectangle *m_Rectangle1 = nullptr;
    QLabel *m_Label1 = nullptr;
    platform::Canvas *m_Canvas1 = nullptr;
    QPushButton *m_OKknop = nullptr;
    QLabel *m_Label2 = nullptr;
    platform::Canvas *m_Canvas2 = nullptr;
    QLabel *m_Label3 = nullptr;
};

// Where a logo of the given size is drawn on a canvas: centred at its own
// size when it fits, otherwise scaled down by one factor to fit, centred.
QRect logoRect(const QSize &canvas, const QSize &picture);

// Where a window of the given size goes to be centred over another
// window's area (both measured as content areas).
QPoint centredOver(const QRect &mainArea, const QSize &windowSize);

} // namespace ui

// The open About window, or a new one.
ui::info *info();
