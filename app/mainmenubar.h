#pragma once

#include <QMenuBar>

namespace ui {

// The menu bar: "&Bestand" with "Open UBL" and "Einde" (Ctrl+Q), and "Info"
// with "Info". Every menu and item carries its name as object name; the main
// window binds its handlers by those names.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    MainMenuBar();

private:
    void Untitled0();
    void Untitled1();
};

} // namespace ui

// The single menu bar, made at the first call.
ui::MainMenuBar *MainMenuBar();
// Lets "Einde" (Ctrl+Q) work in another window of the program too, which
// has no menu bar of its own.
void addQuitShortcut(QWidget *window);
// Releases the menu bar (at exit).
void releaseMainMenuBar();
