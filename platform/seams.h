#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace platform {

// What the open dialog is asked for.
struct OpenDialogRequest
{
    QString title;             // "Selecteer een UBL invoice"
    QString fileTypeName;      // "xml/ubl"
    QStringList extensions;    // {"xml"}
};

// What the save dialog is asked for.
struct SaveDialogRequest
{
    QString startFolder;       // the user's documents folder
    QString prompt;            // "Bestand opslaan als"
    QString suggestedName;     // a bare file name, never a path
    QString title;             // "Bestand opslaan als..."
};

// The points where the program meets the user through the desktop: dialogs,
// message boxes, context menus, modal windows and the clipboard. The real Qt
// ones are installed by default; tests replace them to drive the program.
struct Seams
{
    // Shows a modal open dialog; the chosen path, or "" when cancelled.
    std::function<QString(QWidget *parent, const OpenDialogRequest &)> openFile;
    // Shows a modal save dialog; the chosen path, or "" when cancelled.
    std::function<QString(QWidget *parent, const SaveDialogRequest &)> saveFile;
    // Runs a context menu at a global position; the chosen action or null.
    std::function<QAction *(QMenu *menu, const QPoint &globalPos)> execMenu;
    // Shows a window modally and returns when it is closed.
    std::function<void(QWidget *window)> showModal;
    // Puts plain text on the clipboard.
    std::function<void(const QString &text)> setClipboardText;
    // Shows a modal message box with one text (plain text, never markup).
    std::function<void(QWidget *parent, const QString &text)> message;
};

// The seams in use. Starts with the real Qt implementations.
Seams &seams();

// Keeps Qt from reading or writing the user's settings on the program's
// behalf (the file dialog's last folder, history, sidebar, header and view
// mode): user settings files are looked for, and would be made, in a folder
// that cannot exist. Call before the first dialog.
void keepNoUserSettings();

// Installs the message-box seam as the reader's message hook, so that the
// reader's "XML error: " goes through the same modal box.
void routeMessagesToSeams();

} // namespace platform
