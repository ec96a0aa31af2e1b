#pragma once

// Synthetic UBL 2 invoices of any size, shaped like the files suppliers send:
// a full header, one attachment, both parties, payment details, tax and
// monetary totals, then the invoice lines, indented one element a line.
// Everything is derived from the shape alone, so the same shape always gives
// the same bytes.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace invoicegen {

struct InvoiceShape
{
    int lines = 3;                 // number of cac:InvoiceLine elements
    qsizetype attachmentSize = 200; // bytes of the embedded PDF, before Base64
    bool randomAttachment = true;  // pseudo-random bytes, or a repeating pattern
    std::uint64_t seed = 1;        // seeds the attachment bytes
    bool crlf = false;             // "\r\n" instead of "\n" between lines
};

// What one invoice line holds, 1 <= number <= lines.
struct LineValues
{
    QString id;          // "1", "2", ...
    double quantity;     // InvoicedQuantity
    double amount;       // LineExtensionAmount = quantity * price
    double price;        // PriceAmount (BaseQuantity is 1)
    double percent;      // 21 or 9
    QString name;        // Item Name
    QString description; // Item Description
    QString sellersId;   // SellersItemIdentification ID
};
LineValues lineValues(int number);

struct GeneratedInvoice
{
    QByteArray xml;        // the document, UTF-8
    QByteArray attachment; // the attachment's bytes, as the reader should decode them
    QString invoiceNumber; // cbc:ID of the invoice
    QString attachmentId;  // cbc:ID of the document reference
    double taxTotal = 0;   // TaxTotal/TaxAmount
    double payable = 0;    // LegalMonetaryTotal/PayableAmount
};

// The attachment's bytes alone: a PDF header followed by pseudo-random bytes
// (or a repeating pattern) up to the size.
QByteArray attachmentBytes(const InvoiceShape &shape);

GeneratedInvoice generateInvoice(const InvoiceShape &shape);

// Writes the invoice to directory/fileName and returns the file's path, or
// an empty string when the file could not be written.
QString writeInvoice(const GeneratedInvoice &invoice, const QString &directory, const QString &fileName);

} // namespace invoicegen
