/*
 * Turns a list number and a folder tag into detail rows. Most folders are described by a constant
 * table that names text fields of the record; amounts and bank accounts need formatting or a loop
 * and have functions of their own. Both kinds write through one RowWriter, which keeps the insert
 * position, so rows appear in the order they are added. The values come from the record in LeesUBL
 * at the moment of the call.
 */
#include "presentation/functies.h"

#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "model/ublreader.h"
#include "platform/listbox.h"
#include "platform/numberformat.h"

namespace Functies {

namespace {

// Always keeps the row and shows an empty value beside the label; IfNotEmpty leaves the whole row
// out.
enum class Show { Always, IfNotEmpty };

// One detail row of a folder: its label, the text field it shows, and
// whether it is shown when that field is empty.
struct TextEntry
{
    const char *label;
    // A pointer to a member, not to a value: the tables stay constant and are applied to whichever
    // record addAll is given.
    QString UBLreader::*field;
    Show show;
};

// Short names that keep the tables below readable. Inside addAll, N is the template parameter for
// the table's length and hides this constant.
constexpr Show A = Show::Always;
constexpr Show N = Show::IfNotEmpty;

// The only table marked A: these three rows appear even when the record has no value for them. The
// order of entries in a table is the order on screen.
const TextEntry kSupplierGeneral[] = {
    {"Leveranciersnaam", &UBLreader::LEVname, A},
    {"KvK nummer", &UBLreader::LEVkvkNR, A},
    {"BTW nummer", &UBLreader::LEVvatNR, A},
};
const TextEntry kSupplierPostal[] = {
    {"Straat", &UBLreader::LEVPAstreet, N},   {"Postbus", &UBLreader::LEVPApostbox, N},
    {"Nummer", &UBLreader::LEVPAnumber, N},   {"Postcode", &UBLreader::LEVPAzipcode, N},
    {"Plaats", &UBLreader::LEVPAcity, N},     {"Landcode", &UBLreader::LEVPAcountrycode, N},
    {"Land", &UBLreader::LEVPAcountryname, N},
};
const TextEntry kSupplierLocation[] = {
    {"Straat", &UBLreader::LEVVLstreet, N},   {"Nummer", &UBLreader::LEVVLnumber, N},
    {"Postcode", &UBLreader::LEVVLzipcode, N}, {"Plaats", &UBLreader::LEVVLcity, N},
    {"Landcode", &UBLreader::LEVVLcountrycode, N}, {"Land", &UBLreader::LEVVLcountryname, N},
};
const TextEntry kSupplierContact[] = {
    {"Contactpersoon", &UBLreader::LEVcontactpersoon, N}, {"Achternaam", &UBLreader::LEVcontactPachternaam, N},
    {"E-mail", &UBLreader::LEVemail, N},                   {"Telefoon", &UBLreader::LEVphone, N},
    {"Fax", &UBLreader::LEVfax, N},                        {"Website", &UBLreader::LEVwebsite, N},
};
const TextEntry kCustomerGeneral[] = {
    {"Debiteurnummer", &UBLreader::DEBnummer, N}, {"Debiteurnaam", &UBLreader::DEBname, N},
    {"KvK nummer", &UBLreader::DEBkvkNR, N},      {"BTW nummer", &UBLreader::DEBvatNR, N},
    {"Bankrekening", &UBLreader::DEBIBAN, N},
};
const TextEntry kCustomerPostal[] = {
    {"Straat", &UBLreader::DEBPAstreet, N},   {"Postbus", &UBLreader::DEBPApostbox, N},
    {"Nummer", &UBLreader::DEBPAnumber, N},   {"Postcode", &UBLreader::DEBPAzipcode, N},
    {"Plaats", &UBLreader::DEBPAcity, N},     {"Landcode", &UBLreader::DEBPAcountrycode, N},
    {"Land", &UBLreader::DEBPAcountryname, N},
};
const TextEntry kCustomerLocation[] = {
    {"Straat", &UBLreader::DEBFLstreet, N},   {"Nummer", &UBLreader::DEBFLnumber, N},
    {"Postcode", &UBLreader::DEBFLzipcode, N}, {"Plaats", &UBLreader::DEBFLcity, N},
    {"Landcode", &UBLreader::DEBFLcountrycode, N}, {"Land", &UBLreader::DEBFLcountryname, N},
};
const TextEntry kCustomerContact[] = {
    {"Contactpersoon", &UBLreader::DEBcontactperson, N}, {"E-mail", &UBLreader::DEBemail, N},
    {"Telefoon", &UBLreader::DEBphone, N},               {"Fax", &UBLreader::DEBfax, N},
};
const TextEntry kInvoiceGeneral[] = {
    {"Factuurnummer", &UBLreader::INVnumber, N},   {"Factuuromschrijving", &UBLreader::INVomschrijving, N},
    {"Factuurdatum", &UBLreader::INVdate, N},      {"Periode start", &UBLreader::INVperiodeStart, N},
    {"Periode einde", &UBLreader::INVperiodeEinde, N}, {"Factuurvaluta", &UBLreader::INVcurrency, N},
};
const TextEntry kInvoicePaymentTerms[] = {
    {"Betaalvoorwaarden", &UBLreader::BETAALvoorwaarden, N},
    {"Betaalinstructie", &UBLreader::BETAALinstructie, N},
};
const TextEntry kInvoiceOther[] = {
    {"Leveringsdatum", &UBLreader::INVleverdatum, N},
};

// Inserts rows at *position and moves it past them.
class RowWriter
{
public:
    RowWriter(platform::ListBox *list, int row) : m_list(list), m_position(row) {}

