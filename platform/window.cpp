/*
 * Gives windows a one-time open event and a one-time close that ends in deferred deletion, and
 * converts control rectangles between coordinate systems. placeAt attaches a Placement to the
 * control, which recomputes the geometry whenever a widget in between changes; rectIn reads a
 * rectangle back in an ancestor's coordinates.
 */
#include "platform/window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QList>
#include <QPointer>

#include <climits>
#include <cmath>
#include <utility>

namespace platform {

Window::Window(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window)
{
}

void Window::open()
{
    show();
    if (m_opened)
        return;
    // Set before the event runs, so that a call to open() from inside Event_Open only shows the
    // window and does not raise the event again.
    m_opened = true;
    Event_Open();
}

void Window::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted() || m_closed)
        return;
    // Set before the signal, so slots already see isClosed() as true and singleInstance makes a
    // new window. It also stops a second close from emitting again before the deletion, which is
    // deferred because this object is still handling its event.
    m_closed = true;
    emit closed();
    deleteLater();
}

namespace {

// Keeps one control at its rectangle in an ancestor's coordinates. It lives
// as a child of the control and watches every widget between the control
// and the ancestor; when one of them moves, is resized or shown, the
// control's geometry is worked out again.
class Placement : public QObject
{
public:
    explicit Placement(QWidget *control)
        : QObject(control), m_control(control)
    {
        setObjectName(QStringLiteral("kestrila_placement"));
    }

    // Drops the filters of an earlier call, then watches the widgets strictly between the control
    // and the ancestor. The chain is read only here, so a control that gets a new parent must be
    // placed again.
    void place(QWidget *ancestor, const QRect &rect)
    {
        for (const QPointer<QWidget> &watched : std::as_const(m_watched)) {
            if (watched)
                watched->removeEventFilter(this);
        }
        m_watched.clear();
        m_ancestor = ancestor;
        m_rect = rect;
        if (ancestor && ancestor->isAncestorOf(m_control)) {
            for (QWidget *w = m_control->parentWidget(); w && w != ancestor; w = w->parentWidget()) {
                w->installEventFilter(this);
                m_watched.append(w);
            }
        }
        apply();
    }

    void apply()
    {
        QWidget *parent = m_control->parentWidget();
        QPoint offset;
        if (parent && m_ancestor && parent != m_ancestor && m_ancestor->isAncestorOf(parent))
            offset = parent->mapTo(m_ancestor, QPoint(0, 0));
        // With the parent at (10, 20) in the ancestor, a wanted position of (50, 60) becomes (40,
        // 40) in the parent; the size stays the same.
        const QRect wanted = m_rect.translated(-offset);
        if (m_control->geometry() != wanted)
            m_control->setGeometry(wanted);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::LayoutRequest:
            apply();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_control;
    QPointer<QWidget> m_ancestor;
    QRect m_rect;
    QList<QPointer<QWidget>> m_watched;
};

} // namespace

void placeAt(QWidget *control, QWidget *ancestor, const QRect &rectInAncestor)
{
    if (!control)
        return;
    // The object name alone identifies the helper, and the cast relies on it, so no other direct
    // child of a control may carry this name.
    auto *placement = static_cast<Placement *>(
        control->findChild<QObject *>(QStringLiteral("kestrila_placement"), Qt::FindDirectChildrenOnly));
    if (!placement)
        placement = new Placement(control);
    placement->place(ancestor, rectInAncestor);
}

QRect rectIn(const QWidget *control, const QWidget *ancestor)
{
    if (!control)
        return QRect();
    if (!ancestor || ancestor == control)
        return QRect(QPoint(0, 0), control->size());
    if (ancestor->isAncestorOf(control))
        return QRect(control->mapTo(ancestor, QPoint(0, 0)), control->size());
    // Neither widget contains the other in the needed direction, so the position goes by way of
    // screen coordinates.
    return QRect(ancestor->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size());
}

int toPixels(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value); // halves away from zero
    // The limits are tested before the cast, because converting a double outside the range of int
    // is undefined; 1e12 gives INT_MAX.
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return int(rounded);
}

} // namespace platform
