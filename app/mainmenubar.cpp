/*
 * Builds the program's one menu bar and hands out the same instance to whoever asks. The
 * constructor runs two build steps, each of which makes a menu, names it and then finds it again
 * by that name to add its items. The free functions share a guarded pointer and a flag: the first
 * request makes the bar, and its quit item is later looked up by object name for use in other
 * windows.
 */
#include "app/mainmenubar.h"

#include <QCoreApplication>
#include <QPointer>

namespace ui {

MainMenuBar::MainMenuBar()
{
    setNativeMenuBar(false);
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0()
{
    auto *fileMenu = new QMenu(this);
    fileMenu->setObjectName(QStringLiteral("FileMenu"));
    fileMenu->setTitle(QStringLiteral("&Bestand"));
    addMenu(fileMenu);

    auto *openUbl = new QAction(QStringLiteral("Open UBL"), this);
    openUbl->setObjectName(QStringLiteral("MENUopenUBL"));
    findChild<QMenu *>(QStringLiteral("FileMenu"))->addAction(openUbl);

    auto *quit = new QAction(QStringLiteral("Einde"), this);
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // The standard quit action: ends at once, nothing asked.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    findChild<QMenu *>(QStringLiteral("FileMenu"))->addAction(quit);
}

void MainMenuBar::Untitled1()
{
    auto *infoMenu = new QMenu(this);
    infoMenu->setObjectName(QStringLiteral("maininfo"));
    infoMenu->setTitle(QStringLiteral("Info"));
    addMenu(infoMenu);

    auto *info = new QAction(QStringLiteral("Info"), this);
    info->setObjectName(QStringLiteral("MENUinfo"));
    findChild<QMenu *>(QStringLiteral("maininfo"))->addAction(info);
}

} // namespace ui

namespace {
QPointer<ui::MainMenuBar> &menuBarInstance()
{
    static QPointer<ui::MainMenuBar> bar;
    return bar;
}
// Kept apart from the pointer, which turns null by itself when the bar is deleted, for instance
// along with a parent window. From then on MainMenuBar() returns null, so callers have to test the
// result.
bool menuBarMade = false;
} // namespace

ui::MainMenuBar *MainMenuBar()
{
    // One instance for the run: made at the first call, never remade.
    if (!menuBarMade) {
        menuBarMade = true;
        menuBarInstance() = new ui::MainMenuBar;
    }
    return menuBarInstance().data();
}

void addQuitShortcut(QWidget *window)
{
    if (ui::MainMenuBar *bar = MainMenuBar()) {
        if (QAction *quit = bar->findChild<QAction *>(QStringLiteral("FileQuit")))
            window->addAction(quit);
    }
}

void releaseMainMenuBar()
{
    delete menuBarInstance().data();
}
