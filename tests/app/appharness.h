#pragma once

// What the main window's tests share: the program's application object in
// place of QTEST_MAIN's, the desktop seams replaced by captures, the update
// check kept off the network, the main window opened once per test program,
// invoice files written from fixtures and snippets, and the views read back
// as lines of text.

#include "app/app.h"
#include "platform/seams.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

namespace platform {
class ListBox;
}
namespace ui {
class Hoofdscherm;
}

// Like QTEST_MAIN, but with the program's own application object: the main
// window's Open event switches on its automatic quit through App().
#define KESTRILA_APP_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char **argv)                                                                     \
    {                                                                                                   \
        ui::App app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                        \
        TestObject tc;                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                      \
        return QTest::qExec(&tc, argc, argv);                                                           \
    }

namespace apptest {

// What the replaced seams saw, and what they answer next.
struct Desk
{
    // Open dialog: every request, and the path the next one returns ("" cancels).
    QList<platform::OpenDialogRequest> openRequests;
    QString nextOpenFile;
    // Message boxes, in order.
    QStringList messages;
    // Clipboard: its text and how often it was set.
    QString clipboard;
    int clipboardWrites = 0;
    // Context menus: the item texts of the last one run, how many were run,
    // and the text of the item to choose (none chosen when no item has it).
    QStringList lastMenuItems;
    int menusRun = 0;
    QString menuChoice;
    // Save dialogs asked for (every one is cancelled).
    int saveRequests = 0;
    // Windows shown modally.
    int modalsShown = 0;

    // Forgets what was seen; the clipboard gets a marker text.
    void reset();
};

Desk &desk();

// Pins the Dutch locale, replaces the seams, routes the reader's messages
// into them and keeps the update check on the loopback address (and off the
// network altogether). Call before the main window is made.
void prepareDesk();

// Prepares the desk, opens the main window, shows it and waits until it is
// exposed. The window stays open for the whole test program.
ui::Hoofdscherm *openMainWindow();
// Deletes the main window (stopping its update check) at the end of a test
// program.
void closeMainWindow();

// A fixture file of tests/data/app.
QString fixture(const QString &name);
// A picture file of the program's resources folder.
QString resourceFile(const QString &name);
// A file of the shared corpus, or "" when the corpus is not there.
QString corpusFile(const QString &relativePath);

// Writes invoice files for one test program into a temporary folder.
class InvoiceFiles
{
public:
    // The fixture with each first text replaced by the second; "" when a
    // text to replace is not in the fixture.
    QString variant(const QString &fixtureName, const QList<std::pair<QString, QString>> &replacements);
    // An invoice document of the given type code whose body (everything
    // after the header elements) is the given XML.
    QString invoice(const QString &typeCode, const QString &body);
    // A file with exactly this content.
    QString raw(const QByteArray &content);

private:
    QString write(const QByteArray &content);
    QTemporaryDir m_dir;
    int m_count = 0;
};

// XML snippets for InvoiceFiles::invoice. An empty argument leaves its
// element out.
QString taxSubtotal(const QString &base, const QString &tax, const QString &percent);
QString taxTotal(const QStringList &subtotals);
QString invoiceLine(const QString &id, const QString &quantity, const QString &amount, const QString &vat,
                    const QString &percent, const QString &description, const QString &name);
QString monetaryTotal(const QString &exclusive, const QString &inclusive, const QString &payable);
// One payee account per entry; "acc/bic" gives the account a bank
// identifier, "acc" none; "/bic" a bank identifier without an account.
QString paymentMeans(const QStringList &accounts, const QString &instruction = QString());
// A supplier (or customer) party with the given inner XML of cac:Party.
QString supplierParty(const QString &partyXml);
QString customerParty(const QString &partyXml, const QString &accountId = QString());

// Loads a file through the menu item "Open UBL", as the user does.
void openThroughMenu(const QString &path);

// A list's rows as text: an open folder row "> text #tag", a closed one
// "+ text #tag", a plain row "label = value" (two columns) or its cells
// joined by " | " (more columns).
QStringList rowsOf(const platform::ListBox *list);
// The column headings, widths text and the right-aligned columns of a list.
QString columnsOf(const platform::ListBox *list);
// Everything the main window shows of an invoice, one line per item.
QStringList viewOf(const ui::Hoofdscherm *window);

// The cell's rectangle in the list's viewport, scrolled into view.
QRect cellRect(platform::ListBox *list, int row, int column);
// Clicks a cell with the mouse.
void clickCell(platform::ListBox *list, int row, int column);
// Asks a list for its context menu as a right click over the given row does
// (without the press that would first move the remembered cell).
void requestContextMenu(platform::ListBox *list, int row);

// Shows the page (0, 1, 2) of the main window's tab panel and lets the
// controls settle on it.
void showPage(ui::Hoofdscherm *window, int page);

} // namespace apptest