    // The row has to exist before its second cell can be set. Moving on afterwards keeps the call
    // order: starting at row 1, two calls fill rows 1 and 2 and leave the position at 3. Without
    // that step each new row would land above the one before.
    void add(const QString &label, const QString &value)
    {
        m_list->insertRow(m_position, label, 0);
        m_list->setCell(m_position, 1, value);
        ++m_position;
    }

    // The length comes from the array type, so a table can grow without a count to update. A
    // skipped entry does not move the position and leaves no gap: with only a street and a city
    // filled in, the postal table gives two adjacent rows.
    template <size_t N>
    void addAll(const UBLreader &r, const TextEntry (&entries)[N])
    {
        for (const TextEntry &entry : entries) {
            const QString &value = r.*entry.field;
            if (entry.show == Show::Always || !value.isEmpty())
                add(QString::fromUtf8(entry.label), value);
        }
    }

private:
    // Not owned; the list has to outlive the writer, which lives for one RegelsLB call.
    platform::ListBox *m_list;
    int m_position;
};

// These fields are numbers, so they do not fit a TextEntry, and their rows are added even at zero.
// They are the totals stored in the record, whereas OpenUBL adds up the totals on the labels from
// the VAT subtotals.
void amounts(RowWriter &rows, const UBLreader &r)
{
    const QString pattern = QStringLiteral("-###,##0.00");
    rows.add(QStringLiteral("Factuurbedrag exclusief BTW"), platform::formatNumber(r.INVexclusiefBTW, pattern));
    rows.add(QStringLiteral("Factuurbedrag inclusief BTW"), platform::formatNumber(r.INVinclusiefBTW, pattern));
    rows.add(QStringLiteral("Factuurbedrag bedrag te betalen"), platform::formatNumber(r.INVbedrag, pattern));
}

// Accounts and BICs are paired by index, and the BIC list may be the shorter one. With two
// accounts and one BIC, the first row reads "account / BIC" and the second the account alone.
// Without accounts no row is added.
void payeeAccounts(RowWriter &rows, const UBLreader &r)
{
    for (qsizetype k = 0; k < r.BETAALrekening.size(); ++k) {
        const QString label = QStringLiteral("Bankrekening ") + platform::formatNumber(double(k + 1), QStringLiteral("00"));
        QString value = r.BETAALrekening[k];
        if (k < r.BETAALrekeningBIC.size())
            value += QStringLiteral(" / ") + r.BETAALrekeningBIC[k];
        rows.add(label, value);
    }
}

} // namespace

void RegelsLB(int listNumber, int folderTag, int row)
{
    platform::ListBox *list = nullptr;
    switch (listNumber) {
    case 1: list = Hoofdscherm()->ListBleverancier(); break;
    case 2: list = Hoofdscherm()->ListAfnemer(); break;
    case 3: list = Hoofdscherm()->ListBfactuurgegevens(); break;
    default: return;
    }
    // LeesUBL is empty until the first load, so it is tested before it is dereferenced below. The
    // tag is limited to 1 to 4 here, which is why the inner switches have no default.
    if (folderTag < 1 || folderTag > 4 || !LeesUBL)
        return;
    const UBLreader &r = *LeesUBL;
    RowWriter rows(list, row);

    if (listNumber == 1) {
        switch (folderTag) {
        case 1: rows.addAll(r, kSupplierGeneral); break;
        case 2: rows.addAll(r, kSupplierPostal); break;
        case 3: rows.addAll(r, kSupplierLocation); break;
        case 4: rows.addAll(r, kSupplierContact); break;
        }
    } else if (listNumber == 2) {
        switch (folderTag) {
        case 1: rows.addAll(r, kCustomerGeneral); break;
        case 2: rows.addAll(r, kCustomerPostal); break;
        case 3: rows.addAll(r, kCustomerLocation); break;
        case 4: rows.addAll(r, kCustomerContact); break;
        }
    } else {
        // Only list 3 gets here, as other numbers have already returned.
        switch (folderTag) {
        case 1: rows.addAll(r, kInvoiceGeneral); break;
        case 2: amounts(rows, r); break;
        // Both calls share the writer, so the accounts follow directly below the terms: with both
        // terms present and row 3 as the start, the accounts begin at row 5, and with neither at
        // row 3.
        case 3:
            rows.addAll(r, kInvoicePaymentTerms);
            payeeAccounts(rows, r);
            break;
        case 4: rows.addAll(r, kInvoiceOther); break;
        }
    }
}

} // namespace Functies
