/*
 * Runs the functions held by platform::seams() against real Qt widgets and checks what the user
 * would see and what the caller gets back. The dialog, menu and modal window calls block until
 * their widget closes, so those tests first arm a callback with whenModal or whenShown. The
 * callback runs while the call blocks, copies what it sees into locals and closes the widget. The
 * comparisons come after the call has returned. The seams are shared between tests, so a test that
 * replaces one has to put it back.
 */
#include "platform/messagehook.h"
#include "platform/seams.h"
#include "platform/window.h"
#include "tests/common/modalwidgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

using testsupport::whenModal;
using testsupport::whenShown;

class PlainWindow : public platform::Window
{
    Q_OBJECT
};

} // namespace

class SeamsTest : public QObject
{
    Q_OBJECT
private slots:
    void clipboard();
    void messagesGoThroughTheSeam();
    void messageBoxShowsPlainText();
    void openDialog_data();
    void openDialog();
    void saveDialog_data();
    void saveDialog();
    void contextMenu_data();
    void contextMenu();
    void showModalReturnsWhenClosed_data();
    void showModalReturnsWhenClosed();
    void showModalOfClosedWindow();
};

void SeamsTest::clipboard()
{
    platform::seams().setClipboardText(QStringLiteral("NL91 ABNA 0417 1643 00"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("NL91 ABNA 0417 1643 00"));
    // Setting a null string must empty the clipboard; QString compares null and empty as equal.
    platform::seams().setClipboardText(QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void SeamsTest::messagesGoThroughTheSeam()
{
    // The replacement captures a local by reference, so it must not outlive this test. The real
    // handler returns before QCOMPARE, which leaves the function on failure, and
    // messageBoxShowsPlainText depends on it.
    const auto real = platform::seams().message;
    QStringList shown;
    platform::seams().message = [&](QWidget *, const QString &text) { shown << text; };
    platform::routeMessagesToSeams();
    platform::showMessage(QStringLiteral("XML error: no root"));
    platform::seams().message = real;
    platform::setMessageHook({});
    QCOMPARE(shown, QStringList{QStringLiteral("XML error: no root")});
}

void SeamsTest::messageBoxShowsPlainText()
{
    // The tag and the ampersand would be taken as markup if the box treated the text as rich text.
    const QString text = QStringLiteral("XML error: <b>unclosed</b> & more");
    QString seenText;
    // Starts at a value other than the expected one, so the test fails if the callback did not
    // run.
    Qt::TextFormat seenFormat = Qt::AutoText;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        seenText = box->text();
        seenFormat = box->textFormat();
        box->accept();
    });
    platform::seams().message(nullptr, text);
    QCOMPARE(seenText, text);
    QCOMPARE(seenFormat, Qt::PlainText);
}

void SeamsTest::openDialog_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("file chosen") << true;
    QTest::newRow("cancelled") << false;
}

