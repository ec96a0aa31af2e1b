#include "presentation/functies.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "model/ublreader.h"
#include "platform/listbox.h"
#include "platform/number.h"
#include "platform/numberformat.h"
#include "platform/onelinetext.h"
#include "platform/seams.h"


#include <exception>

namespace Functies {

namespace {

const QString kAmount = QStringLiteral("-###,##0.00");

// The record keeps the values of one line in separate lists, and a list may be shorter than the
// one being looped over, so each index is checked here before it is used.
template <class Array>
bool hasEntry(const Array &array, qsizetype k)
{
    return k >= 0 && k < array.size();
}

void addFolders(platform::ListBox *list, const char *const names[4])
{
    for (int i = 0; i < 4; ++i) {
        list->addFolder(QString::fromUtf8(names[i]));
        // The tags run from 1 to 4, the values RegelsLB takes as folderTag.
        list->setRowTag(i, QString::number(i + 1));
    }
    // From the last folder to the first, so every folder still to be opened
    // stays at its row while the rows of the others go in below them.
    for (int row = 3; row >= 0; --row)
        list->expandRow(row);
}

void fillFolderLists()
{
    static const char *const party[4] = {"Algemeen", "Postadres", "Vestigingsadres", "Contactgegevens"};
    static const char *const invoice[4] = {"Algemeen", "Bedragen", "Betaal(voorwaarden)", "Overige"};
    addFolders(Hoofdscherm()->ListBleverancier(), party);
    addFolders(Hoofdscherm()->ListAfnemer(), party);
    addFolders(Hoofdscherm()->ListBfactuurgegevens(), invoice);
}

// REGELnr only sets the number of rows: the first column shows a count from 1, not the stored
// number. Where another list has no entry at k, its cell stays empty.
void fillLineTable(const UBLreader &r)
{
    platform::ListBox *table = Hoofdscherm()->ListBFactuurregels();
    QList<QStringList> rows;
    rows.reserve(r.REGELnr.size());
    for (qsizetype k = 0; k < r.REGELnr.size(); ++k) {
        QStringList cells(6);
        cells[0] = platform::formatNumber(double(k + 1), QStringLiteral("0000"));
        // The item name steps in only when there is no description entry at k; an entry that is
        // present but empty is still used.
        if (hasEntry(r.REGELitemomschrijving, k))
            cells[1] = r.REGELitemomschrijving[k];
        else if (hasEntry(r.REGELitemNaam, k))
            cells[1] = r.REGELitemNaam[k];
        if (hasEntry(r.REGELhoeveelheid, k))
            cells[2] = platform::formatNumber(dFmin * r.REGELhoeveelheid[k], kAmount);
        if (hasEntry(r.REGELbedrag, k))
            cells[3] = platform::formatNumber(dFmin * r.REGELbedrag[k], kAmount);
        if (hasEntry(r.REGELbtwbedrag, k))
            cells[4] = platform::formatNumber(dFmin * r.REGELbtwbedrag[k], kAmount);
        // A rate keeps its sign, so dFmin is left out here, unlike in the three columns before it.
        if (hasEntry(r.REGELbtwpercentage, k))
            cells[5] = platform::formatNumber(r.REGELbtwpercentage[k], kAmount);
        rows.append(cells);
    }
    table->appendRows(rows);
}

// The totals run over all subtotals, including those past the fourth, which get no label of their
// own. Bases 100 and 200 with VAT 21 and 18 give 300 and 339, or -300 and -339 when dFmin is -1.
void fillVatBreakdown(const UBLreader &r)
{
    if (r.BTWSUBbedrag.isEmpty())
        return;
    double baseTotal = 0.0;
    double vatTotal = 0.0;
    for (qsizetype k = 0; k < r.BTWSUBbedrag.size(); ++k) {
        const bool hasBase = hasEntry(r.BTWSUBgrondslag, k);
        const double base = hasBase ? r.BTWSUBgrondslag[k] : 0.0;
        baseTotal += base;
        vatTotal += r.BTWSUBbedrag[k];
        const QString percentage = hasEntry(r.BTWSUBpercentage, k)
            ? platform::formatNumber(r.BTWSUBpercentage[k], QStringLiteral("0.00"))
            : QStringLiteral("??");
        const QString baseText = hasBase ? platform::formatNumber(dFmin * base, kAmount) : QStringLiteral("??");
        const QString line = percentage + QStringLiteral("% over (") + baseText + QStringLiteral(")");
        const QString amount = platform::formatNumber(dFmin * r.BTWSUBbedrag[k], kAmount);
        if (k < 4) {
            Hoofdscherm()->LBbtw(int(k))->setText(line);
            Hoofdscherm()->LBbtwdata(int(k))->setText(amount);
        }
    }
    Hoofdscherm()->LBexcldata()->setText(platform::formatNumber(dFmin * baseTotal, kAmount));
    Hoofdscherm()->LBincldata()->setText(platform::formatNumber(dFmin * baseTotal + dFmin * vatTotal, kAmount));
}

} // namespace

void OpenUBL(const QString &file)
{
    LeesUBL = std::make_shared<UBLreader>();
    LeesUBL->UBLfile = file;
    // The reader reports a malformed file itself; anything else it throws is
    // shown here, and the load goes on with what was read, so the views and
    // the record always agree.
    try {
        LeesUBL->Read();
    } catch (const std::exception &e) {
        platform::seams().message(Hoofdscherm(), QStringLiteral("Fout bij het lezen: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        platform::seams().message(Hoofdscherm(), QStringLiteral("Fout bij het lezen van het bestand."));
    }
    const UBLreader &r = *LeesUBL;

    dFmin = platform::textToNumber(r.INVtype) == 381.0 ? -1.0 : 1.0;
    InitierenBeeld();
    // Each of the three texts on one line, cut short when very long and
    // unable to reorder the rest of the caption; where the caption is too
    // wide, the supplier's name gives way to the number and the date.
    Hoofdscherm()->LBfactuuromschr()->setCaption(platform::oneLineText(r.LEVname),
                                                 QStringLiteral(", Fact.nr/dat.: ") + platform::oneLineText(r.INVnumber)
                                                     + QStringLiteral(" / ") + platform::oneLineText(r.INVdate));
    fillFolderLists();
    fillLineTable(r);
    fillVatBreakdown(r);
    BijlageTonen();
}

} // namespace Functies
