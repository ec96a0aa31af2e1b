/*
 * Turns one XML invoice file into the flat fields of a record. Read loads the document and hands
 * its root to an InvoiceWalker, whose methods descend element by element, match child names and
 * store leaf texts and numbers through a few small setters. A repeated element overwrites a single
 * field but adds an entry to a list. Invoice lines are set aside during the first walk and read
 * last, on several threads when there are enough of them. Walkers hold node handles and a
 * reference to the record, so document and record must outlive them.
 */
#include "model/ublreader.h"

#include "platform/base64.h"
#include "platform/messagehook.h"
#include "platform/number.h"
#include "platform/xmldocument.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

using platform::XmlNode;

namespace {

// Guarded leaves are read only when the element has a child node; unguarded
// ones are read regardless, and an empty element then gives "" or 0.0.
enum class Guard { Guarded, Unguarded };

// The element text: the value of the first child node when that is text or
// CDATA; "" for an element that is empty or starts with a comment or element.
const char *elementText(const XmlNode &element)
{
    return element.firstChild().value();
}

bool isEmptyElement(const XmlNode &element)
{
    return !element.firstChild();
}

// The text a leaf gives, or null for an empty element at a guarded leaf,
// which is skipped.
const char *leafText(const XmlNode &leaf, Guard guard)
{
    const XmlNode first = leaf.firstChild();
    // Null tells setText and the append helpers to leave the record alone, unlike "", which does
    // get stored. An element whose first child is another element passes this test and gives "".
    if (guard == Guard::Guarded && !first)
        return nullptr;
    return first.value();
}

// Needs a non-null pointer, since strlen reads through it at once; setText and appendText test for
// null before calling.
QString toText(const char *utf8)
{
    return QString::fromUtf8(utf8, qsizetype(std::strlen(utf8)));
}

// When a leaf repeats, the last one with text wins. An empty one keeps the earlier value if
// guarded, but replaces it with "" if unguarded.
void setText(QString &field, const XmlNode &leaf, Guard guard)
{
    if (const char *text = leafText(leaf, guard))
        field = toText(text);
}

// A skipped leaf leaves no placeholder: guarded leaves holding A, nothing and B give two entries,
// with B at index 1.
void appendText(QStringList &array, const XmlNode &leaf, Guard guard)
{
    if (const char *text = leafText(leaf, guard))
        array.append(toText(text));
}

// Takes no Guard: an empty element stores 0.0 and so replaces an amount set by an earlier element
// of the same name.
void setNumber(double &field, const XmlNode &leaf)
{
    field = platform::textToNumber(elementText(leaf));
}

void appendNumber(QList<double> &array, const XmlNode &leaf, Guard guard)
{
    if (const char *text = leafText(leaf, guard))
        array.append(platform::textToNumber(text));
}

// An element name and its length, measured once per child: most
// comparisons with a level's names are then settled by the length alone.
struct Name
{
    // Borrowed from the node, not copied; use it during the handler call it was made for.
    const char *text;
    size_t length;
};

// Visits every child node of element in document order, handing it with its
// name to handle; the yield point follows every child.
template <class Handler>
void walk(const XmlNode &element, Handler &&handle)
{
    // The next sibling is asked of child after the handler has run, so a handler must not remove
    // or move the node it is given. A return inside a handler ends the work on that one child, not
    // the loop.
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        const char *name = child.name();
        handle(child, Name{name, std::strlen(name)});
        // The workers of readLines run this loop too, so the yield is called from those threads as
        // well as from the caller's.
        platform::cooperativeYield();
    }
}

// N counts the literal's closing zero, hence N - 1: for "cbc:ID" N is 7 and six bytes are
// compared. The length test comes first and keeps memcmp inside the name. The prefix is part of
// the compared text, so the same element under another prefix does not match.
template <size_t N>
bool is(const Name &name, const char (&literal)[N])
{
    return name.length == N - 1 && std::memcmp(name.text, literal, N - 1) == 0;
}

// For attribute values, whose length is not measured beforehand. Both pointers must be non-null,
// and case counts.
bool is(const char *text, const char *literal)
{
    return std::strcmp(text, literal) == 0;
}

