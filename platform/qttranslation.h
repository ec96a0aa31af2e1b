#pragma once

class QCoreApplication;

namespace platform {

// Installs Qt's own translation ("qtbase") for the system locale, as Qt
// reads it from LC_ALL, LC_MESSAGES, LANG and LANGUAGE, so that Qt's texts
// (the file dialogs' labels and buttons, the overwrite question, the text
// areas' context menus) speak the desktop's language; the program's own
// texts are not Qt's and stay as they are. The translator belongs to app.
// Where Qt has no translation for that locale, or none is installed,
// nothing is installed and Qt's texts stay English. Returns whether one
// was installed; false for a null app.
bool installQtTranslation(QCoreApplication *app);

} // namespace platform
