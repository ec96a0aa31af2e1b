/*
 * Drives the main window in tests without a real desktop or network, and turns what it shows into
 * text that can be compared. prepareDesk() puts captures in place of the dialogs, menus, clipboard
 * and message boxes; they record into the one shared Desk and take their answers from it. A test
 * sets an answer there, acts on the window through the helpers below, then reads the Desk or the
 * text views. The remaining functions build invoice XML from snippets, which InvoiceFiles writes
 * to numbered temporary files.
 */
#include "appharness.h"

#include "about/settings.h"
#include "about/updatecheck.h"
#include "app/hoofdscherm.h"
#include "platform/canvas.h"
#include "platform/listbox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

namespace apptest {

namespace {

// Differs from an empty clipboard, so a test can tell "set to an empty text" from "not set".
const char kClipboardMarker[] = "<clipboard untouched>";

// The QPointer turns null when the window is deleted elsewhere, so closeMainWindow() then deletes
// a null pointer, which does nothing.
QPointer<ui::Hoofdscherm> &mainWindow()
{
    static QPointer<ui::Hoofdscherm> window;
    return window;
}

// Both values go into one arg() call, which fills the places in a single pass: a "%1" inside the
// text stays as it is. The text is not escaped, so callers must pass it ready for XML.
QString optional(const char *element, const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(element), text);
}

QString amount(const char *element, const QString &text)
{
    if (text.isEmpty())
        return QString();
    return QStringLiteral("<%1 currencyID=\"EUR\">%2</%1>").arg(QLatin1String(element), text);
}

} // namespace

// The prepared answers are cleared along with the records: the next open dialog is cancelled and
// the next menu chooses nothing. The marker is assigned directly, so it does not count as a
// clipboard write.
void Desk::reset()
{
    openRequests.clear();
    nextOpenFile.clear();
    messages.clear();
    clipboard = QString::fromLatin1(kClipboardMarker);
    clipboardWrites = 0;
    lastMenuItems.clear();
    menusRun = 0;
    menuChoice.clear();
    saveRequests = 0;
    modalsShown = 0;
}

// The captures reach this static through desk() and hold no reference of their own, so they stay
// valid after prepareDesk() returns.
Desk &desk()
{
    static Desk d;
    return d;
}

void prepareDesk()
{
    // Numbers and dates formatted with a default QLocale then come out the same on every machine,
    // whatever its own settings.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    desk().reset();

    platform::Seams &s = platform::seams();
    s.openFile = [](QWidget *, const platform::OpenDialogRequest &request) {
        desk().openRequests.append(request);
        return desk().nextOpenFile;
    };
    s.saveFile = [](QWidget *, const platform::SaveDialogRequest &) {
        ++desk().saveRequests;
        return QString();
    };
    // Stands in for running the menu, without showing it. The loop goes on after a match so that
    // lastMenuItems is complete; the first item whose whole text equals menuChoice wins. A null
    // result means that nothing was chosen.
    s.execMenu = [](QMenu *menu, const QPoint &) -> QAction * {
        ++desk().menusRun;
        desk().lastMenuItems.clear();
        QAction *chosen = nullptr;
        for (QAction *item : menu->actions()) {
            desk().lastMenuItems.append(item->text());
            if (!chosen && !desk().menuChoice.isEmpty() && item->text() == desk().menuChoice)
                chosen = item;
        }
        return chosen;
    };
    // Only counts and returns at once; a real modal window would block the test until someone
    // closed it.
    s.showModal = [](QWidget *) { ++desk().modalsShown; };
    s.setClipboardText = [](const QString &text) {
        desk().clipboard = text;
        ++desk().clipboardWrites;
    };
    s.message = [](QWidget *, const QString &text) { desk().messages.append(text); };
    platform::routeMessagesToSeams();

    // The update check starts with the main window: it asks the loopback
    // address, and is answered here without any request at all.
    Settings::setServerBaseForTesting(QUrl(QStringLiteral("http://127.0.0.1:9")));
    Settings::setUpdateTimeoutForTesting(std::chrono::milliseconds(200));
    // Ignores the address and the timeout and returns an empty reply at once. It touches no Desk
    // state, so it does not matter on which thread it is called.
    UpdateCheck::setFetcherForTesting([](const QUrl &, std::chrono::milliseconds) { return QByteArray(); });
}

