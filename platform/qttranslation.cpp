#include "platform/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool installQtTranslation(QCoreApplication *app)
{
    if (!app)
        return false; // no application object to own the translator
    auto *translator = new QTranslator(app);
    if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator; // none for this locale: Qt's English stays
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace platform
