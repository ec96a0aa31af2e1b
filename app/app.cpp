#include "app/app.h"

namespace ui {

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kestrila"));
    setApplicationVersion(QStringLiteral("0.1"));
    setQuitOnLastWindowClosed(false); // the main window's Open event switches it on
}

} // namespace ui

ui::App *App()
{
    return qobject_cast<ui::App *>(QCoreApplication::instance());
}
