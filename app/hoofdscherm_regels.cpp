// The main window's handlers for the line table, the item details, the
// detail window and the save button.

#include "app/hoofdscherm.h"

#include "app/declaraties.h"
#include "app/windowdetail.h"
#include "model/ublreader.h"
#include "platform/listbox.h"
#include "platform/number.h"
#include "platform/numberformat.h"
#include "platform/seams.h"
#include "presentation/functies.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include <cmath>
#include <limits>

namespace ui {

// --- Double-click: the detail window ---

void Hoofdscherm::openDetailOfFolderRow(platform::ListBox *list, int row)
{
    // The row comes straight from the signal; a negative row or one past the end opens nothing.
    if (row < 0 || row >= list->rowCount())
        return;
    // Folder rows are only headings, so there is no detail to show for them.
    if (list->isFolder(row))
        return;
    ::WindowDetail()->LBveld()->setText(list->cell(row, 0));
    ::WindowDetail()->TAdetail()->setPlainText(list->cell(row, 1));
    // Both fields are filled before the modal call, so the window already shows this row's name
    // and value when it appears.
    platform::seams().showModal(::WindowDetail());
}

void Hoofdscherm::ListBleverancier_DoubleClick(int row) { openDetailOfFolderRow(m_ListBleverancier, row); }
void Hoofdscherm::ListAfnemer_DoubleClick(int row) { openDetailOfFolderRow(m_ListAfnemer, row); }
void Hoofdscherm::ListBfactuurgegevens_DoubleClick(int row) { openDetailOfFolderRow(m_ListBfactuurgegevens, row); }
// This list is flat, but its rows have the same shape as the folder lists' children: label in
// column 0, value in column 1. That is why the shared method works for it too.
void Hoofdscherm::ListItemdetails_DoubleClick(int row) { openDetailOfFolderRow(m_ListItemdetails, row); }

// --- The line table ---

namespace {

// The array index a line position stands for; -1 when it is no whole
// number in range.
int lineIndex(const QString &position)
{
    // The position was formatted with the locale's digits; read them back
    // as the digits 0 to 9 whatever script they are in.
    QString digits = position;
    // digitValue gives -1 for anything that is not a digit, so signs and separators pass through
    // unchanged. An Arabic-Indic three, for example, becomes '3'.
    for (QChar &ch : digits) {
        const int value = ch.digitValue();
        if (value >= 0)
            ch = QChar(u'0' + value);
    }
    // Positions count from 1 and the arrays from 0: "3" gives index 2, while "0" gives -1 and is
    // rejected below.
    const double value = platform::textToNumber(digits) - 1.0;
    // The range is checked while the value is still a double, because converting one that does not
    // fit in an int is undefined.
    if (!std::isfinite(value) || value < 0 || value > double(std::numeric_limits<int>::max()))
        return -1;
    return int(value);
}

// Each array is tested by its own length, so a shorter one loses only its own detail. An index of
// -1 fails for all of them and leaves the details empty.
template <class Array>
bool hasEntry(const Array &array, int k)
{
    return k >= 0 && k < array.size();
}

} // namespace

bool Hoofdscherm::ListBFactuurregels_CellClick(int row, int, int, int)
{
    if (row < 0)
        return false;
    platform::ListBox *details = ::Hoofdscherm()->ListItemdetails();
    // Old details go before the check for a loaded invoice, so they never linger beside a line
    // they do not belong to.
    details->deleteAllRows();
    if (!LeesUBL)
        return false;
    const UBLreader &r = *LeesUBL;
    // The invoice line is found through the position text in column 0, not through the row number.
    const int c = lineIndex(::Hoofdscherm()->ListBFactuurregels()->cell(row, 0));
    const QString number = QStringLiteral("#,##0.00");
    // Counts only the rows really added, so a missing entry leaves no gap: without an Itemnaam,
    // the description moves up to row 1.
    int p = 0;
    const auto add = [&](const char *label, const QString &value) {
        details->insertRow(p, QString::fromLatin1(label), 0);
        details->setCell(p, 1, value);
        ++p;
    };
    if (hasEntry(r.REGELitemLEVNR, c))
        add("Itemnummer", r.REGELitemLEVNR[c]);
    if (hasEntry(r.REGELitemNaam, c))
        add("Itemnaam", r.REGELitemNaam[c]);
    if (hasEntry(r.REGELitemomschrijving, c))
        add("Itembeschrijving", r.REGELitemomschrijving[c]);
    if (hasEntry(r.REGELitemHoeveelheid, c))
        add("Item basishoeveelheid", platform::formatNumber(r.REGELitemHoeveelheid[c], number));
    if (hasEntry(r.REGELitemPrijs, c))
        add("Item prijs", platform::formatNumber(r.REGELitemPrijs[c], number));
    return false;
}

bool Hoofdscherm::ListBFactuurregels_ConstructContextualMenu(QMenu *base, int, int)
{
    base->addAction(new QAction(QStringLiteral("Regels naar klembord"), base));
    return false;
}

bool Hoofdscherm::ListBFactuurregels_ContextualMenuAction(QAction *hitItem)
{
    if (iMemRow <= -1)
        return false;
    // Must stay equal to the caption set in ListBFactuurregels_ConstructContextualMenu.
    if (!hitItem || hitItem->text() != QLatin1String("Regels naar klembord"))
        return false;
    platform::ListBox *table = ::Hoofdscherm()->ListBFactuurregels();
    if (table->rowCount() < 1)
        return false;
    const int n = table->columnCount();
    QString text;
    // A tab follows every column but the last, which gets the line end. Three columns give two
    // tabs and one line break, and the final line is closed the same way.
    for (int k = 0; k < n; ++k)
        text += table->heading(k) + (k < n - 1 ? QStringLiteral("\t") : QStringLiteral("\r\n"));
    for (int row = 0; row < table->rowCount(); ++row)
        for (int k = 0; k < n; ++k)
            text += table->cell(row, k) + (k < n - 1 ? QStringLiteral("\t") : QStringLiteral("\r\n"));
    platform::seams().setClipboardText(text);
    return false;
}

// --- Saving the attachment ---

void Hoofdscherm::PBpdfopslaan_Action()
{
    // Without a loaded invoice there is no attachment to save.
    if (!LeesUBL)
        return;
    const QString name = Functies::SuggestedFileName(LeesUBL->PDFname);
    // False covers both a failed save and a cancelled one, so the message names both.
    if (!Functies::bOpslaanFile(name, LeesUBL->PDFdata))
        platform::seams().message(this, QStringLiteral("Opslaan is mislukt of geannuleerd"));
}

} // namespace ui
