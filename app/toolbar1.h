#pragma once

#include <QToolBar>

class QAction;

namespace ui {

// The main window's toolbar with its one button "Open UBL Invoice".
class Toolbar1 : public QToolBar
{
    Q_OBJECT
public:
    explicit Toolbar1(QWidget *parent = nullptr);

    QAction *ToolBOpenbestand = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A toolbar item was clicked.
    void Action(QAction *item);
};

} // namespace ui