ui::Hoofdscherm *openMainWindow()
{
    // Must come before the window is made, because the update check starts with it.
    prepareDesk();
    ui::Hoofdscherm *window = ::Hoofdscherm();
    mainWindow() = window;
    window->show();
    // A window that is not exposed in time only gives a warning; the pointer is returned all the
    // same.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the main window was not exposed");
    return window;
}

void closeMainWindow()
{
    delete mainWindow().data();
}

QString fixture(const QString &name)
{
    return QStringLiteral(KESTRILA_APP_TEST_DATA "/") + name;
}

QString resourceFile(const QString &name)
{
    return QStringLiteral(KESTRILA_RESOURCES "/") + name;
}

QString corpusFile(const QString &relativePath)
{
    const QString path = QStringLiteral(KESTRILA_CORPUS "/") + relativePath;
    return QFileInfo::exists(path) ? path : QString();
}

// Returns an empty string when the file cannot be opened or takes fewer bytes than given. The
// number goes up even then, so names are not reused. The files go when m_dir is destroyed, so a
// path is usable only while its InvoiceFiles object lives.
QString InvoiceFiles::write(const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("invoice-%1.xml").arg(++m_count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

QString InvoiceFiles::variant(const QString &fixtureName, const QList<std::pair<QString, QString>> &replacements)
{
    QFile file(fixture(fixtureName));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    // The pairs are applied in order, each to the result of the one before, so a later pair can
    // match text that an earlier one put in. A text that is not found ends the call before a file
    // is written, so a changed fixture cannot pass unnoticed.
    for (const auto &[from, to] : replacements) {
        if (!text.contains(from))
            return QString();
        // Replaces the first occurrence only; to change a second one, the search text must include
        // enough of its surroundings.
        text.replace(text.indexOf(from), from.size(), to);
    }
    return write(text.toUtf8());
}

QString InvoiceFiles::invoice(const QString &typeCode, const QString &body)
{
    // The number is filled in first, then the type code and body together, so percent signs in the
    // body are left alone. m_count + 1 is the number write() is about to use: the first invoice
    // has ID T-1 and is stored as invoice-1.xml.
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Invoice xmlns=\"urn:kestrila:ubl:Invoice-2\"\n"
        "  xmlns:cac=\"urn:kestrila:ubl:CommonAggregateComponents-2\"\n"
        "  xmlns:cbc=\"urn:kestrila:ubl:CommonBasicComponents-2\">\n"
        "  <cbc:ID>T-%1</cbc:ID>\n"
        "  <cbc:IssueDate>2024-01-31</cbc:IssueDate>\n"
        "  %2\n"
        "  %3\n"
        "</Invoice>\n")
        .arg(m_count + 1)
        .arg(optional("cbc:InvoiceTypeCode", typeCode), body);
    return write(text.toUtf8());
}

QString InvoiceFiles::raw(const QByteArray &content)
{
    return write(content);
}

// The tax category and its ID stay even when the percentage is empty; only the percent element is
// dropped.
QString taxSubtotal(const QString &base, const QString &tax, const QString &percent)
{
    return QStringLiteral("<cac:TaxSubtotal>%1%2<cac:TaxCategory><cbc:ID>S</cbc:ID>%3</cac:TaxCategory>"
                          "</cac:TaxSubtotal>")
        .arg(amount("cbc:TaxableAmount", base), amount("cbc:TaxAmount", tax), optional("cbc:Percent", percent));
}

// The total is fixed at 0 and does not follow from the subtotals, so the two need not agree in a
// test.
QString taxTotal(const QStringList &subtotals)
{
    return QStringLiteral("<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">0</cbc:TaxAmount>%1</cac:TaxTotal>")
        .arg(subtotals.join(QString()));
}

QString invoiceLine(const QString &id, const QString &quantity, const QString &amount_, const QString &vat,
                    const QString &percent, const QString &description, const QString &name)
{
    // Without a VAT amount the whole tax total is left out, not just the amount inside it. The
    // category below follows the same rule for the percentage.
    const QString taxTotalXml = vat.isEmpty()
        ? QString()
        : QStringLiteral("<cac:TaxTotal>%1</cac:TaxTotal>").arg(amount("cbc:TaxAmount", vat));
    const QString category = percent.isEmpty()
        ? QString()
        : QStringLiteral("<cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID>%1</cac:ClassifiedTaxCategory>")
              .arg(optional("cbc:Percent", percent));
    return QStringLiteral("<cac:InvoiceLine>%1%2%3%4<cac:Item>%5%6%7</cac:Item></cac:InvoiceLine>")
        .arg(optional("cbc:ID", id), optional("cbc:InvoicedQuantity", quantity),
             amount("cbc:LineExtensionAmount", amount_), taxTotalXml, optional("cbc:Description", description),
             optional("cbc:Name", name), category);
}

QString monetaryTotal(const QString &exclusive, const QString &inclusive, const QString &payable)
{
    return QStringLiteral("<cac:LegalMonetaryTotal>%1%2%3</cac:LegalMonetaryTotal>")
        .arg(amount("cbc:TaxExclusiveAmount", exclusive), amount("cbc:TaxInclusiveAmount", inclusive),
             amount("cbc:PayableAmount", payable));
}

QString paymentMeans(const QStringList &accounts, const QString &instruction)
{
    QString inner = optional("cbc:InstructionNote", instruction);
    for (const QString &entry : accounts) {
        // "acc/bic" gives two parts, "acc" one and "/bic" an empty first part. value() returns an
        // empty string for a missing part, so no length check is needed; anything after a second
        // slash is ignored.
        const QStringList parts = entry.split(QLatin1Char('/'));
        const QString bic = parts.value(1);
        const QString bank = bic.isEmpty()
            ? QString()
            : QStringLiteral("<cac:FinancialInstitutionBranch><cac:FinancialInstitution>%1"
                             "</cac:FinancialInstitution></cac:FinancialInstitutionBranch>")
                  .arg(optional("cbc:ID", bic));
        inner += QStringLiteral("<cac:PayeeFinancialAccount>%1%2</cac:PayeeFinancialAccount>")
                     .arg(optional("cbc:ID", parts.value(0)), bank);
    }
    return QStringLiteral("<cac:PaymentMeans><cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>%1</cac:PaymentMeans>")
        .arg(inner);
}

QString supplierParty(const QString &partyXml)
{
    return QStringLiteral("<cac:AccountingSupplierParty><cac:Party>%1</cac:Party></cac:AccountingSupplierParty>")
        .arg(partyXml);
}

// The account ID belongs beside the party element, not inside it, which is why it is a separate
// argument.
QString customerParty(const QString &partyXml, const QString &accountId)
{
    return QStringLiteral("<cac:AccountingCustomerParty>%1<cac:Party>%2</cac:Party></cac:AccountingCustomerParty>")
        .arg(optional("cbc:SupplierAssignedAccountID", accountId), partyXml);
}

void openThroughMenu(const QString &path)
{
    // The path must be set before the trigger, since the openFile capture returns it during that
    // call. It is cleared afterwards so that a later open dialog counts as cancelled.
    desk().nextOpenFile = path;
    ::Hoofdscherm()->MENUopenUBL()->trigger();
    desk().nextOpenFile.clear();
}

QStringList rowsOf(const platform::ListBox *list)
{
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        // A folder row shows only its first cell; the tag is added so that folders with equal
        // texts can be told apart.
        if (list->isFolder(row)) {
            rows << QStringLiteral("%1 %2 #%3")
                        .arg(list->isExpanded(row) ? QStringLiteral(">") : QStringLiteral("+"), list->cell(row, 0),
                             list->rowTag(row));
            continue;
        }
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->cell(row, column);
        // Empty cells are kept, so each value stays at its column: "a", "" and "c" give "a |  |
        // c".
        rows << (cells.size() == 2 ? cells.join(QStringLiteral(" = ")) : cells.join(QStringLiteral(" | ")));
    }
    return rows;
}

QString columnsOf(const platform::ListBox *list)
{
    QStringList headings;
    QStringList right;
    for (int column = 0; column < list->columnCount(); ++column) {
        headings << list->heading(column);
        // The alignment is a set of flags that may also hold a vertical part, so the right flag is
        // tested by itself. Column numbers count from 0.
        if (list->columnAlignment(column) & Qt::AlignRight)
            right << QString::number(column);
    }
    return QStringLiteral("%1 [%2] right: %3")
        .arg(headings.join(QStringLiteral(" | ")), list->columnWidths(), right.join(QLatin1Char(',')));
}

// Each line starts with the name of its part, so a failed comparison shows at once where the
// window differs.
QStringList viewOf(const ui::Hoofdscherm *w)
{
    QStringList view;
    view << QStringLiteral("caption: ") + w->LBfactuuromschr()->text();
    const std::pair<const char *, const platform::ListBox *> lists[] = {
        {"supplier", w->ListBleverancier()},  {"customer", w->ListAfnemer()},
        {"invoice", w->ListBfactuurgegevens()}, {"lines", w->ListBFactuurregels()},
        {"details", w->ListItemdetails()},
    };
    for (const auto &[name, list] : lists) {
        view << QStringLiteral("%1 columns: ").arg(QLatin1String(name)) + columnsOf(list);
        for (const QString &row : rowsOf(list))
            view << QStringLiteral("%1: ").arg(QLatin1String(name)) + row;
    }
    // Labels are counted from 0 but printed from 1: LBbtw(0) appears as "vat 1". Both texts go
    // into one arg() call, so a percent sign followed by a digit in the first is not taken for a
    // place to fill.
    for (int i = 0; i < 4; ++i)
        view << QStringLiteral("vat %1: %2 | %3").arg(i + 1).arg(w->LBbtw(i)->text(), w->LBbtwdata(i)->text());
    view << QStringLiteral("excl: ") + w->LBexcldata()->text();
    view << QStringLiteral("incl: ") + w->LBincldata()->text();
    view << QStringLiteral("save button: %1").arg(w->PBpdfopslaan()->isEnabled() ? "enabled" : "disabled");
    // isHidden() looks at the preview's own state; isVisible() would also be false whenever a
    // parent is hidden.
    view << QStringLiteral("preview: %1, %2x%3")
                .arg(w->CVpdf()->isHidden() ? "hidden" : "shown")
                .arg(w->CVpdf()->backdrop().width())
                .arg(w->CVpdf()->backdrop().height());
    return view;
}

QRect cellRect(platform::ListBox *list, int row, int column)
{
    const QModelIndex index = list->model()->index(row, column);
    // Scrolling must come first, because visualRect() depends on the scroll position.
    list->scrollTo(index);
    return list->visualRect(index);
}

void clickCell(platform::ListBox *list, int row, int column)
{
    // The click goes to the viewport, whose coordinates cellRect() uses.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cellRect(list, row, column).center());
}

void requestContextMenu(platform::ListBox *list, int row)
{
    // For a row outside the list, such as -1, the point lies 2 pixels above the bottom edge,
    // halfway across: (100, 98) in a viewport of 200 by 100. That is below the rows as long as
    // they do not fill the viewport.
    QPoint at(list->viewport()->width() / 2, list->viewport()->height() - 2);
    if (row >= 0 && row < list->rowCount())
        at = cellRect(list, row, 0).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    // sendEvent() delivers the event before it returns, so it can live on the stack.
    QCoreApplication::sendEvent(list->viewport(), &event);
}

void showPage(ui::Hoofdscherm *window, int page)
{
    window->TabPmain()->setCurrentIndex(page);
    // Handles the events already waiting after the switch, so that layout and paint work is not
    // left for the next step of the test.
    QCoreApplication::processEvents();
}

} // namespace apptest
