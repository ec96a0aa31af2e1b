/*
 * Supplies the Qt dialogs, menu, modal display, clipboard and message box that callers reach
 * through one replaceable table of functions. The table is built at the first call of seams(),
 * which hands out a reference, so a member assigned there changes what later callers run. Hooked
 * messages take the same way, through whatever the table holds when they arrive.
 */
#include "platform/seams.h"

#include "platform/messagehook.h"
#include "platform/window.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QWidget>

namespace platform {

namespace {

QString nameFilter(const OpenDialogRequest &request)
{
    QStringList patterns;
    for (const QString &extension : request.extensions) {
        QString bare = extension.trimmed();
        while (bare.startsWith(QLatin1Char('.')))
            bare.remove(0, 1);
        if (!bare.isEmpty())
            patterns << QStringLiteral("*.") + bare;
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    const QString name = request.fileTypeName.isEmpty() ? QStringLiteral("Files") : request.fileTypeName;
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString realOpenFile(QWidget *parent, const OpenDialogRequest &request)
{
    return QFileDialog::getOpenFileName(parent, request.title, QString(), nameFilter(request));
}

QString realSaveFile(QWidget *parent, const SaveDialogRequest &request)
{
    QFileDialog dialog(parent, request.title, request.startFolder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, request.prompt);
    if (!request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, which callers read as cancelled.
    return dialog.selectedFiles().value(0);
}

QAction *realExecMenu(QMenu *menu, const QPoint &globalPos)
{
    return menu ? menu->exec(globalPos) : nullptr;
}

// Ends a local event loop when the watched window is hidden (closing hides
// it) or goes away.
class ModalWatcher : public QObject
{
public:
    ModalWatcher(QWidget *window, QEventLoop *loop)
        : m_window(window), m_loop(loop)
    {
        window->installEventFilter(this);
        // The loop is the receiver, so these connections end with it and cannot reach a loop that
        // has already returned.
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
        if (auto *w = qobject_cast<Window *>(window))
            connect(w, &Window::closed, loop, &QEventLoop::quit);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    // Only compared by address, never dereferenced, so it may outlive the window.
    QWidget *m_window;
    QEventLoop *m_loop;
};

void realShowModal(QWidget *window)
{
    if (!window)
        return;
    if (auto *w = qobject_cast<Window *>(window); w && w->isClosed())
        return;
    // Showing and activating can run handlers that close or delete the window; the guard turns
    // null if it is deleted.
    QPointer<QWidget> guard(window);
    if (window->windowModality() != Qt::ApplicationModal) {
        // The modality of a shown window takes effect when it is shown again.
        const bool wasVisible = window->isVisible();
        // This hide comes before the watcher exists, so it cannot end the loop below.
        if (wasVisible)
            window->hide();
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->show();
    window->raise();
    window->activateWindow();
    // A window already hidden or gone would send the watcher no further Hide, and the loop would
    // wait on without an end.
    if (!guard || !guard->isVisible())
        return;

    QEventLoop loop;
    ModalWatcher watcher(window, &loop);
    loop.exec(QEventLoop::DialogExec);
}

void realSetClipboardText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

void realMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    // Without this Qt guesses the format, and a text holding tags could be drawn as markup.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard); // can be copied
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Seams makeRealSeams()
{
    Seams s;
    s.openFile = realOpenFile;
    s.saveFile = realSaveFile;
    s.execMenu = realExecMenu;
    s.showModal = realShowModal;
    s.setClipboardText = realSetClipboardText;
    s.message = realMessage;
    return s;
}

} // namespace

Seams &seams()
{
    static Seams current = makeRealSeams();
    return current;
}

void keepNoUserSettings()
{
    // "/dev/null" is no folder, so no settings file is found below it and
    // none can be made there, whoever runs the program.
    const QString nowhere = QStringLiteral("/dev/null");
    // Each format has its own path, so both are set; QSettings objects that already exist keep
    // theirs.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

void routeMessagesToSeams()
{
    setMessageHook([](const QString &text) {
        // The seam is looked up for each message, so one replaced after installation is still
        // used. With no active window the parent is null.
        seams().message(QApplication::activeWindow(), text);
    });
}

} // namespace platform