// Fills one record from one document; lives for one call of Read.
class InvoiceWalker
{
public:
    explicit InvoiceWalker(UBLreader &record) : r(record) {}

    // Children with other names are passed over, and the root's own name is not looked at. A
    // cac:TaxTotal found here holds the document's tax; the element of the same name inside a line
    // goes to lineTaxTotal and fills other fields.
    void walkDocument(const XmlNode &root)
    {
        walk(root, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:UBLVersionID")) setText(r.UBLversie, c, Guard::Unguarded);
            else if (is(n, "cbc:ID")) setText(r.INVnumber, c, Guard::Unguarded);
            else if (is(n, "cbc:Note")) setText(r.INVomschrijving, c, Guard::Guarded);
            else if (is(n, "cbc:IssueDate")) setText(r.INVdate, c, Guard::Unguarded);
            else if (is(n, "cbc:InvoiceTypeCode")) setText(r.INVtype, c, Guard::Unguarded);
            else if (is(n, "cbc:TaxPointDate")) setText(r.INVtaxDate, c, Guard::Unguarded);
            else if (is(n, "cbc:DocumentCurrencyCode")) setText(r.INVcurrency, c, Guard::Unguarded);
            else if (is(n, "cac:InvoicePeriod")) invoicePeriod(c);
            else if (is(n, "cac:AdditionalDocumentReference")) documentReference(c);
            else if (is(n, "cac:AccountingSupplierParty")) supplierParty(c);
            else if (is(n, "cac:AccountingCustomerParty")) customerParty(c);
            else if (is(n, "cac:Delivery")) delivery(c);
            else if (is(n, "cac:PaymentMeans")) paymentMeans(c);
            else if (is(n, "cac:PaymentTerms")) paymentTerms(c);
            else if (is(n, "cac:TaxTotal")) taxTotal(c);
            else if (is(n, "cac:LegalMonetaryTotal")) monetaryTotal(c);
            else if (is(n, "cac:InvoiceLine")) lines.push_back(c);
        });
        // Runs once the walk is over, so the lines and taxSubtotal, which both reset and use
        // percentFound, cannot disturb each other.
        readLines(lines);
    }

