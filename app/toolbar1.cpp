/*
 * Sets up a fixed toolbar with one action and passes its clicks on: the toolbar's own
 * actionTriggered is connected signal to signal to Action. An event filter on the action's button
 * suppresses its tooltip.
 */
#include "app/toolbar1.h"

#include "app/pictures.h"

#include <QAction>
#include <QEvent>

namespace ui {

Toolbar1::Toolbar1(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));

    ToolBOpenbestand = new QAction(this);
    ToolBOpenbestand->setObjectName(QStringLiteral("ToolBOpenbestand"));
    ToolBOpenbestand->setEnabled(true);
    ToolBOpenbestand->setText(QStringLiteral("Open UBL Invoice"));
    ToolBOpenbestand->setToolTip(QString());
    const QImage icon = Actionsdocumentsaveicon();
    if (!icon.isNull())
        ToolBOpenbestand->setIcon(QIcon(QPixmap::fromImage(icon)));
    addAction(ToolBOpenbestand);

    connect(this, &QToolBar::actionTriggered, this, &Toolbar1::Action);

    // An empty help tag means no tooltip; Qt would show the caption instead.
    if (QWidget *button = widgetForAction(ToolBOpenbestand))
        button->installEventFilter(this);
}

bool Toolbar1::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, before the button can show a tooltip; its other events
    // go on to the base class.
    if (event->type() == QEvent::ToolTip && watched == widgetForAction(ToolBOpenbestand))
        return true;
    return QToolBar::eventFilter(watched, event);
}

} // namespace ui
