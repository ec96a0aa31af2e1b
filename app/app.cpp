#include "app/app.h"

#include "platform/qttranslation.h"
#include "platform/seams.h"

#include <QFontDatabase>

namespace ui {

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kestrila"));
    setApplicationVersion(QStringLiteral("0.1"));
    setQuitOnLastWindowClosed(false); // the main window's Open event switches it on
    platform::keepNoUserSettings();   // nothing is kept between runs, by us or by Qt
    platform::installQtTranslation(this); // Qt's dialogs in the desktop's language

    // The windows are laid out for Arial's widths; its metric twin keeps the
    // fixed-width labels from clipping. The platform's size stays.
    if (QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))) {
        QFont font = QApplication::font();
        font.setFamily(QStringLiteral("Liberation Sans"));
        QApplication::setFont(font);
    }
}

} // namespace ui

ui::App *App()
{
    return qobject_cast<ui::App *>(QCoreApplication::instance());
}