private:
    // --- Document header, period, attachment, delivery, payment terms ---

    void invoicePeriod(const XmlNode &period)
    {
        walk(period, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:StartDate")) setText(r.INVperiodeStart, c, Guard::Guarded);
            else if (is(n, "cbc:EndDate")) setText(r.INVperiodeEinde, c, Guard::Guarded);
        });
    }

    void documentReference(const XmlNode &reference)
    {
        // PDFname and PDFdata are set separately: with several references, each keeps the last
        // value found for it.
        walk(reference, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:ID")) {
                setText(r.PDFname, c, Guard::Unguarded);
            } else if (is(n, "cac:Attachment")) {
                walk(c, [this](const XmlNode &a, const Name &an) {
                    if (is(an, "cbc:EmbeddedDocumentBinaryObject")) {
                        const char *text = elementText(a);
                        // The decoder passes over characters outside its alphabet, so line breaks
                        // within the text do no harm. An empty object has length 0 and gives an
                        // empty array, which replaces earlier data.
                        r.PDFdata = platform::decodeBase64(text, std::strlen(text));
                    }
                });
            }
        });
    }

    void delivery(const XmlNode &element)
    {
        walk(element, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:ActualDeliveryDate")) setText(r.INVleverdatum, c, Guard::Guarded);
        });
    }

    void paymentTerms(const XmlNode &terms)
    {
        walk(terms, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:Note")) setText(r.BETAALvoorwaarden, c, Guard::Guarded);
        });
    }

    // --- Invoice lines ---

    // The lines write only the line arrays, and each line starts with the
    // percent flag cleared, so they are read after the rest of the document
    // and, for a long invoice, in consecutive runs on up to eight threads whose
    // arrays are then joined in document order: the same entries as one pass.
    void readLines(const std::vector<XmlNode> &all)
    {
        constexpr size_t kLinesPerRun = 1000;
        // One run per full thousand lines, at least one, and no more than eight or the number of
        // hardware threads. So 1999 lines give one run, and 20000 lines on four hardware threads
        // give four. The inner max turns a hardware_concurrency of 0, meaning unknown, into 1.
        const size_t runs = std::min<size_t>(
            std::max<size_t>(1, all.size() / kLinesPerRun),
            std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
        if (runs == 1) {
            for (const XmlNode &line : all)
                invoiceLine(line);
            return;
        }
        // Both vectors get their full size before the first thread starts and are not resized, so
        // the workers' references into them stay valid. Run 0 writes straight into r and has no
        // slot, hence the index run - 1.
        std::vector<UBLreader> parts(runs - 1);
        std::vector<std::exception_ptr> failures(runs - 1);
        std::vector<std::thread> workers;
        const auto range = [&](size_t run) {
            // One run's end is the same expression as the next run's start, so no line is skipped
            // or read twice. For 3500 lines in 3 runs the bounds are 0, 1166, 2333 and 3500, each
            // end exclusive.
            return std::pair<size_t, size_t>(all.size() * run / runs, all.size() * (run + 1) / runs);
        };
        for (size_t run = 1; run < runs; ++run) {
            // run is captured by value because the loop changes it while the worker is starting.
            workers.emplace_back([&, run] {
                try {
                    // A walker per worker means a percentFound and a set of lists per worker, so
                    // the runs need no lock.
                    InvoiceWalker walker(parts[run - 1]);
                    const auto [from, to] = range(run);
                    for (size_t i = from; i < to; ++i)
                        walker.invoiceLine(all[i]);
                } catch (...) {
                    // An exception leaving a thread's function would end the process, so it is
                    // kept here and rethrown on the calling thread.
                    failures[run - 1] = std::current_exception();
                }
            });
        }
        std::exception_ptr failure;
        // The calling thread reads the first run itself. Its exception has to wait as well:
        // unwinding past threads not yet joined would call std::terminate.
        try {
            const auto [from, to] = range(0);
            for (size_t i = from; i < to; ++i)
                invoiceLine(all[i]);
        } catch (...) {
            failure = std::current_exception();
        }
        // From here on no worker touches parts or failures, so both can be read freely.
        for (std::thread &worker : workers)
            worker.join();
        if (failure)
            std::rethrow_exception(failure);
        // Ascending order restores document order. If run 2 failed, run 1 has already been
        // appended when the exception is rethrown, so the record then holds part of the lines.
        for (size_t run = 1; run < runs; ++run) {
            if (failures[run - 1])
                std::rethrow_exception(failures[run - 1]);
            UBLreader &part = parts[run - 1];
            // Every list that invoiceLine fills needs its append here; without one, long invoices
            // would lose that list's entries from all runs but the first.
            r.REGELnr.append(std::move(part.REGELnr));
            r.REGELhoeveelheid.append(std::move(part.REGELhoeveelheid));
            r.REGELbedrag.append(std::move(part.REGELbedrag));
            r.REGELbtwbedrag.append(std::move(part.REGELbtwbedrag));
            r.REGELbtwpercentage.append(std::move(part.REGELbtwpercentage));
            r.REGELbtwnaam.append(std::move(part.REGELbtwnaam));
            r.REGELitemomschrijving.append(std::move(part.REGELitemomschrijving));
            r.REGELitemNaam.append(std::move(part.REGELitemNaam));
            r.REGELitemInfo.append(std::move(part.REGELitemInfo));
            r.REGELitemLEVNR.append(std::move(part.REGELitemLEVNR));
            r.REGELitemPrijs.append(std::move(part.REGELitemPrijs));
            r.REGELitemHoeveelheid.append(std::move(part.REGELitemHoeveelheid));
        }
    }

    // The order of the children decides which percent is kept. With cac:TaxTotal before cac:Item,
    // a subtotal percent of 21 is appended and sets the flag, and the item's own 21 is then passed
    // over: one entry.
    void invoiceLine(const XmlNode &line)
    {
        // Without this reset, a percent found in the previous line would block the category or
        // item percent of this one.
        percentFound = false;
        walk(line, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:ID")) appendText(r.REGELnr, c, Guard::Unguarded);
            else if (is(n, "cbc:InvoicedQuantity")) appendNumber(r.REGELhoeveelheid, c, Guard::Unguarded);
            else if (is(n, "cbc:LineExtensionAmount")) appendNumber(r.REGELbedrag, c, Guard::Unguarded);
            else if (is(n, "cac:TaxTotal")) lineTaxTotal(c);
            else if (is(n, "cac:Item")) lineItem(c);
            else if (is(n, "cac:Price")) linePrice(c);
        });
    }

    // Takes the amount directly under the tax total; amounts inside its subtotals are not read.
    void lineTaxTotal(const XmlNode &total)
    {
        walk(total, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:TaxAmount")) {
                appendNumber(r.REGELbtwbedrag, c, Guard::Unguarded);
            } else if (is(n, "cac:TaxSubtotal")) {
                walk(c, [this](const XmlNode &s, const Name &sn) {
                    if (is(sn, "cbc:Percent")) {
                        // The subtotal's own percent never looks at the flag
                        // and sets it even when the element is empty.
                        appendNumber(r.REGELbtwpercentage, s, Guard::Guarded);
                        // Keeps the category and item percents that follow from adding another
                        // entry. A further subtotal with its own percent still adds one.
                        percentFound = true;
                    } else if (is(sn, "cac:TaxCategory")) {
                        walk(s, [this](const XmlNode &t, const Name &tn) {
                            if (is(tn, "cbc:Name")) appendText(r.REGELbtwnaam, t, Guard::Guarded);
                            else if (is(tn, "cbc:Percent")) linePercentIfNone(t);
                        });
                    }
                });
            }
        });
    }

    void lineItem(const XmlNode &item)
    {
        walk(item, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:Description")) {
                appendText(r.REGELitemomschrijving, c, Guard::Guarded);
            } else if (is(n, "cbc:Name")) {
                appendText(r.REGELitemNaam, c, Guard::Unguarded); // empty name: empty entry
            } else if (is(n, "cac:ClassifiedTaxCategory")) {
                // Counts when neither a subtotal nor its tax category has given the line a percent
                // before the item is reached.
                walk(c, [this](const XmlNode &t, const Name &tn) {
                    if (is(tn, "cbc:Percent")) linePercentIfNone(t);
                });
            } else if (is(n, "cbc:AdditionalInformation")) {
                appendText(r.REGELitemInfo, c, Guard::Guarded);
            } else if (is(n, "cac:SellersItemIdentification")) {
                walk(c, [this](const XmlNode &s, const Name &sn) {
                    if (is(sn, "cbc:ID")) appendText(r.REGELitemLEVNR, s, Guard::Guarded);
                });
            }
        });
    }

    // A tax category's or item's percent counts only while the line has no
    // percent yet.
    void linePercentIfNone(const XmlNode &percent)
    {
        // An empty percent returns without setting the flag, so a later one can still count: empty
        // in the tax category and 9 in the item gives 9.
        if (isEmptyElement(percent) || percentFound)
            return;
        // The guard makes no difference here, as the element is known to have a child.
        appendNumber(r.REGELbtwpercentage, percent, Guard::Unguarded);
        percentFound = true;
    }

    void linePrice(const XmlNode &price)
    {
        // The two lists grow independently: a price without a base quantity adds nothing to
        // REGELitemHoeveelheid, not a default of 1.
        walk(price, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:PriceAmount")) appendNumber(r.REGELitemPrijs, c, Guard::Unguarded);
            else if (is(n, "cbc:BaseQuantity")) appendNumber(r.REGELitemHoeveelheid, c, Guard::Unguarded);
        });
    }

    // --- Tax totals and monetary totals ---

    void taxTotal(const XmlNode &total)
    {
        // With more than one tax total, BTWtotaal keeps the last amount, while the subtotals of
        // all of them end up in the same lists.
        walk(total, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:TaxAmount")) setNumber(r.BTWtotaal, c);
            else if (is(n, "cac:TaxSubtotal")) taxSubtotal(c);
        });
    }

    // Unlike in a line, an empty own percent lets the tax category step in: empty followed by a
    // category percent of 9 gives 9.
    void taxSubtotal(const XmlNode &subtotal)
    {
        percentFound = false;
        walk(subtotal, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:TaxableAmount")) {
                appendNumber(r.BTWSUBgrondslag, c, Guard::Guarded);
            } else if (is(n, "cbc:TaxAmount")) {
                appendNumber(r.BTWSUBbedrag, c, Guard::Guarded);
            } else if (is(n, "cbc:Percent")) {
                if (!isEmptyElement(c)) { // an empty own percent leaves the flag
                    // Stored without a look at the flag, so a category percent that came earlier
                    // in the same subtotal stays in the list too.
                    appendNumber(r.BTWSUBpercentage, c, Guard::Unguarded);
                    percentFound = true;
                }
            } else if (is(n, "cac:TaxCategory")) {
                walk(c, [this](const XmlNode &t, const Name &tn) {
                    if (is(tn, "cbc:Name")) {
                        appendText(r.BTWSUBnaam, t, Guard::Guarded);
                    } else if (is(tn, "cbc:Percent") && !isEmptyElement(t) && !percentFound) {
                        appendNumber(r.BTWSUBpercentage, t, Guard::Unguarded);
                        percentFound = true;
                    }
                });
            }
        });
    }

    void monetaryTotal(const XmlNode &total)
    {
        // An empty amount stores 0.0, which is also the starting value, so afterwards it cannot be
        // told from an absent one.
        walk(total, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:TaxExclusiveAmount")) setNumber(r.INVexclusiefBTW, c);
            else if (is(n, "cbc:TaxInclusiveAmount")) setNumber(r.INVinclusiefBTW, c);
            else if (is(n, "cbc:PayableAmount")) setNumber(r.INVbedrag, c);
        });
    }

    // --- Parties ---

    // The fields one party writes; the supplier and the customer differ in
    // which leaves they read, so a null pointer means "not read here".
    struct PartyFields
    {
        // Of these pointers, website, legalKvk and familyName may be null and are tested in party;
        // the others are dereferenced untested and must be set.
        QString *website, *name, *vat, *kvk, *legalKvk, *contactName, *phone, *fax, *email, *familyName;
        QString *flStreet, *flNumber, *flZip, *flCity, *flCountryCode, *flCountryName;
        QString *paStreet, *paNumber, *paZip, *paCity, *paPostbox, *paCountryCode, *paCountryName;
    };

    PartyFields supplierFields()
    {
        // The values are matched to PartyFields by position, and all are QString pointers, so the
        // compiler cannot notice a swap. kvk and legalKvk both point to LEVkvkNR, so whichever
        // source comes later in the document is kept.
        return {&r.LEVwebsite, &r.LEVname, &r.LEVvatNR, &r.LEVkvkNR, &r.LEVkvkNR, &r.LEVcontactpersoon,
                &r.LEVphone, &r.LEVfax, &r.LEVemail, &r.LEVcontactPachternaam,
                &r.LEVVLstreet, &r.LEVVLnumber, &r.LEVVLzipcode, &r.LEVVLcity, &r.LEVVLcountrycode,
                &r.LEVVLcountryname,
                &r.LEVPAstreet, &r.LEVPAnumber, &r.LEVPAzipcode, &r.LEVPAcity, &r.LEVPApostbox,
                &r.LEVPAcountrycode, &r.LEVPAcountryname};
    }

    PartyFields customerFields()
    {
        // The nulls stand for website, legalKvk and familyName, so those elements are passed over
        // in a customer's party.
        return {nullptr, &r.DEBname, &r.DEBvatNR, &r.DEBkvkNR, nullptr, &r.DEBcontactperson,
                &r.DEBphone, &r.DEBfax, &r.DEBemail, nullptr,
                &r.DEBFLstreet, &r.DEBFLnumber, &r.DEBFLzipcode, &r.DEBFLcity, &r.DEBFLcountrycode,
                &r.DEBFLcountryname,
                &r.DEBPAstreet, &r.DEBPAnumber, &r.DEBPAzipcode, &r.DEBPAcity, &r.DEBPApostbox,
                &r.DEBPAcountrycode, &r.DEBPAcountryname};
    }

    void supplierParty(const XmlNode &element)
    {
        // The handlers refer to this local by reference, which holds because walk returns only
        // after the last child is handled.
        const PartyFields f = supplierFields();
        walk(element, [&](const XmlNode &c, const Name &n) {
            if (is(n, "cac:Party")) party(c, f);
        });
    }

    void customerParty(const XmlNode &element)
    {
        const PartyFields f = customerFields();
        walk(element, [&](const XmlNode &c, const Name &n) {
            // The account id sits beside cac:Party, not inside it, which is why it is read here
            // and not in party.
            if (is(n, "cbc:SupplierAssignedAccountID")) setText(r.DEBnummer, c, Guard::Guarded);
            else if (is(n, "cac:Party")) party(c, f);
        });
    }

    void party(const XmlNode &partyElement, const PartyFields &f)
    {
        walk(partyElement, [&](const XmlNode &c, const Name &n) {
            // The null test comes before the name test, so the field is never dereferenced for a
            // customer and the element matches no later branch either.
            if (f.website && is(n, "cbc:WebsiteURI")) {
                setText(*f.website, c, Guard::Guarded);
            } else if (is(n, "cac:PartyName")) {
                leaves(c, "cbc:Name", f.name);
            } else if (is(n, "cac:PartyIdentification")) {
                walk(c, [&](const XmlNode &id, const Name &idn) {
                    if (is(idn, "cbc:ID")) partyIdentifier(id, f);
                });
            } else if (is(n, "cac:Contact")) {
                walk(c, [&](const XmlNode &k, const Name &kn) {
                    if (is(kn, "cbc:Name")) setText(*f.contactName, k, Guard::Guarded);
                    else if (is(kn, "cbc:Telephone")) setText(*f.phone, k, Guard::Guarded);
                    else if (is(kn, "cbc:Telefax")) setText(*f.fax, k, Guard::Guarded);
                    else if (is(kn, "cbc:ElectronicMail")) setText(*f.email, k, Guard::Guarded);
                });
            } else if (is(n, "cac:PhysicalLocation")) {
                physicalLocation(c, f);
            } else if (is(n, "cac:PostalAddress")) {
                postalAddress(c, f);
            } else if (f.legalKvk && is(n, "cac:PartyLegalEntity")) {
                leaves(c, "cbc:CompanyID", f.legalKvk);
            } else if (f.familyName && is(n, "cac:Person")) {
                leaves(c, "cbc:FamilyName", f.familyName);
            } else if (is(n, "cac:PartyTaxScheme")) {
                // Shares its field with an identifier whose agency is "BTW"; the later of the two
                // in the document wins.
                leaves(c, "cbc:CompanyID", f.vat);
            }
        });
    }

    // Sets field from every guarded leaf of this one name below element.
    template <size_t N>
    void leaves(const XmlNode &element, const char (&leafName)[N], QString *field)
    {
        // leafName keeps its array type, so is() still knows the length at compile time.
        walk(element, [&](const XmlNode &c, const Name &n) {
            if (is(n, leafName)) setText(*field, c, Guard::Guarded);
        });
    }

    // The scheme agency picks the field; the element text is the value.
    void partyIdentifier(const XmlNode &id, const PartyFields &f)
    {
        // An identifier that names no agency is ignored, since nothing would tell which field it
        // belongs to.
        if (!id.hasAttribute("schemeAgencyName"))
            return;
        const char *agency = id.attribute("schemeAgencyName");
        // Unguarded, so an empty identifier replaces an earlier number with "".
        if (is(agency, "BTW"))
            setText(*f.vat, id, Guard::Unguarded);
        if (is(agency, "KVK"))
            setText(*f.kvk, id, Guard::Unguarded);
    }

    void physicalLocation(const XmlNode &location, const PartyFields &f)
    {
        // The leaves sit one level deeper than in postalAddress, inside cac:Address, and go to the
        // fl fields, which have no postbox.
        walk(location, [&](const XmlNode &c, const Name &n) {
            if (!is(n, "cac:Address"))
                return;
            walk(c, [&](const XmlNode &a, const Name &an) {
                if (is(an, "cbc:StreetName")) setText(*f.flStreet, a, Guard::Guarded);
                else if (is(an, "cbc:PostalZone")) setText(*f.flZip, a, Guard::Guarded);
                else if (is(an, "cbc:CityName")) setText(*f.flCity, a, Guard::Guarded);
                else if (is(an, "cbc:BuildingNumber")) setText(*f.flNumber, a, Guard::Guarded);
                else if (is(an, "cac:Country")) country(a, f.flCountryCode, f.flCountryName);
            });
        });
    }

    void postalAddress(const XmlNode &address, const PartyFields &f)
    {
        walk(address, [&](const XmlNode &a, const Name &an) {
            if (is(an, "cbc:StreetName")) setText(*f.paStreet, a, Guard::Guarded);
            else if (is(an, "cbc:BuildingNumber")) setText(*f.paNumber, a, Guard::Guarded);
            else if (is(an, "cbc:CityName")) setText(*f.paCity, a, Guard::Guarded);
            else if (is(an, "cbc:PostalZone")) setText(*f.paZip, a, Guard::Guarded);
            else if (is(an, "cbc:Postbox")) setText(*f.paPostbox, a, Guard::Guarded);
            else if (is(an, "cac:Country")) country(a, f.paCountryCode, f.paCountryName);
        });
    }

    // Gets its targets as pointers, so both kinds of address share it. Code and name are set
    // independently, and an empty one leaves its field as it was.
    void country(const XmlNode &element, QString *code, QString *name)
    {
        walk(element, [&](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:IdentificationCode")) setText(*code, c, Guard::Guarded);
            else if (is(n, "cbc:Name")) setText(*name, c, Guard::Guarded);
        });
    }

    // --- Payment means ---

    void paymentMeans(const XmlNode &means)
    {
        // With several payment means, the single texts keep the last non-empty value, while the
        // payee accounts of all of them pile up in the lists.
        walk(means, [this](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:PaymentMeansCode")) setText(r.BETAALwijze, c, Guard::Guarded);
            else if (is(n, "cbc:PaymentDueDate")) setText(r.BETAALdatum, c, Guard::Guarded);
            else if (is(n, "cbc:InstructionNote")) setText(r.BETAALinstructie, c, Guard::Guarded);
            else if (is(n, "cac:PayerFinancialAccount")) financialAccount(c, false);
            else if (is(n, "cac:PayeeFinancialAccount")) financialAccount(c, true);
        });
    }

    // The payer's account id goes to DEBIBAN and its bank id nowhere; a
    // payee's account id and bank id are appended to the payee arrays.
    void financialAccount(const XmlNode &account, bool payee)
    {
        walk(account, [&](const XmlNode &c, const Name &n) {
            if (is(n, "cbc:ID")) {
                if (payee)
                    appendText(r.BETAALrekening, c, Guard::Guarded);
                else
                    setText(r.DEBIBAN, c, Guard::Guarded);
            } else if (is(n, "cac:FinancialInstitutionBranch")) {
                // The bank id is read from the institution inside the branch; an id directly under
                // the branch is ignored.
                walk(c, [&](const XmlNode &b, const Name &bn) {
                    if (!is(bn, "cac:FinancialInstitution"))
                        return;
                    walk(b, [&](const XmlNode &i, const Name &in) {
                        // A payee account without a bank id adds no entry here, so this list can
                        // be shorter than BETAALrekening.
                        if (payee && is(in, "cbc:ID"))
                            appendText(r.BETAALrekeningBIC, i, Guard::Guarded);
                    });
                });
            }
        });
    }

    UBLreader &r;
    // Handles into the loaded document, filled by walkDocument. It stays empty in the workers'
    // walkers, which are handed their lines one at a time.
    std::vector<XmlNode> lines; // the document's invoice lines, read last
    // Reset at the start of each line and subtotal; it spans the nested walks below them, which is
    // why it is a member and not a local.
    bool percentFound = false; // a percent was taken for the current line or subtotal
};

} // namespace

void UBLreader::Read()
{
    platform::XmlDocument document;
    // Tested before loading, so a missing file ends quietly while a file that fails to load shows
    // a message.
    if (!QFileInfo::exists(UBLfile))
        return;
    platform::XmlError error;
    if (!document.loadFile(UBLfile, &error)) {
        platform::showMessage(QStringLiteral("XML error: ") + error.message());
        return;
    }
    // The walker is a temporary that ends with this statement, while document still exists.
    // Nothing is cleared first, so a second Read on the same record would append to its lists. An
    // exception from the walk passes on to the caller and can leave the record partly filled.
    InvoiceWalker(*this).walkDocument(document.documentElement());
}
