// Start-up and shutdown of the viewer.

#include "app/app.h"
#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "app/mainmenubar.h"
#include "platform/seams.h"

#include <QPointer>
#include <QTimer>

namespace {

// The late start-up step: opens the main window.
void _MakeDefaultView()
{
    Hoofdscherm();
}

void _LateStartup()
{
    _MakeDefaultView();
}

// Closes and deletes every window that is still there, so that each one
// stops what it runs (the update check included) while the application
// object still exists.
void closeAllWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() == nullptr && window != MainMenuBar())
            windows.append(window);
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
}

} // namespace

int main(int argc, char **argv)
{
    ui::App app(argc, argv);     // the application object
    MainMenuBar();               // its menu bar, made once
    platform::routeMessagesToSeams();

    QTimer::singleShot(0, &app, &_LateStartup);
    const int status = app.exec();

    closeAllWindows();
    releaseGlobals();
    releaseMainMenuBar();
    return status;
}
