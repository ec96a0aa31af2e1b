/*
 * Builds synthetic invoices as XML text in which every amount follows from the line number, so the
 * same shape gives the same bytes on each run. lineCents is the one source of quantities, prices
 * and tax rates: generateInvoice runs through it once for the totals and again to write the lines,
 * and lineValues turns the same figures into the values a reader should find. Writer appends the
 * elements straight to the result's xml and keeps the nesting depth, while attachmentBytes
 * supplies the embedded document. Writing to disk is a separate step, writeInvoice, which takes
 * the finished result.
 */
#include "bench/invoicegenerator.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace invoicegen {

namespace {

// The SplitMix64 generator: the caller's state advances with each call, so a run of calls from one
// seed repeats exactly. The arithmetic relies on unsigned wrap-around.
std::uint64_t splitmix64(std::uint64_t &state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// "1234.5" for 123450 cents; always two decimals, as invoices write amounts.
QByteArray cents(qint64 value)
{
    // The sign is taken off first because division drops it for amounts under one euro: -5 / 100
    // is 0, yet -5 must come out as "-0.05". 123450 splits into 1234 and 50 and gives "1234.50".
    const bool negative = value < 0;
    const qint64 v = negative ? -value : value;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", negative ? "-" : "", (long long)(v / 100), (long long)(v % 100));
    return buf;
}

// Works through the text once, byte by byte, so the ampersand of an entity just written is not
// escaped again. Bytes of multi-byte UTF-8 characters match no case and pass through unchanged.
QByteArray escaped(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Appends elements one a line, indented two blanks a level.
class Writer
{
public:
    // Keeps a reference to the buffer, not a copy, so the buffer must outlive the writer. Code
    // holding the same buffer may append in between, as generateInvoice does for the attachment.
    Writer(QByteArray &out, bool crlf) : m_out(out), m_eol(crlf ? "\r\n" : "\n") {}

    // Adds the text as it is: no indent, no escaping, no line end.
    void raw(const QByteArray &text) { m_out += text; }
    void eol() { m_out += m_eol; }
    const char *lineEnd() const { return m_eol; }

    // Attributes go in unescaped and directly behind the name, so they must begin with a blank and
    // be valid XML already. Each call needs a close() with the same name; nothing checks that the
    // two match.
    void open(const char *name, const QByteArray &attributes = {})
    {
        indent();
        m_out += '<';
        m_out += name;
        m_out += attributes;
        m_out += '>';
        eol();
        ++m_depth;
    }
    void close(const char *name)
    {
        // The depth drops before the indent is written, so that the end tag lines up with its
        // start tag.
        --m_depth;
        indent();
        m_out += "</";
        m_out += name;
        m_out += '>';
        eol();
    }
    void leaf(const char *name, const QByteArray &value, const QByteArray &attributes = {})
    {
        indent();
        m_out += '<';
        m_out += name;
        m_out += attributes;
        m_out += '>';
        // Only the value is escaped. It stays on one line with its tags, since a line break or
        // indent here would become part of the value.
        m_out += escaped(value);
        m_out += "</";
        m_out += name;
        m_out += '>';
        eol();
    }
    void indent()
    {
        for (int i = 0; i < m_depth; ++i)
            m_out += "  ";
    }

private:
    QByteArray &m_out;
    const char *m_eol;
    int m_depth = 0;
};

// The leading blank separates the attribute from the element name, which Writer puts right before
// it.
const QByteArray kEur = " currencyID=\"EUR\"";

// The two parties below are filled in by position and all fields have the same type, so a changed
// field order compiles without complaint and mixes up the values. Both initialisers must change
// along with it.
struct Party
{
    const char *name;
    const char *kvk;
    const char *vat;
    const char *street;
    const char *number;
    const char *city;
    const char *zip;
    const char *postbox;
    const char *contact;
    const char *phone;
    const char *email;
    const char *firstName;
    const char *familyName;
};

// The ampersand in the name makes each invoice depend on the escaping.
const Party kSupplier = {"Kestrel Supplies & Zonen B.V.", "12345678", "NL001234567B01", "Havenstraat", "12",
                         "Rotterdam", "3011 AB", "Postbus 4417", "Anna de Vries", "+31 10 123 4567",
                         "facturen@kestrel.example", "Anna", "de Vries"};
// The accented letter is spelled as its two UTF-8 bytes, matching the encoding the XML declares.
// The blank after it also ends the hex escape, which would otherwise take in any hex digits that
// follow.
const Party kCustomer = {"Caf\xC3\xA9 De Gouden Leeuw", "87654321", "NL009876543B02", "Marktplein", "3a",
                         "Utrecht", "3511 LX", "Postbus 90", "Jan Jansen", "+31 30 765 4321",
                         "inkoop@leeuw.example", "Jan", "Jansen"};

// The caller names the enclosing element, as the same fields serve postal, physical and delivery
// addresses.
void address(Writer &w, const char *element, const Party &p)
{
    w.open(element);
    w.leaf("cbc:StreetName", p.street);
    w.leaf("cbc:BuildingNumber", p.number);
    w.leaf("cbc:CityName", p.city);
    w.leaf("cbc:PostalZone", p.zip);
    w.leaf("cbc:Postbox", p.postbox);
    w.open("cac:Country");
    w.leaf("cbc:IdentificationCode", "NL");
    w.leaf("cbc:Name", "Nederland");
    w.close("cac:Country");
    w.close(element);
}

void party(Writer &w, const Party &p, bool supplier)
{
    w.open("cac:Party");
    if (supplier)
        w.leaf("cbc:WebsiteURI", "https://www.kestrel.example");
    w.leaf("cbc:EndpointID", p.kvk, " schemeID=\"0106\"");
    w.open("cac:PartyIdentification");
    w.leaf("cbc:ID", p.kvk, " schemeAgencyID=\"NL\" schemeAgencyName=\"KVK\"");
    w.close("cac:PartyIdentification");
    w.open("cac:PartyIdentification");
    w.leaf("cbc:ID", p.vat, " schemeAgencyName=\"BTW\"");
    w.close("cac:PartyIdentification");
    w.open("cac:PartyName");
    w.leaf("cbc:Name", p.name);
    w.close("cac:PartyName");
    address(w, "cac:PostalAddress", p);
    w.open("cac:PhysicalLocation");
    address(w, "cac:Address", p);
    w.close("cac:PhysicalLocation");
    w.open("cac:PartyTaxScheme");
    w.leaf("cbc:CompanyID", p.vat);
    w.open("cac:TaxScheme");
    w.leaf("cbc:ID", "VAT");
    w.close("cac:TaxScheme");
    w.close("cac:PartyTaxScheme");
    w.open("cac:PartyLegalEntity");
    w.leaf("cbc:RegistrationName", p.name);
    w.leaf("cbc:CompanyID", p.kvk, " schemeID=\"0106\"");
    w.close("cac:PartyLegalEntity");
    w.open("cac:Contact");
    w.leaf("cbc:Name", p.contact);
    w.leaf("cbc:Telephone", p.phone);
    w.leaf("cbc:Telefax", p.phone);
    w.leaf("cbc:ElectronicMail", p.email);
    w.close("cac:Contact");
    w.open("cac:Person");
    w.leaf("cbc:FirstName", p.firstName);
    w.leaf("cbc:FamilyName", p.familyName);
    w.close("cac:Person");
    w.close("cac:Party");
}

// Any rate but 21 is treated as the low one. The name is written only inside the totals'
// cac:TaxCategory, so the categories on invoice lines go without it.
void taxCategory(Writer &w, const char *element, int percent)
{
    w.open(element);
    w.leaf("cbc:ID", percent == 21 ? "S" : "AA");
    if (std::strcmp(element, "cac:TaxCategory") == 0)
        w.leaf("cbc:Name", percent == 21 ? "BTW hoog" : "BTW laag");
    w.leaf("cbc:Percent", QByteArray::number(percent));
    w.open("cac:TaxScheme");
    w.leaf("cbc:ID", "VAT");
    w.close("cac:TaxScheme");
    w.close(element);
}

struct LineCents
{
    int quantity;
    qint64 price;
    int percent;
};

LineCents lineCents(int number)
{
    return {1 + (number * 7) % 12, 95 + (qint64(number) * 389) % 24900, number % 4 == 0 ? 9 : 21};
}

} // namespace

LineValues lineValues(int number)
{
    const LineCents c = lineCents(number);
    char sellers[32];
    std::snprintf(sellers, sizeof sellers, "ART-%06d", number);
    return {QString::number(number),
            double(c.quantity),
            double(c.quantity * c.price) / 100.0,
            double(c.price) / 100.0,
            double(c.percent),
            QStringLiteral("Fixing set K-%1").arg(number % 500),
            QStringLiteral("Stainless steel fixing set, pack of %1, item %2").arg(c.quantity * 5).arg(number),
            QString::fromLatin1(sellers)};
}

QByteArray attachmentBytes(const InvoiceShape &shape)
{
    static const char header[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Left uninitialised because the loop below sets every byte.
    QByteArray bytes(shape.attachmentSize, Qt::Uninitialized);
    std::uint64_t state = shape.seed;
    for (qsizetype i = 0; i < bytes.size(); i += 8) {
        // Without random bytes, each block of eight holds 0 to 7 with the block number modulo 32
        // added to the first, so the pattern repeats every 256 bytes and compresses well.
        const std::uint64_t v = shape.randomAttachment ? splitmix64(state) : 0x0706050403020100ull + i / 8 % 32;
        // Takes the lowest byte first by shifting, so the result does not depend on the machine's
        // byte order. The second bound cuts off the last block when the size is no multiple of
        // eight.
        for (qsizetype k = 0; k < 8 && i + k < bytes.size(); ++k)
            bytes[i + k] = char(v >> (8 * k));
    }
    // The PDF header replaces the first 15 bytes afterwards, leaving the size as asked; a smaller
    // attachment gets only the part that fits.
    for (qsizetype i = 0; i < bytes.size() && i < qsizetype(sizeof header - 1); ++i)
        bytes[i] = header[i];
    return bytes;
}

GeneratedInvoice generateInvoice(const InvoiceShape &shape)
{
    GeneratedInvoice invoice;
    invoice.attachment = attachmentBytes(shape);
    invoice.invoiceNumber = QStringLiteral("F2024-%1").arg(shape.lines, 6, 10, QLatin1Char('0'));
    invoice.attachmentId = invoice.invoiceNumber + QStringLiteral(".pdf");
    const QByteArray number = invoice.invoiceNumber.toUtf8();
    const QByteArray pdfName = invoice.attachmentId.toUtf8();

    // Totals first: they precede the lines in the document.
    qint64 base[2] = {0, 0}; // 21 %, 9 %
    // The sums stay in whole cents, apart for each rate, so they are exact however many lines
    // there are.
    for (int k = 1; k <= shape.lines; ++k) {
        const LineCents c = lineCents(k);
        base[c.percent == 21 ? 0 : 1] += c.quantity * c.price;
    }
    // Tax is rounded once per rate, on its sum, with the 50 rounding halves up. Four lines give
    // bases of 19111 and 8255 cents, so taxes of 4013 and 743, and 27366 + 4756 = 32122 cents to
    // pay, or 321.22.
    const qint64 tax[2] = {(base[0] * 21 + 50) / 100, (base[1] * 9 + 50) / 100};
    const qint64 exclusive = base[0] + base[1];
    const qint64 inclusive = exclusive + tax[0] + tax[1];
    invoice.taxTotal = double(tax[0] + tax[1]) / 100.0;
    invoice.payable = double(inclusive) / 100.0;

    QByteArray &out = invoice.xml;
    const QByteArray base64 = invoice.attachment.toBase64();
    // An estimate that spares repeated reallocation: a fixed part, 1400 bytes a line, and the
    // base64 text with up to two bytes per line break. The buffer still grows if it falls short.
    out.reserve(4096 + qsizetype(shape.lines) * 1400 + base64.size() + base64.size() / 76 * 2);
    Writer w(out, shape.crlf);
    w.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    w.eol();
    // The line breaks between the namespace attributes come from the writer, so that this tag too
    // follows the chosen line ending.
    w.open("Invoice",
           QByteArray(" xmlns=\"urn:kestrila:ubl:Invoice-2\"")
               + w.lineEnd()
               + "         xmlns:cac=\"urn:kestrila:ubl:CommonAggregateComponents-2\""
               + w.lineEnd()
               + "         xmlns:cbc=\"urn:kestrila:ubl:CommonBasicComponents-2\"");
    w.leaf("cbc:UBLVersionID", "2.1");
    w.leaf("cbc:CustomizationID", "urn:cen.eu:en16931:2017#compliant#urn:fdc:nen.nl:nlcius:v1.0");
    w.leaf("cbc:ProfileID", "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0");
    w.leaf("cbc:ID", number);
    w.leaf("cbc:IssueDate", "2024-03-15");
    w.leaf("cbc:DueDate", "2024-04-14");
    w.leaf("cbc:InvoiceTypeCode", "380", " listID=\"UNCL1001\"");
    w.leaf("cbc:Note", "Synthetic invoice with " + QByteArray::number(shape.lines) + " lines");
    w.leaf("cbc:TaxPointDate", "2024-03-15");
    w.leaf("cbc:DocumentCurrencyCode", "EUR");
    w.leaf("cbc:BuyerReference", "PO-4711");
    w.open("cac:InvoicePeriod");
    w.leaf("cbc:StartDate", "2024-02-01");
    w.leaf("cbc:EndDate", "2024-02-29");
    w.close("cac:InvoicePeriod");
    w.open("cac:OrderReference");
    w.leaf("cbc:ID", "PO-4711");
    w.close("cac:OrderReference");

    w.open("cac:AdditionalDocumentReference");
    w.leaf("cbc:ID", pdfName);
    w.leaf("cbc:DocumentDescription", "Invoice as PDF");
    w.open("cac:Attachment");
    w.indent();
    // Written by hand rather than with leaf(), because the content spans several lines. Neither
    // the file name, built from digits and fixed text, nor base64 has characters that need
    // escaping.
    out += "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"" + pdfName + "\">";
    // Breaks come only between pieces of 76 characters, without indent, so the text touches both
    // tags. An attachment of 2048 bytes makes 2732 characters, hence 36 rows and 35 breaks; an
    // empty one leaves the element empty.
    for (qsizetype i = 0; i < base64.size(); i += 76) {
        if (i > 0)
            w.eol();
        out.append(base64.constData() + i, qMin<qsizetype>(76, base64.size() - i));
    }
    out += "</cbc:EmbeddedDocumentBinaryObject>";
    w.eol();
    w.close("cac:Attachment");
    w.close("cac:AdditionalDocumentReference");

    w.open("cac:AccountingSupplierParty");
    party(w, kSupplier, true);
    w.close("cac:AccountingSupplierParty");
    w.open("cac:AccountingCustomerParty");
    w.leaf("cbc:SupplierAssignedAccountID", "DEB-0042");
    party(w, kCustomer, false);
    w.close("cac:AccountingCustomerParty");

    w.open("cac:Delivery");
    w.leaf("cbc:ActualDeliveryDate", "2024-03-10");
    w.open("cac:DeliveryLocation");
    address(w, "cac:Address", kCustomer);
    w.close("cac:DeliveryLocation");
    w.close("cac:Delivery");

    w.open("cac:PaymentMeans");
    w.leaf("cbc:PaymentMeansCode", "58");
    w.leaf("cbc:PaymentDueDate", "2024-04-14");
    w.leaf("cbc:InstructionNote", "Please quote the invoice number");
    w.leaf("cbc:PaymentID", number);
    w.open("cac:PayeeFinancialAccount");
    w.leaf("cbc:ID", "NL91ABNA0417164300");
    w.leaf("cbc:Name", kSupplier.name);
    w.open("cac:FinancialInstitutionBranch");
    w.open("cac:FinancialInstitution");
    w.leaf("cbc:ID", "ABNANL2A");
    w.close("cac:FinancialInstitution");
    w.close("cac:FinancialInstitutionBranch");
    w.close("cac:PayeeFinancialAccount");
    w.close("cac:PaymentMeans");

    w.open("cac:PaymentTerms");
    w.leaf("cbc:Note", "30 days net");
    w.close("cac:PaymentTerms");

    w.open("cac:TaxTotal");
    w.leaf("cbc:TaxAmount", cents(tax[0] + tax[1]), kEur);
    // Index 0 is the 21 percent rate and 1 the 9 percent rate, as in base and tax. Both subtotals
    // are written even when one is zero, as the low one is below four lines.
    for (int rate = 0; rate < 2; ++rate) {
        w.open("cac:TaxSubtotal");
        w.leaf("cbc:TaxableAmount", cents(base[rate]), kEur);
        w.leaf("cbc:TaxAmount", cents(tax[rate]), kEur);
        taxCategory(w, "cac:TaxCategory", rate == 0 ? 21 : 9);
        w.close("cac:TaxSubtotal");
    }
    w.close("cac:TaxTotal");

    w.open("cac:LegalMonetaryTotal");
    w.leaf("cbc:LineExtensionAmount", cents(exclusive), kEur);
    w.leaf("cbc:TaxExclusiveAmount", cents(exclusive), kEur);
    w.leaf("cbc:TaxInclusiveAmount", cents(inclusive), kEur);
    w.leaf("cbc:PayableAmount", cents(inclusive), kEur);
    w.close("cac:LegalMonetaryTotal");

    // Must number the lines from 1 and take its amounts from lineCents exactly as the summing loop
    // did, or the totals above no longer match the lines.
    for (int k = 1; k <= shape.lines; ++k) {
        const LineCents c = lineCents(k);
        const LineValues v = lineValues(k);
        w.open("cac:InvoiceLine");
        w.leaf("cbc:ID", v.id.toUtf8());
        w.leaf("cbc:Note", "Delivery week " + QByteArray::number(1 + k % 52) + ", order line " + QByteArray::number(k));
        w.leaf("cbc:InvoicedQuantity", QByteArray::number(c.quantity), " unitCode=\"C62\"");
        w.leaf("cbc:LineExtensionAmount", cents(c.quantity * c.price), kEur);
        w.open("cac:Item");
        w.leaf("cbc:Description", v.description.toUtf8());
        w.leaf("cbc:Name", v.name.toUtf8());
        w.open("cac:SellersItemIdentification");
        w.leaf("cbc:ID", v.sellersId.toUtf8());
        w.close("cac:SellersItemIdentification");
        taxCategory(w, "cac:ClassifiedTaxCategory", c.percent);
        w.close("cac:Item");
        w.open("cac:Price");
        w.leaf("cbc:PriceAmount", cents(c.price), kEur);
        w.leaf("cbc:BaseQuantity", "1", " unitCode=\"C62\"");
        w.close("cac:Price");
        w.close("cac:InvoiceLine");
    }
    w.close("Invoice");
    return invoice;
}

// Returns the path written, or an empty string on failure, which callers must check. An existing
// file is replaced, and a failed write can leave a partial one behind.
QString writeInvoice(const GeneratedInvoice &invoice, const QString &directory, const QString &fileName)
{
    const QString path = QDir(directory).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // Flushing here brings out errors that buffering would hide, such as a full disk.
    if (file.write(invoice.xml) != invoice.xml.size() || !file.flush())
        return {};
    file.close();
    // The error is read after closing, since closing can fail too.
    return file.error() == QFileDevice::NoError ? path : QString();
}

} // namespace invoicegen
