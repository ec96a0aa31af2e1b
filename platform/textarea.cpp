/*
 * Swaps a text area's palette as the focus comes and goes, so that a selection blends into the
 * background while it stays selected. An event filter owned by the area does the switching.
 */
#include "platform/textarea.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QVariant>

namespace platform {

namespace {

// Switches the highlight colours to the plain ones when the area loses the
// focus, and back when it gets it again.
class SelectionHider : public QObject
{
public:
    explicit SelectionHider(QPlainTextEdit *area) : QObject(area), m_area(area)
    {
        // Both palettes are taken once, here, so the area's own colours must be set earlier; the
        // next focus change puts these copies back.
        m_focused = area->palette();
        m_unfocused = m_focused;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            m_unfocused.setColor(group, QPalette::Highlight, m_focused.color(group, QPalette::Base));
            m_unfocused.setColor(group, QPalette::HighlightedText, m_focused.color(group, QPalette::Text));
        }
        apply(area->hasFocus());
        area->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            apply(event->type() == QEvent::FocusIn);
        return QObject::eventFilter(watched, event);
    }

private:
    void apply(bool focused) { m_area->setPalette(focused ? m_focused : m_unfocused); }

    QPlainTextEdit *m_area;
    QPalette m_focused;
    QPalette m_unfocused;
};

} // namespace

void hideSelectionWithoutFocus(QPlainTextEdit *area)
{
    static const char kInstalled[] = "kestrilaSelectionHidden";
    // A second hider made without focus would take the plain colours for the focused ones, and the
    // highlight would not return.
    if (!area || area->property(kInstalled).toBool())
        return;
    area->setProperty(kInstalled, true);
    new SelectionHider(area);
}

} // namespace platform
