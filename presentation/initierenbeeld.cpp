/*
 * Puts the main window's invoice views back to empty; OpenUBL calls it after reading and before
 * filling, because the filling code appends rows and skips absent data, so leftovers would mix
 * with the new invoice.
 */
#include "presentation/functies.h"

#include "app/hoofdscherm.h"
#include "platform/listbox.h"
#include "platform/numberformat.h"


namespace Functies {

namespace {

void resetFieldList(platform::ListBox *list)
{
    // addFolders tags rows 0 to 3 by position, which fits its new folders only when the list
    // starts empty.
    list->deleteAllRows();
    list->setColumnCount(2);
    list->setHeading(0, QStringLiteral("Veld"));
    list->setHeading(1, QStringLiteral("Omschrijving"));
}

} // namespace

void InitierenBeeld()
{
    Hoofdscherm()->LBfactuuromschr()->setText(QString());

    resetFieldList(Hoofdscherm()->ListBleverancier());
    resetFieldList(Hoofdscherm()->ListAfnemer());
    resetFieldList(Hoofdscherm()->ListBfactuurgegevens());
    resetFieldList(Hoofdscherm()->ListItemdetails());

    platform::ListBox *lines = Hoofdscherm()->ListBFactuurregels();
    lines->deleteAllRows();
    lines->setColumnCount(6);
    lines->setColumnWidths(QStringLiteral("10%, 40%, 15%, 15%, 15%, 5%"));
    // Columns 2 to 5 hold the numbers: quantity, amount, VAT amount and VAT percentage.
    for (int column = 2; column <= 5; ++column)
        lines->setColumnAlignment(column, Qt::AlignRight);
    const char *headings[6] = {"Regelnr.", "Omschrijving", "Hoeveelheid", "Bedrag", "BTW Bedrag", "BTW%"};
    for (int column = 0; column < 6; ++column)
        lines->setHeading(column, QString::fromLatin1(headings[column]));

    // These zeros stay when the invoice has no VAT subtotals, since fillVatBreakdown then returns
    // early.
    const QString zero = platform::formatNumber(0.0, QStringLiteral("-###,##0.00"));
    Hoofdscherm()->LBexcldata()->setText(zero);
    Hoofdscherm()->LBincldata()->setText(zero);

    for (int i = 0; i < 4; ++i) {
        Hoofdscherm()->LBbtw(i)->setText(QString());
        Hoofdscherm()->LBbtwdata(i)->setText(QString());
    }
}

} // namespace Functies
