#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace platform {

// Base of the viewer's windows. A window counts as open from its Open event
// until it is closed; closing ends the instance (it is deleted later), and
// the single-instance accessor then makes a fresh one.
class Window : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // True once close() has been called or the user closed the window.
    bool isClosed() const { return m_closed; }

    // Shows the window and raises its Open event (Event_Open) once.
    void open();

signals:
    void closed();

protected:
    // The window's Open event: runs once, after the controls exist.
    virtual void Event_Open() {}
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closed = false;
    bool m_opened = false;
};

// The open window of class W, or a new one when none is open. While the new
// window's Open event runs, this already returns that window.
template <class W>
W *singleInstance()
{
    static QPointer<W> current;
    if (current && !current->isClosed())
        return current.data();
    W *window = new W;
    current = window;
    window->open();
    return window;
}

// Places a child control at a rectangle given in the coordinates of an
// ancestor (the window's content area), whatever widgets lie in between,
// and keeps it there when those widgets are laid out or moved.
void placeAt(QWidget *control, QWidget *ancestor, const QRect &rectInAncestor);

// A control's rectangle in the coordinates of an ancestor.
QRect rectIn(const QWidget *control, const QWidget *ancestor);

// The one conversion of a double to whole pixels: rounds to the nearest
// integer (halves away from zero).
int toPixels(double value);

} // namespace platform
