#pragma once

#include <QApplication>

namespace ui {

// The application object. It handles no event of its own: files handed to
// the program at launch are not opened. It quits when its last window has
// closed only once the main window has switched that on. It keeps no
// settings, and Qt reads and writes none of the user's for it. Qt's own
// texts (the standard dialogs) follow the desktop's language where Qt has a
// translation for it; the program's texts stay Dutch.
class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
};

} // namespace ui

// The application object.
ui::App *App();