void SeamsTest::openDialog()
{
    QFETCH(bool, choose);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The file is created empty first, so the chosen path names something that exists.
    const QString path = QDir(folder.path()).filePath(QStringLiteral("invoice.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QString title;
    QStringList filters;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        if (choose) {
            dialog->selectFile(path);
            // QFileDialog makes accept() protected. Calling it through QDialog compiles and, being
            // virtual, still runs QFileDialog's version.
            static_cast<QDialog *>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    const platform::OpenDialogRequest request{QStringLiteral("Selecteer een UBL invoice"),
                                              QStringLiteral("xml/ubl"), {QStringLiteral("xml")}};
    const QString chosen = platform::seams().openFile(nullptr, request);

    QCOMPARE(title, request.title);
    // The filter joins the label and the extension: "xml/ubl" and "xml" give "xml/ubl (*.xml)".
    QCOMPARE(filters, QStringList{QStringLiteral("xml/ubl (*.xml)")});
    QCOMPARE(chosen, choose ? path : QString());
}

void SeamsTest::saveDialog_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

void SeamsTest::saveDialog()
{
    QFETCH(bool, choose);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    QString title;
    QString prompt;
    QString directory;
    QStringList selected;
    bool saving = false;
    whenModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        prompt = dialog->labelText(QFileDialog::FileName);
        directory = dialog->directory().absolutePath();
        // Nothing is selected by the callback, so this list shows the name the dialog was opened
        // with.
        selected = dialog->selectedFiles();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (choose)
            static_cast<QDialog *>(dialog)->accept();
        else
            dialog->reject();
    });
    const platform::SaveDialogRequest request{folder.path(), QStringLiteral("Bestand opslaan als"),
                                              QStringLiteral("factuur.pdf"),
                                              QStringLiteral("Bestand opslaan als...")};
    const QString chosen = platform::seams().saveFile(nullptr, request);

    const QString expected = QDir(folder.path()).filePath(QStringLiteral("factuur.pdf"));
    QCOMPARE(title, request.title);
    QCOMPARE(prompt, request.prompt);
    QVERIFY(saving);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(directory).canonicalPath(), QDir(folder.path()).canonicalPath());
    QCOMPARE(selected, QStringList{expected});
    QCOMPARE(chosen, choose ? expected : QString());
}

void SeamsTest::contextMenu_data()
{
    QTest::addColumn<bool>("choose");
    QTest::newRow("item chosen") << true;
    QTest::newRow("dismissed") << false;
}

void SeamsTest::contextMenu()
{
    QFETCH(bool, choose);
    QMenu menu;
    QAction *copy = menu.addAction(QStringLiteral("Naar klembord"));
    QPoint shownAt;
    whenShown([&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Returning false says that the menu is not up yet; only true ends the wait.
        if (!popup)
            return false;
        shownAt = popup->pos();
        if (choose) {
            // Return triggers the active item, so one has to be made active first. Escape closes
            // the menu with no choice, which gives a null action.
            popup->setActiveAction(copy);
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            QTest::keyClick(popup, Qt::Key_Escape);
        }
        return true;
    });
    QAction *chosen = platform::seams().execMenu(&menu, QPoint(100, 120));
    QCOMPARE(chosen, choose ? copy : nullptr);
    QCOMPARE(shownAt, QPoint(100, 120));
}

void SeamsTest::showModalReturnsWhenClosed_data()
{
    QTest::addColumn<bool>("viewerWindow");
    QTest::newRow("viewer window") << true;
    QTest::newRow("plain widget") << false;
}

// The window is made application-modal and the call returns once the window
// is closed.
void SeamsTest::showModalReturnsWhenClosed()
{
    QFETCH(bool, viewerWindow);
    // Becomes null when the widget is deleted, so the checks after closing do not touch a dead
    // object.
    QPointer<QWidget> window;
    if (viewerWindow) {
        auto *w = new PlainWindow;
        w->open(); // visible as created, before it is shown modally
        window = w;
    } else {
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }

    bool modalWhileShown = false;
    whenShown([&] {
        if (!window || !window->isVisible())
            return false;
        // Read before close(), since a closed window is no longer the active modal widget.
        modalWhileShown = window->isModal() && QApplication::activeModalWidget() == window;
        window->close();
        return true;
    });
    platform::seams().showModal(window);

    QVERIFY(modalWhileShown);
    QVERIFY(!window || !window->isVisible());
    // Deletion on close is deferred, so just after the call the widget may still exist, hidden.
    // This delivers the pending deletion, after which the pointer must be null for both kinds of
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
}

void SeamsTest::showModalOfClosedWindow()
{
    auto *window = new PlainWindow;
    window->open();
    // Closing before showModal is the case under test: no later close would come to end the wait.
    // The raw pointer stays usable here because no deferred deletion is delivered before the last
    // line.
    window->close();
    QVERIFY(window->isClosed());
    platform::seams().showModal(window); // returns at once
    QVERIFY(!window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(SeamsTest)
#include "seams_test.moc"
