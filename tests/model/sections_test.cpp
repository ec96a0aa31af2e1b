// What each section of the reader takes from the document: one table of small
// documents per area of the invoice. Every row lists all the fields that
// reading it changes; every other field must keep its initial value, so a
// value that lands in a wrong field, or an element that should be ignored but
// is read, fails the row.

#include "readerharness.h"

#include <vector>

using kestrila::test::FieldCase;
using kestrila::test::invoice;

namespace {

// Building blocks of the documents below.
#define SUPPLIER(x) "<cac:AccountingSupplierParty><cac:Party>" x "</cac:Party></cac:AccountingSupplierParty>"
// The account number that fills DEBnummer sits beside cac:Party, not inside it, and this macro
// opens both elements at once. Rows that need cbc:SupplierAssignedAccountID to be read therefore
// write the customer element out by hand. Passing that leaf through this macro puts it under
// Party, where SupplierOnlyElementsAreIgnoredForTheCustomer expects it to have no effect. The
// argument has to be string literals, since the pieces are joined by literal concatenation when
// the file is compiled.
#define CUSTOMER(x) "<cac:AccountingCustomerParty><cac:Party>" x "</cac:Party></cac:AccountingCustomerParty>"
// The agency goes on the inner cbc:ID, because that is where the reader looks for it: a row with
// the attribute on cac:PartyIdentification expects nothing to be read. With "BTW" the id lands in
// the vatNR field of the party, with "KVK" in its kvkNR field. The macro writes the attribute even
// for an empty agency, so an ID that lacks the attribute, or two IDs within one identification,
// must be spelled out in the row itself.
#define PARTY_ID(agency, id) "<cac:PartyIdentification><cbc:ID schemeAgencyName=\"" agency "\">" id "</cbc:ID></cac:PartyIdentification>"
// An empty argument still produces a cbc:CompanyID element, one without text, which is how rows
// check that an empty company id keeps an earlier number. The fixed ID "VAT" one level deeper
// doubles as a decoy, as no row expects it in a field. The scheme's own id does not decide
// anything either: LaterOfTwoTaxSchemes writes "GST" by hand and its CompanyID "B" still replaces
// "A".
#define TAX_SCHEME(id) "<cac:PartyTaxScheme><cbc:CompanyID>" id "</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>"
// The registration name "Reg" is a decoy: no expected value contains it, so a reader that took it
// for the party name would fail each supplier row using this macro. For a supplier the CompanyID
// fills LEVkvkNR, competing with a PARTY_ID of agency "KVK". For a customer the whole element is
// expected to change nothing.
#define LEGAL_ENTITY(id) "<cac:PartyLegalEntity><cbc:RegistrationName>Reg</cbc:RegistrationName><cbc:CompanyID>" id "</cbc:CompanyID></cac:PartyLegalEntity>"
// Address leaves stand directly in this element, without the cac:Address layer that PHYSICAL adds.
// They fill the LEVPA fields for a supplier and the DEBPA fields for a customer, including the
// post box. An extra cac:Address inside it hides its leaves from the reader, which the rows on
// misplaced address leaves rely on.
#define POSTAL(x) "<cac:PostalAddress>" x "</cac:PostalAddress>"
// Two elements are opened here because a physical address is read from cac:Address inside
// cac:PhysicalLocation. Leaves placed directly under cac:PhysicalLocation must be ignored, and the
// rows that test this write the outer element by hand. The result goes to the LEVVL or DEBFL
// fields, which have no post box, so a cbc:Postbox passed in here is expected to vanish.
#define PHYSICAL(x) "<cac:PhysicalLocation><cac:Address>" x "</cac:Address></cac:PhysicalLocation>"
// Code and name are separate leaves that overwrite separately, and this macro supplies both. A row
// that wants to replace one and keep the other writes cac:Country itself: after COUNTRY("NL",
// "Nederland"), a country holding just the name "Holland" leaves the code at NL and changes the
// name. The cbc:Name in here must not be confused with the same leaf directly under an address,
// which is ignored.
#define COUNTRY(code, name) "<cac:Country><cbc:IdentificationCode>" code "</cbc:IdentificationCode><cbc:Name>" name "</cbc:Name></cac:Country>"
// Values read from a line are appended to the REGEL arrays, one array per kind of leaf, with
// nothing that ties the entries of one line together. An array gets no filler when a line lacks a
// leaf, so the entry at index 1 need not belong to the second line. LINE("") yields a line without
// children, which appends to none of the arrays.
#define LINE(x) "<cac:InvoiceLine>" x "</cac:InvoiceLine>"
// The same element means different things depending on its parent: invoice number, line number,
// PDF name, seller's item number, account or bank. Rows use that to place an ID where it must
// count next to others where it must not. It carries no attributes, so inside a party
// identification it would be ignored. The text goes into the XML unescaped, so characters such as
// "&" or "<" would have to be passed as entities.
#define ID(x) "<cbc:ID>" x "</cbc:ID>"
// This element is used at two levels with different targets. Directly under the invoice its amount
// replaces BTWtotaal and its subtotals append to the BTWSUB arrays; inside LINE its amount is
// appended to REGELbtwbedrag and its subtotals feed the REGELbtw arrays. The level is decided
// purely by where a row nests the macro, so moving a parenthesis changes the fields that are
// expected.
#define TAXTOTAL(x) "<cac:TaxTotal>" x "</cac:TaxTotal>"
// The element has to sit inside TAXTOTAL: placed straight under the invoice it is expected to
// change nothing. In a document total its two amounts are read into BTWSUBgrondslag and
// BTWSUBbedrag, whereas in a line the same amounts are skipped and just the percent and the
// category count.
#define SUBTOTAL(x) "<cac:TaxSubtotal>" x "</cac:TaxSubtotal>"
// Its position relative to a PERCENT in the same subtotal matters, because a category's percent is
// taken only if no percent has been taken before it. In a document subtotal, PERCENT("21")
// followed by CATEGORY(PERCENT("9")) gives [21], but the reverse order gives [9, 21], since the
// subtotal's own percent is appended regardless. The category's ID is ignored; its name has an
// array of its own.
#define CATEGORY(x) "<cac:TaxCategory>" x "</cac:TaxCategory>"
// The argument is the number itself, while CATEGORY and ITEM_PERCENT take finished markup, so this
// macro is nested inside those two. Percents come back as numbers in the expected arrays, hence
// "[21]" without quotes, unlike names and ids. Whether a percent is accepted depends on its
// parent: subtotal, tax category or the item's classified category, but not the tax total or the
// line itself.
#define PERCENT(x) "<cbc:Percent>" x "</cbc:Percent>"
// An empty percent is a different case from a missing one, and the two levels treat it
// differently. As a line subtotal's own percent it adds no number yet still blocks the category
// and item percents after it, so the line ends up with none. In a document subtotal it blocks
// nothing and the category's percent is used. The macro takes no argument and is written without
// parentheses.
#define NO_PERCENT "<cbc:Percent/>"
// An empty cbc:Name in an item is appended as "", while an empty description, additional
// information or seller's item number is skipped. A wholly absent name adds nothing. This is why
// rows on items test names apart from the other leaves: two lines with names "" and "Tweede" keep
// their places, but an empty description lets the next line's text move up.
#define ITEM(x) "<cac:Item>" x "</cac:Item>"
// Pass PERCENT("6") or NO_PERCENT, not a bare number. The macro must be nested in ITEM, as the
// percent belongs to the item's cac:ClassifiedTaxCategory; a plain cac:TaxCategory in an item is
// ignored. The fixed ID "S" checks in passing that an ID at this depth does not end up in REGELnr
// or REGELitemLEVNR.
#define ITEM_PERCENT(x) "<cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID>" x "</cac:ClassifiedTaxCategory>"
// Several of these in one invoice combine instead of replacing each other as a whole. Code, due
// date, instruction and payer account are single values where a later non-empty one wins; payee
// accounts and their banks pile up in arrays. Two means with codes 30 and 58 and payees "A" and
// "B" therefore give code 58 but both accounts.
#define MEANS(x) "<cac:PaymentMeans>" x "</cac:PaymentMeans>"
// DEBIBAN is one value and not an array, so with two payers "P1" and "P2" the last one remains. A
// BANK inside this element has no field to go to: rows still put one in, to prove that its ID
// reaches neither DEBIBAN nor the payee's BETAALrekeningBIC.
#define PAYER(x) "<cac:PayerFinancialAccount>" x "</cac:PayerFinancialAccount>"
// The account's own ID is appended to BETAALrekening and the bank's ID to BETAALrekeningBIC,
// independently of each other. Leaving out either one makes the arrays differ in length from there
// on. The element counts inside MEANS; directly under the invoice it is expected to be ignored.
#define PAYEE(x) "<cac:PayeeFinancialAccount>" x "</cac:PayeeFinancialAccount>"
// The ID has to be two levels down, in cac:FinancialInstitution within
// cac:FinancialInstitutionBranch. An ID directly under the branch, or an institution without a
// branch around it, is ignored, and the rows for those shapes are written by hand. BANK("") gives
// an empty ID, which appends nothing, not an empty string.
#define BANK(x) "<cac:FinancialInstitutionBranch><cac:FinancialInstitution><cbc:ID>" x "</cbc:ID></cac:FinancialInstitution></cac:FinancialInstitutionBranch>"
// One reference supplies up to two independent values: its ID becomes PDFname and its embedded
// bytes become PDFdata. Since the parts are stored separately, a second reference that has just
// one of them replaces that one and leaves the other from the first. The order of the two inside
// the element makes no difference.
#define REFERENCE(x) "<cac:AdditionalDocumentReference>" x "</cac:AdditionalDocumentReference>"
// The argument is base64 text; expected values show the decoded bytes as hexadecimal, so "QUJD" is
// written as "414243". The fixed filename attribute is also a check:
// LaterReferenceWithoutIdReplacesTheBytesOnly still expects the name "A" after a second attachment
// carrying filename "a.pdf". A reader that took the name from the attribute would fail there.
#define EMBEDDED(x) "<cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode=\"application/pdf\" filename=\"a.pdf\">" x "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>"
// Three of the amounts in here are read: tax exclusive, tax inclusive and payable. They are single
// values that are replaced one by one, so a second element holding just the inclusive amount
// leaves the other two standing. The line extension and prepaid amounts are included in one row to
// show that they change nothing.
#define TOTALS(x) "<cac:LegalMonetaryTotal>" x "</cac:LegalMonetaryTotal>"

// --- Header, invoice period, attachment, delivery, payment terms ---------

const std::vector<FieldCase> kDocumentCases = {
    {"HeaderLeavesFillTheirFields",
     invoice("<cbc:UBLVersionID>2.1</cbc:UBLVersionID><cbc:ID>F-1</cbc:ID><cbc:Note>Hello</cbc:Note>"
             "<cbc:IssueDate>2024-01-31</cbc:IssueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>"
             "<cbc:TaxPointDate>2024-01-30</cbc:TaxPointDate><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>"),
     {{"UBLversie", "2.1"}, {"INVnumber", "F-1"}, {"INVomschrijving", "Hello"}, {"INVdate", "2024-01-31"},
      {"INVtype", "380"}, {"INVtaxDate", "2024-01-30"}, {"INVcurrency", "EUR"}}},
    {"RepeatedHeaderLeafLastWins", invoice(ID("A") ID("B") "<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>"),
     {{"INVnumber", "B"}, {"INVtype", "381"}}},
    {"TwoNotesAreNotJoined", invoice("<cbc:Note>first</cbc:Note><cbc:Note>second</cbc:Note>"),
     {{"INVomschrijving", "second"}}},
    {"EmptyLaterNoteKeepsEarlierNote", invoice("<cbc:Note>first</cbc:Note><cbc:Note/><cbc:Note></cbc:Note>"),
     {{"INVomschrijving", "first"}}},
    {"TextIsStoredAsFound", invoice("<cbc:ID> 0042 </cbc:ID><cbc:Note>  two\tspaces  </cbc:Note>"),
     {{"INVnumber", " 0042 "}, {"INVomschrijving", "  two\tspaces  "}}},
    {"DatesAreStoredAsWritten",
     invoice("<cbc:IssueDate>15/03/2024</cbc:IssueDate><cbc:TaxPointDate>gisteren</cbc:TaxPointDate>"
             "<cac:InvoicePeriod><cbc:StartDate>2024-3-1</cbc:StartDate></cac:InvoicePeriod>"),
     {{"INVdate", "15/03/2024"}, {"INVtaxDate", "gisteren"}, {"INVperiodeStart", "2024-3-1"}}},
    {"InvoicePeriod",
     invoice("<cac:InvoicePeriod><cbc:StartDate>2024-01-01</cbc:StartDate><cbc:EndDate>2024-01-31</cbc:EndDate></cac:InvoicePeriod>"),
     {{"INVperiodeStart", "2024-01-01"}, {"INVperiodeEinde", "2024-01-31"}}},
    {"TwoPeriodsCombineLeafByLeaf",
     invoice("<cac:InvoicePeriod><cbc:StartDate>2024-01-01</cbc:StartDate><cbc:EndDate>2024-01-31</cbc:EndDate></cac:InvoicePeriod>"
             "<cac:InvoicePeriod><cbc:EndDate>2024-02-29</cbc:EndDate></cac:InvoicePeriod>"),
     {{"INVperiodeStart", "2024-01-01"}, {"INVperiodeEinde", "2024-02-29"}}},
    {"EmptyDatesAndTermsKeepEarlierValues",
     invoice("<cac:InvoicePeriod><cbc:StartDate>S</cbc:StartDate><cbc:EndDate>E</cbc:EndDate></cac:InvoicePeriod>"
             "<cac:InvoicePeriod><cbc:StartDate/><cbc:EndDate></cbc:EndDate></cac:InvoicePeriod>"
             "<cac:Delivery><cbc:ActualDeliveryDate>D</cbc:ActualDeliveryDate></cac:Delivery>"
             "<cac:Delivery><cbc:ActualDeliveryDate/></cac:Delivery>"
             "<cac:PaymentTerms><cbc:Note>N</cbc:Note></cac:PaymentTerms><cac:PaymentTerms><cbc:Note/></cac:PaymentTerms>"),
     {{"INVperiodeStart", "S"}, {"INVperiodeEinde", "E"}, {"INVleverdatum", "D"}, {"BETAALvoorwaarden", "N"}}},
    {"IdAndNoteFillTheFieldOfTheirLevel",
     invoice(ID("INV-7") "<cbc:Note>invoice note</cbc:Note>" REFERENCE(ID("ref.pdf"))
                 "<cac:PaymentTerms><cbc:Note>30 days</cbc:Note></cac:PaymentTerms>"),
     {{"INVnumber", "INV-7"}, {"INVomschrijving", "invoice note"}, {"PDFname", "ref.pdf"}, {"BETAALvoorwaarden", "30 days"}}},
    {"NamesAtOtherLevelsFillNothing",
     invoice("<cbc:StartDate>2024-01-01</cbc:StartDate><cbc:EndDate>x</cbc:EndDate>"
             "<cbc:ActualDeliveryDate>2024-01-02</cbc:ActualDeliveryDate>"
             "<cbc:EmbeddedDocumentBinaryObject>QUJD</cbc:EmbeddedDocumentBinaryObject>"
             "<cac:Attachment><cbc:EmbeddedDocumentBinaryObject>QUJD</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>"
             REFERENCE("<cbc:EmbeddedDocumentBinaryObject>QUJD</cbc:EmbeddedDocumentBinaryObject>"
                       "<cac:Attachment>" ID("inner") "<cac:X><cbc:EmbeddedDocumentBinaryObject>QUJD</cbc:EmbeddedDocumentBinaryObject></cac:X></cac:Attachment>")
             "<cac:Delivery><cac:DeliveryLocation><cbc:ActualDeliveryDate>2024-01-03</cbc:ActualDeliveryDate></cac:DeliveryLocation></cac:Delivery>"
             "<cac:InvoicePeriod><cac:X><cbc:StartDate>2024-01-04</cbc:StartDate></cac:X></cac:InvoicePeriod>"
             "<cac:PaymentTerms><cac:X><cbc:Note>x</cbc:Note></cac:X><cbc:PaymentDueDate>d</cbc:PaymentDueDate></cac:PaymentTerms>"),
     {}},
    {"EmptyAggregatesChangeNothing",
     invoice("<cac:InvoicePeriod/><cac:AdditionalDocumentReference/>" REFERENCE("<cac:Attachment/>")
             "<cac:Delivery/><cac:PaymentTerms/><cac:AccountingSupplierParty/><cac:AccountingCustomerParty/>"
             "<cac:PaymentMeans/><cac:TaxTotal/><cac:LegalMonetaryTotal/><cac:InvoiceLine/>"),
     {}},
    {"AttachmentNameAndBytes", invoice(REFERENCE(ID("a.pdf") EMBEDDED("JVBERi0="))),
     {{"PDFname", "a.pdf"}, {"PDFdata", "255044462d"}}}, // "%PDF-"
    {"AttachmentBeforeItsId", invoice(REFERENCE(EMBEDDED("JVBERi0=") ID("a.pdf"))),
     {{"PDFname", "a.pdf"}, {"PDFdata", "255044462d"}}},
    {"LaterReferenceWithoutAttachmentReplacesTheNameOnly",
     invoice(REFERENCE(ID("A") EMBEDDED("QUJD")) REFERENCE(ID("B"))),
     {{"PDFname", "B"}, {"PDFdata", "414243"}}},
    {"LaterReferenceWithoutIdReplacesTheBytesOnly",
     invoice(REFERENCE(ID("A") EMBEDDED("QUJD")) REFERENCE(EMBEDDED("RUZH"))),
     {{"PDFname", "A"}, {"PDFdata", "454647"}}},
    {"ExternalReferenceLeavesTheBytes",
     invoice(REFERENCE(ID("A") EMBEDDED("QUJD"))
                 REFERENCE(ID("B") "<cac:Attachment><cac:ExternalReference><cbc:URI>https://example.com/b.pdf</cbc:URI>"
                                   "</cac:ExternalReference></cac:Attachment>")),
     {{"PDFname", "B"}, {"PDFdata", "414243"}}},
    {"Base64BrokenOverLines", invoice(REFERENCE(EMBEDDED("QUJD\nREVG\r\n  R0hJ\n\t"))),
     {{"PDFdata", "414243444546474849"}}},
    {"ZeroBytesAreKept", invoice(REFERENCE(EMBEDDED("AEEAAEIA"))), {{"PDFdata", "004100004200"}}},
    {"MimeCodeAndFileNameChangeNothing",
     invoice(REFERENCE("<cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode=\"image/png\" filename=\"x.gif\">"
                       "JVBERi0=</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>")),
     {{"PDFdata", "255044462d"}}},
};
// The table above fixes two rules for single values: a later non-empty leaf replaces the earlier
// one, and an empty leaf changes nothing. Two periods thus merge to start 2024-01-01 and end
// 2024-02-29 when the second holds just an end date. Text and dates are compared unparsed and
// untrimmed, as with " 0042 " or "gisteren". Base64 is the exception, since line breaks, spaces
// and tabs inside it must be skipped. "AEEAAEIA" decodes to 004100004200, which would come out
// short if the bytes were handled as a zero-terminated string.
KESTRILA_FIELD_TABLE(DocumentSection, kDocumentCases);

// --- Invoice lines -------------------------------------------------------

const std::vector<FieldCase> kLineCases = {
    {"CompleteLineAppendsOneEntryToEachArray",
     invoice(LINE(ID("1") "<cbc:InvoicedQuantity unitCode=\"C62\">4</cbc:InvoicedQuantity>"
                          "<cbc:LineExtensionAmount currencyID=\"EUR\">100.00</cbc:LineExtensionAmount>"
                  TAXTOTAL("<cbc:TaxAmount>21.00</cbc:TaxAmount>"
                           SUBTOTAL("<cbc:TaxableAmount>100</cbc:TaxableAmount><cbc:TaxAmount>21</cbc:TaxAmount>" PERCENT("21")
                                    CATEGORY(ID("S") "<cbc:Name>Hoog</cbc:Name>" PERCENT("9"))))
                  ITEM("<cbc:Description>Stoel</cbc:Description><cbc:Name>Bureaustoel</cbc:Name>" ITEM_PERCENT(PERCENT("6"))
                       "<cbc:AdditionalInformation>Zwart</cbc:AdditionalInformation>"
                       "<cac:SellersItemIdentification>" ID("BS-1") "</cac:SellersItemIdentification>")
                  "<cac:Price><cbc:PriceAmount>25</cbc:PriceAmount><cbc:BaseQuantity>1</cbc:BaseQuantity></cac:Price>")),
     {{"REGELnr", "[\"1\"]"}, {"REGELhoeveelheid", "[4]"}, {"REGELbedrag", "[100]"}, {"REGELbtwbedrag", "[21]"},
      {"REGELbtwpercentage", "[21]"}, {"REGELbtwnaam", "[\"Hoog\"]"}, {"REGELitemomschrijving", "[\"Stoel\"]"},
      {"REGELitemNaam", "[\"Bureaustoel\"]"}, {"REGELitemInfo", "[\"Zwart\"]"}, {"REGELitemLEVNR", "[\"BS-1\"]"},
      {"REGELitemPrijs", "[25]"}, {"REGELitemHoeveelheid", "[1]"}}},
    {"LinesInDocumentOrderAroundOtherElements", invoice(LINE(ID("1")) "<cbc:Note>n</cbc:Note>" LINE(ID("2"))),
     {{"REGELnr", "[\"1\", \"2\"]"}, {"INVomschrijving", "n"}}},
    {"RepeatedLeavesAreEachAppended",
     invoice(LINE(ID("a") ID("b") "<cbc:InvoicedQuantity>1</cbc:InvoicedQuantity><cbc:InvoicedQuantity>2</cbc:InvoicedQuantity>"
                  "<cac:Price><cbc:PriceAmount>3</cbc:PriceAmount></cac:Price><cac:Price><cbc:PriceAmount>4</cbc:PriceAmount></cac:Price>")),
     {{"REGELnr", "[\"a\", \"b\"]"}, {"REGELhoeveelheid", "[1, 2]"}, {"REGELitemPrijs", "[3, 4]"}}},
    {"SecondSubtotalPercentShiftsLaterLines",
     invoice(LINE(ID("1") TAXTOTAL(SUBTOTAL(PERCENT("21")) SUBTOTAL(PERCENT("9"))))
                 LINE(ID("2") TAXTOTAL(SUBTOTAL(PERCENT("6"))))),
     {{"REGELnr", "[\"1\", \"2\"]"}, {"REGELbtwpercentage", "[21, 9, 6]"}}},
    {"TwoTaxTotalsInOneLine",
     invoice(LINE(TAXTOTAL("<cbc:TaxAmount>1</cbc:TaxAmount>" SUBTOTAL(CATEGORY(PERCENT("9"))))
                      TAXTOTAL("<cbc:TaxAmount>2</cbc:TaxAmount>" SUBTOTAL(CATEGORY(PERCENT("21")))))),
     {{"REGELbtwbedrag", "[1, 2]"}, {"REGELbtwpercentage", "[9]"}}},
    {"ItemNameAbsentEmptyOrTwice",
     invoice(LINE(ITEM("<cbc:Description>d</cbc:Description>")) LINE(ITEM("<cbc:Name/>"))
                 LINE(ITEM("<cbc:Name>A</cbc:Name><cbc:Name>B</cbc:Name>"))),
     {{"REGELitemomschrijving", "[\"d\"]"}, {"REGELitemNaam", "[\"\", \"A\", \"B\"]"}}},
    {"EmptyItemNameKeepsTheLinesInStep",
     invoice(LINE(ID("1") ITEM("<cbc:Name></cbc:Name>")) LINE(ID("2") ITEM("<cbc:Name>Tweede</cbc:Name>"))),
     {{"REGELnr", "[\"1\", \"2\"]"}, {"REGELitemNaam", "[\"\", \"Tweede\"]"}}},
    {"MissingOrEmptyDescriptionShiftsLaterEntries",
     invoice(LINE(ID("1")) LINE(ID("2") ITEM("<cbc:Description/>")) LINE(ID("3") ITEM("<cbc:Description>D3</cbc:Description>"))),
     {{"REGELnr", "[\"1\", \"2\", \"3\"]"}, {"REGELitemomschrijving", "[\"D3\"]"}}},
    {"EmptyGuardedLeavesAppendNothing",
     invoice(LINE(ID("1") TAXTOTAL(SUBTOTAL(CATEGORY("<cbc:Name/>")))
                      ITEM("<cbc:AdditionalInformation/><cac:SellersItemIdentification><cbc:ID/></cac:SellersItemIdentification>"))
                 LINE(ID("2") TAXTOTAL(SUBTOTAL(CATEGORY("<cbc:Name>Laag</cbc:Name>")))
                      ITEM("<cbc:AdditionalInformation>i2</cbc:AdditionalInformation>"
                           "<cac:SellersItemIdentification>" ID("s2") "</cac:SellersItemIdentification>"))),
     {{"REGELnr", "[\"1\", \"2\"]"}, {"REGELbtwnaam", "[\"Laag\"]"}, {"REGELitemInfo", "[\"i2\"]"}, {"REGELitemLEVNR", "[\"s2\"]"}}},
    {"TwoItemsInOneLine",
     invoice(LINE(ITEM("<cbc:Name>A</cbc:Name>" ITEM_PERCENT(PERCENT("6"))) ITEM("<cbc:Name>B</cbc:Name>" ITEM_PERCENT(PERCENT("9"))))),
     {{"REGELitemNaam", "[\"A\", \"B\"]"}, {"REGELbtwpercentage", "[6]"}}},
    {"IdsCountOnlyAtTheirOwnLevel",
     invoice(LINE(ID("L1") TAXTOTAL(SUBTOTAL(CATEGORY(ID("S"))))
                      ITEM("<cac:ClassifiedTaxCategory>" ID("S") "</cac:ClassifiedTaxCategory>"
                           "<cac:SellersItemIdentification>" ID("SKU") "</cac:SellersItemIdentification>"
                           "<cac:StandardItemIdentification>" ID("GTIN") "</cac:StandardItemIdentification>" ID("item")))),
     {{"REGELnr", "[\"L1\"]"}, {"REGELitemLEVNR", "[\"SKU\"]"}}},
    {"LeavesAtOtherLevelsAreIgnored",
     invoice(LINE("<cbc:Name>n</cbc:Name><cbc:Description>d</cbc:Description><cbc:Percent>5</cbc:Percent>"
                  "<cbc:PriceAmount>3</cbc:PriceAmount><cbc:TaxAmount>2</cbc:TaxAmount>"
                  TAXTOTAL(PERCENT("7") CATEGORY(PERCENT("8")) "<cbc:Name>x</cbc:Name>")
                  ITEM(PERCENT("9") CATEGORY(PERCENT("4")) "<cac:Price><cbc:PriceAmount>1</cbc:PriceAmount></cac:Price>")
                  "<cac:Price><cbc:InvoicedQuantity>1</cbc:InvoicedQuantity><cac:X><cbc:BaseQuantity>2</cbc:BaseQuantity></cac:X></cac:Price>")),
     {}},
    {"SubtotalAmountsOfALineAreNotRead",
     invoice(LINE(TAXTOTAL(SUBTOTAL("<cbc:TaxableAmount>100</cbc:TaxableAmount><cbc:TaxAmount>21</cbc:TaxAmount>")))),
     {}},
    {"PriceWithBaseQuantityOnly", invoice(LINE("<cac:Price><cbc:BaseQuantity>10</cbc:BaseQuantity></cac:Price>")),
     {{"REGELitemHoeveelheid", "[10]"}}},
    {"LinesWithoutReadableChildrenAppendNothing",
     invoice(LINE("") LINE("<cbc:Note>x</cbc:Note><cac:OrderLineReference><cbc:LineID>1</cbc:LineID></cac:OrderLineReference>")),
     {}},
    {"LineTaxTotalsNeverReachTheDocumentTotals",
     invoice(LINE(TAXTOTAL("<cbc:TaxAmount>5</cbc:TaxAmount>"
                           SUBTOTAL("<cbc:TaxableAmount>10</cbc:TaxableAmount>" PERCENT("50") CATEGORY("<cbc:Name>X</cbc:Name>"))))),
     {{"REGELbtwbedrag", "[5]"}, {"REGELbtwpercentage", "[50]"}, {"REGELbtwnaam", "[\"X\"]"}}},
};
KESTRILA_FIELD_TABLE(LineSection, kLineCases);

// Which of a line's percents reach REGELbtwpercentage: "sub" is a percent of
// a line's tax subtotal, "cat" one of its tax category, "item" one of the
// item's classified tax category.
const std::vector<FieldCase> kLinePercentCases = {
    {"SubCatItemGivesSub", invoice(LINE(TAXTOTAL(SUBTOTAL(PERCENT("21") CATEGORY(PERCENT("9")))) ITEM(ITEM_PERCENT(PERCENT("6"))))),
     {{"REGELbtwpercentage", "[21]"}}},
    {"CatItemGivesCat", invoice(LINE(TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9")))) ITEM(ITEM_PERCENT(PERCENT("6"))))),
     {{"REGELbtwpercentage", "[9]"}}},
    {"ItemOnlyGivesItem", invoice(LINE(ITEM(ITEM_PERCENT(PERCENT("6"))))), {{"REGELbtwpercentage", "[6]"}}},
    {"EmptySubShutsOutCatAndItem",
     invoice(LINE(TAXTOTAL(SUBTOTAL(NO_PERCENT CATEGORY(PERCENT("9")))) ITEM(ITEM_PERCENT(PERCENT("6"))))), {}},
    {"EmptyCatThenItemGivesItem", invoice(LINE(TAXTOTAL(SUBTOTAL(CATEGORY(NO_PERCENT))) ITEM(ITEM_PERCENT(PERCENT("6"))))),
     {{"REGELbtwpercentage", "[6]"}}},
    {"TwoSubtotalsWithSubGiveBoth", invoice(LINE(TAXTOTAL(SUBTOTAL(PERCENT("21")) SUBTOTAL(PERCENT("9"))))),
     {{"REGELbtwpercentage", "[21, 9]"}}},
    {"TwoSubtotalsWithCatGiveTheFirst",
     invoice(LINE(TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("21"))) SUBTOTAL(CATEGORY(PERCENT("9")))))),
     {{"REGELbtwpercentage", "[21]"}}},
    {"CatThenSubOfNextSubtotalGivesBoth", invoice(LINE(TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9"))) SUBTOTAL(PERCENT("21"))))),
     {{"REGELbtwpercentage", "[9, 21]"}}},
    {"ItemBeforeTaxTotalGivesItemThenSub",
     invoice(LINE(ITEM(ITEM_PERCENT(PERCENT("6"))) TAXTOTAL(SUBTOTAL(PERCENT("21") CATEGORY(PERCENT("9")))))),
     {{"REGELbtwpercentage", "[6, 21]"}}},
    {"TwoItemsGiveTheFirst", invoice(LINE(ITEM(ITEM_PERCENT(PERCENT("6"))) ITEM(ITEM_PERCENT(PERCENT("9"))))),
     {{"REGELbtwpercentage", "[6]"}}},
    {"NoneOrOnlyEmptyGiveNothing",
     invoice(LINE(ID("1")) LINE(ID("2") TAXTOTAL(SUBTOTAL(CATEGORY(NO_PERCENT))) ITEM(ITEM_PERCENT(NO_PERCENT)))),
     {{"REGELnr", "[\"1\", \"2\"]"}}},
    {"OtherElementsDoNotTouchTheFlag",
     invoice(LINE(ID("1") "<cbc:InvoicedQuantity>1</cbc:InvoicedQuantity>"
                  TAXTOTAL("<cbc:TaxAmount>1</cbc:TaxAmount>" SUBTOTAL("<cbc:TaxableAmount>5</cbc:TaxableAmount>"
                                                                 CATEGORY("<cbc:Name>N</cbc:Name>" PERCENT("9"))))
                  ITEM("<cbc:Name>I</cbc:Name>" ITEM_PERCENT(PERCENT("6"))))),
     {{"REGELnr", "[\"1\"]"}, {"REGELhoeveelheid", "[1]"}, {"REGELbtwbedrag", "[1]"}, {"REGELbtwnaam", "[\"N\"]"},
      {"REGELitemNaam", "[\"I\"]"}, {"REGELbtwpercentage", "[9]"}}},
    {"FlagStartsClearInEveryLine",
     invoice(LINE(TAXTOTAL(SUBTOTAL(NO_PERCENT))) LINE(TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9"))))) LINE(ITEM(ITEM_PERCENT(PERCENT("6"))))),
     {{"REGELbtwpercentage", "[9, 6]"}}},
    {"DocumentSubtotalDoesNotShutOutALine",
     invoice(TAXTOTAL(SUBTOTAL(PERCENT("21"))) LINE(TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9")))))),
     {{"BTWSUBpercentage", "[21]"}, {"REGELbtwpercentage", "[9]"}}},
    {"LineDoesNotShutOutADocumentSubtotal",
     invoice(LINE(TAXTOTAL(SUBTOTAL(PERCENT("21")))) TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9"))))),
     {{"REGELbtwpercentage", "[21]"}, {"BTWSUBpercentage", "[9]"}}},
};
// The rows above fit one flag per line. A subtotal's own percent is appended if it is not empty
// and sets the flag even when it is empty. A category or item percent is appended only while the
// flag is clear, and sets it if it is not empty. With item 6, then subtotal 21 holding category 9,
// the 6 is taken and sets the flag, 21 is appended anyway, and 9 is refused: [6, 21]. The flag is
// cleared at the start of a line and is not shared with the document's own subtotals.
KESTRILA_FIELD_TABLE(LinePercent, kLinePercentCases);

// --- Tax totals and monetary totals ------------------------------------

const std::vector<FieldCase> kTotalsCases = {
    {"TaxTotalWithoutSubtotal", invoice(TAXTOTAL("<cbc:TaxAmount currencyID=\"EUR\">42.50</cbc:TaxAmount>")),
     {{"BTWtotaal", "42.5"}}},
    {"TwoSubtotals",
     invoice(TAXTOTAL("<cbc:TaxAmount>23.10</cbc:TaxAmount>"
                      SUBTOTAL("<cbc:TaxableAmount>100</cbc:TaxableAmount><cbc:TaxAmount>21</cbc:TaxAmount>"
                               CATEGORY(ID("S") "<cbc:Name>Hoog</cbc:Name>" PERCENT("21")))
                      SUBTOTAL("<cbc:TaxableAmount>23.33</cbc:TaxableAmount><cbc:TaxAmount>2.10</cbc:TaxAmount>"
                               CATEGORY(ID("AA") "<cbc:Name>Laag</cbc:Name>" PERCENT("9"))))),
     {{"BTWtotaal", "23.1"}, {"BTWSUBgrondslag", "[100, 23.33]"}, {"BTWSUBbedrag", "[21, 2.1]"},
      {"BTWSUBpercentage", "[21, 9]"}, {"BTWSUBnaam", "[\"Hoog\", \"Laag\"]"}}},
    {"LaterTaxTotalReplacesTheAmountAndAddsTheSubtotals",
     invoice(TAXTOTAL("<cbc:TaxAmount>10</cbc:TaxAmount>"
                      SUBTOTAL("<cbc:TaxableAmount>50</cbc:TaxableAmount><cbc:TaxAmount>5</cbc:TaxAmount>" PERCENT("10")
                               CATEGORY("<cbc:Name>A</cbc:Name>"))
                      SUBTOTAL("<cbc:TaxableAmount>25</cbc:TaxableAmount><cbc:TaxAmount>5</cbc:TaxAmount>" PERCENT("20")
                               CATEGORY("<cbc:Name>B</cbc:Name>")))
                 TAXTOTAL("<cbc:TaxAmount>12</cbc:TaxAmount>") TAXTOTAL("<cbc:RoundingAmount>1</cbc:RoundingAmount>")),
     {{"BTWtotaal", "12"}, {"BTWSUBgrondslag", "[50, 25]"}, {"BTWSUBbedrag", "[5, 5]"}, {"BTWSUBpercentage", "[10, 20]"},
      {"BTWSUBnaam", "[\"A\", \"B\"]"}}},
    {"CategoryNameOnlyInSecondSubtotal",
     invoice(TAXTOTAL(SUBTOTAL("<cbc:TaxableAmount>10</cbc:TaxableAmount><cbc:TaxAmount>1</cbc:TaxAmount>" PERCENT("10") CATEGORY(ID("S")))
                          SUBTOTAL("<cbc:TaxableAmount>20</cbc:TaxableAmount><cbc:TaxAmount>2</cbc:TaxAmount>" PERCENT("10")
                                   CATEGORY("<cbc:Name>Tweede</cbc:Name>")))),
     {{"BTWSUBgrondslag", "[10, 20]"}, {"BTWSUBbedrag", "[1, 2]"}, {"BTWSUBpercentage", "[10, 10]"}, {"BTWSUBnaam", "[\"Tweede\"]"}}},
    {"EmptyTaxableAmountInFirstSubtotal",
     invoice(TAXTOTAL(SUBTOTAL("<cbc:TaxableAmount/><cbc:TaxAmount>1</cbc:TaxAmount>")
                          SUBTOTAL("<cbc:TaxableAmount>20</cbc:TaxableAmount><cbc:TaxAmount>2</cbc:TaxAmount>"))),
     {{"BTWSUBgrondslag", "[20]"}, {"BTWSUBbedrag", "[1, 2]"}}},
    {"EmptySubtotalLeavesAppendNothing",
     invoice(TAXTOTAL(SUBTOTAL("<cbc:TaxableAmount/><cbc:TaxAmount></cbc:TaxAmount>" NO_PERCENT CATEGORY("<cbc:Name/>" NO_PERCENT)))),
     {}},
    {"EachLeafOnlyAtItsLevel",
     invoice(TAXTOTAL(PERCENT("5") CATEGORY("<cbc:Name>X</cbc:Name>" PERCENT("6")) "<cbc:TaxableAmount>7</cbc:TaxableAmount>"
                      SUBTOTAL("<cbc:TaxAmount>3</cbc:TaxAmount>" CATEGORY("<cbc:TaxAmount>9</cbc:TaxAmount><cbc:TaxableAmount>8</cbc:TaxableAmount>")))),
     {{"BTWSUBbedrag", "[3]"}}},
    {"MonetaryTotalsInAnyOrder",
     invoice(TOTALS("<cbc:PayableAmount currencyID=\"EUR\">121.00</cbc:PayableAmount><cbc:TaxInclusiveAmount>121</cbc:TaxInclusiveAmount>"
                    "<cbc:LineExtensionAmount>100</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount>100.00</cbc:TaxExclusiveAmount>"
                    "<cbc:PrepaidAmount>5</cbc:PrepaidAmount>")),
     {{"INVexclusiefBTW", "100"}, {"INVinclusiefBTW", "121"}, {"INVbedrag", "121"}}},
    {"RepeatedTotalsLastWins",
     invoice(TOTALS("<cbc:PayableAmount>10</cbc:PayableAmount><cbc:PayableAmount>20</cbc:PayableAmount>"
                    "<cbc:TaxExclusiveAmount>5</cbc:TaxExclusiveAmount>")
                 TOTALS("<cbc:TaxInclusiveAmount>7</cbc:TaxInclusiveAmount>")),
     {{"INVbedrag", "20"}, {"INVexclusiefBTW", "5"}, {"INVinclusiefBTW", "7"}}},
    {"TotalsAtOtherLevelsAreIgnored",
     invoice("<cbc:PayableAmount>5</cbc:PayableAmount><cbc:TaxAmount>3</cbc:TaxAmount>"
             SUBTOTAL("<cbc:TaxableAmount>1</cbc:TaxableAmount>")
             TOTALS("<cac:X><cbc:PayableAmount>1</cbc:PayableAmount></cac:X>")
             TAXTOTAL("<cac:X><cbc:TaxAmount>4</cbc:TaxAmount></cac:X>")),
     {}},
};
// Amounts are stored as numbers, so "42.50" is expected as 42.5 and "121.00" as 121. BTWtotaal is
// replaced while the subtotal arrays grow: amounts 10 and then 12 give 12, the third tax total
// without an amount leaves that 12 alone, and the subtotals of the first total remain. The four
// BTWSUB arrays fill independently too. When just the second subtotal has a category name,
// "Tweede" sits at index 0 while its taxable amount 20 sits at index 1.
KESTRILA_FIELD_TABLE(TotalsSection, kTotalsCases);

// Which percents of a document's tax subtotal reach BTWSUBpercentage: "own"
// is the subtotal's own percent, "cat" one of its tax category.
const std::vector<FieldCase> kSubtotalPercentCases = {
    {"OwnThenCatGivesOwn", invoice(TAXTOTAL(SUBTOTAL(PERCENT("21") CATEGORY(PERCENT("9"))))), {{"BTWSUBpercentage", "[21]"}}},
    {"CatOnlyGivesTheFirstCat",
     invoice(TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9") PERCENT("6")) CATEGORY(PERCENT("21"))))), {{"BTWSUBpercentage", "[9]"}}},
    {"CatThenOwnGivesBoth", invoice(TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9")) PERCENT("21")))), {{"BTWSUBpercentage", "[9, 21]"}}},
    {"OwnTwiceGivesBoth", invoice(TAXTOTAL(SUBTOTAL(PERCENT("21") PERCENT("9")))), {{"BTWSUBpercentage", "[21, 9]"}}},
    {"EmptyOwnThenCatGivesCat", invoice(TAXTOTAL(SUBTOTAL(NO_PERCENT CATEGORY(PERCENT("9"))))), {{"BTWSUBpercentage", "[9]"}}},
    {"NoneOrOnlyEmptyGiveNothing", invoice(TAXTOTAL(SUBTOTAL("") SUBTOTAL(NO_PERCENT CATEGORY(NO_PERCENT)))), {}},
    {"FlagStartsClearInEverySubtotal", invoice(TAXTOTAL(SUBTOTAL(PERCENT("21")) SUBTOTAL(CATEGORY(PERCENT("9"))))),
     {{"BTWSUBpercentage", "[21, 9]"}}},
    {"FlagStartsClearInEveryTaxTotal", invoice(TAXTOTAL(SUBTOTAL(PERCENT("21"))) TAXTOTAL(SUBTOTAL(CATEGORY(PERCENT("9"))))),
     {{"BTWSUBpercentage", "[21, 9]"}}},
};
// The flag here works differently from the one for lines in two ways. It is cleared for each
// subtotal instead of once for the whole line: category percents 21 and 9 in two subtotals give
// [21, 9] in the document but [21] in a line. And an empty own percent does not set it, so an
// empty one followed by category 9 gives [9] here and nothing in a line. The own percent is
// appended whenever it has text, which explains [9, 21] and [21, 9] for the mixed and repeated
// cases. Merging both readers into one routine would break one of the two tables.
KESTRILA_FIELD_TABLE(SubtotalPercent, kSubtotalPercentCases);

// --- Supplier party ----------------------------------------------------

const std::vector<FieldCase> kSupplierCases = {
    {"NameIdentifiersAndContact",
     invoice(SUPPLIER("<cbc:WebsiteURI>https://lev.example</cbc:WebsiteURI>" PARTY_ID("BTW", "NL001B01") PARTY_ID("KVK", "12345678")
                      "<cac:PartyName><cbc:Name>Lev BV</cbc:Name></cac:PartyName>"
                      "<cac:Contact><cbc:Name>Jan</cbc:Name><cbc:Telephone>030-1</cbc:Telephone><cbc:Telefax>030-2</cbc:Telefax>"
                      "<cbc:ElectronicMail>jan@lev.example</cbc:ElectronicMail></cac:Contact>"
                      "<cac:Person><cbc:FirstName>Jan</cbc:FirstName><cbc:FamilyName>Vries</cbc:FamilyName>"
                      "<cbc:MiddleName>de</cbc:MiddleName></cac:Person>")),
     {{"LEVwebsite", "https://lev.example"}, {"LEVvatNR", "NL001B01"}, {"LEVkvkNR", "12345678"}, {"LEVname", "Lev BV"},
      {"LEVcontactpersoon", "Jan"}, {"LEVphone", "030-1"}, {"LEVfax", "030-2"}, {"LEVemail", "jan@lev.example"},
      {"LEVcontactPachternaam", "Vries"}}},
    {"VatIdThenTaxSchemeGivesTaxScheme", invoice(SUPPLIER(PARTY_ID("BTW", "A") TAX_SCHEME("B"))), {{"LEVvatNR", "B"}}},
    {"TaxSchemeThenVatIdGivesVatId", invoice(SUPPLIER(TAX_SCHEME("B") PARTY_ID("BTW", "A"))), {{"LEVvatNR", "A"}}},
    {"KvkIdThenLegalEntityGivesLegalEntity", invoice(SUPPLIER(PARTY_ID("KVK", "A") LEGAL_ENTITY("B"))), {{"LEVkvkNR", "B"}}},
    {"LegalEntityThenKvkIdGivesKvkId", invoice(SUPPLIER(LEGAL_ENTITY("B") PARTY_ID("KVK", "A"))), {{"LEVkvkNR", "A"}}},
    {"LastSourceWinsAcrossParties",
     invoice(SUPPLIER(PARTY_ID("BTW", "A")) SUPPLIER(TAX_SCHEME("B")) SUPPLIER(TAX_SCHEME("C") PARTY_ID("BTW", "D"))),
     {{"LEVvatNR", "D"}}},
    {"EmptyCompanyIdsKeepTheIdentifiers",
     invoice(SUPPLIER(PARTY_ID("BTW", "V") PARTY_ID("KVK", "K") TAX_SCHEME("") LEGAL_ENTITY(""))),
     {{"LEVvatNR", "V"}, {"LEVkvkNR", "K"}}},
    {"EachIdOfOneIdentificationIsJudgedAlone",
     invoice(SUPPLIER("<cac:PartyIdentification><cbc:ID schemeAgencyName=\"KVK\">K</cbc:ID>"
                      "<cbc:ID schemeAgencyName=\"BTW\">V</cbc:ID></cac:PartyIdentification>")),
     {{"LEVvatNR", "V"}, {"LEVkvkNR", "K"}}},
    {"IdWithoutSchemeAgencyNameIsIgnored",
     invoice(SUPPLIER("<cac:PartyIdentification><cbc:ID schemeID=\"0106\" schemeAgencyID=\"ZZZ\">12345678</cbc:ID><cbc:ID/>"
                      "<cbc:ID schemeName=\"BTW\">X</cbc:ID><cbc:ID>Y</cbc:ID></cac:PartyIdentification>")),
     {}},
    {"OtherAgencyNamesAreIgnored",
     invoice(SUPPLIER(PARTY_ID("btw", "1") PARTY_ID("Btw", "2") PARTY_ID("kvk", "3") PARTY_ID("KvK", "4") PARTY_ID("BTW ", "5")
                      PARTY_ID(" KVK", "6") PARTY_ID("", "7") PARTY_ID("VAT", "8") PARTY_ID("BTWKVK", "9"))),
     {}},
    {"AgencyNameOnTheIdentificationIsNotLookedAt",
     invoice(SUPPLIER("<cac:PartyIdentification schemeAgencyName=\"BTW\"><cbc:ID>X</cbc:ID></cac:PartyIdentification>")), {}},
    {"EmptyGuardedLeavesKeepEarlierValues",
     invoice(SUPPLIER("<cbc:WebsiteURI>W</cbc:WebsiteURI><cbc:WebsiteURI/>"
                      "<cac:PartyName><cbc:Name>N</cbc:Name></cac:PartyName><cac:PartyName><cbc:Name/></cac:PartyName>"
                      "<cac:Contact><cbc:Name>C</cbc:Name><cbc:Telephone>T</cbc:Telephone><cbc:Telefax>F</cbc:Telefax>"
                      "<cbc:ElectronicMail>E</cbc:ElectronicMail></cac:Contact>"
                      "<cac:Contact><cbc:Name/><cbc:Telephone/><cbc:Telefax/><cbc:ElectronicMail/></cac:Contact>"
                      LEGAL_ENTITY("K") LEGAL_ENTITY("") TAX_SCHEME("V") TAX_SCHEME("")
                      "<cac:Person><cbc:FamilyName>P</cbc:FamilyName></cac:Person><cac:Person><cbc:FamilyName/></cac:Person>")),
     {{"LEVwebsite", "W"}, {"LEVname", "N"}, {"LEVcontactpersoon", "C"}, {"LEVphone", "T"}, {"LEVfax", "F"},
      {"LEVemail", "E"}, {"LEVkvkNR", "K"}, {"LEVvatNR", "V"}, {"LEVcontactPachternaam", "P"}}},
    {"TwoContactsCombineLeafByLeaf",
     invoice(SUPPLIER("<cac:Contact><cbc:Name>N1</cbc:Name><cbc:Telephone>T1</cbc:Telephone></cac:Contact>"
                      "<cac:Contact><cbc:Name>N2</cbc:Name></cac:Contact>")),
     {{"LEVcontactpersoon", "N2"}, {"LEVphone", "T1"}}},
    {"SeveralPartiesAndSupplierPartiesCombine",
     invoice("<cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>A</cbc:Name></cac:PartyName>"
             "<cbc:WebsiteURI>W</cbc:WebsiteURI></cac:Party>"
             "<cac:Party><cac:PartyName><cbc:Name>B</cbc:Name></cac:PartyName></cac:Party></cac:AccountingSupplierParty>"
             SUPPLIER("<cac:Contact><cbc:Telephone>P</cbc:Telephone></cac:Contact>")),
     {{"LEVname", "B"}, {"LEVwebsite", "W"}, {"LEVphone", "P"}}},
    {"OnlyChildrenOfPartyAreRead",
     invoice("<cac:AccountingSupplierParty><cac:PartyName><cbc:Name>X</cbc:Name></cac:PartyName>"
             PARTY_ID("BTW", "X") "<cac:Contact><cbc:Name>X</cbc:Name></cac:Contact>" LEGAL_ENTITY("X")
             "<cac:Person><cbc:FamilyName>X</cbc:FamilyName></cac:Person>" TAX_SCHEME("X") "<cbc:WebsiteURI>X</cbc:WebsiteURI>"
             "<cac:Party><cac:Party><cac:PartyName><cbc:Name>nested</cbc:Name></cac:PartyName></cac:Party></cac:Party>"
             "</cac:AccountingSupplierParty>"),
     {}},
    {"LeafNamesAtOtherLevelsAreIgnored",
     invoice(SUPPLIER("<cbc:Name>X</cbc:Name><cbc:CompanyID>X</cbc:CompanyID><cbc:ID schemeAgencyName=\"BTW\">X</cbc:ID>"
                      "<cbc:Telephone>X</cbc:Telephone><cbc:FamilyName>X</cbc:FamilyName>"
                      "<cac:PartyLegalEntity><cbc:ID schemeAgencyName=\"KVK\">X</cbc:ID><cbc:RegistrationName>X</cbc:RegistrationName></cac:PartyLegalEntity>"
                      "<cac:PartyTaxScheme><cbc:ID schemeAgencyName=\"BTW\">X</cbc:ID></cac:PartyTaxScheme>"
                      "<cac:Person><cbc:FirstName>X</cbc:FirstName><cbc:Name>X</cbc:Name></cac:Person>"
                      "<cac:PartyName><cbc:RegistrationName>X</cbc:RegistrationName></cac:PartyName>"
                      "<cac:Contact><cbc:ID>X</cbc:ID></cac:Contact>")),
     {}},
};
// LEVvatNR and LEVkvkNR each have two sources, and neither source has priority: the last one in
// document order wins, even across several supplier parties. The sequence A, B, C, D, mixed from
// identifications and tax schemes, ends as D. An empty CompanyID does not count as a later value.
// The agency name is compared exactly, so "btw", "BTW " and "BTWKVK" all fail to match. The row
// with the value X at misplaced levels guards against a reader that searches for leaf names at any
// depth instead of following the path from Party.
KESTRILA_FIELD_TABLE(SupplierSection, kSupplierCases);

// A supplier's postal address goes to the LEVPA fields and its physical location to the LEVVL
// fields. Thirteen is seven postal fields plus six physical ones, as the post box exists just for
// the postal address. The first row lists fourteen values because it also puts a party name
// between the two addresses, checking that reading goes on correctly after the first address has
// closed. Both addresses get different text for each leaf, so a mix-up between the two sets shows.
const std::vector<FieldCase> kSupplierAddressCases = {
    {"BothAddressesFillThirteenFields",
     invoice(SUPPLIER(PHYSICAL("<cbc:StreetName>Industrieweg</cbc:StreetName><cbc:BuildingNumber>77</cbc:BuildingNumber>"
                               "<cbc:CityName>Antwerpen</cbc:CityName><cbc:PostalZone>2000</cbc:PostalZone>" COUNTRY("BE", "België"))
                      "<cac:PartyName><cbc:Name>Lev</cbc:Name></cac:PartyName>"
                      POSTAL("<cbc:Postbox>Postbus 12</cbc:Postbox><cbc:StreetName>Hoofdstraat</cbc:StreetName>"
                             "<cbc:BuildingNumber>1a</cbc:BuildingNumber><cbc:CityName>Utrecht</cbc:CityName>"
                             "<cbc:PostalZone>3511 AB</cbc:PostalZone>" COUNTRY("NL", "Nederland")))),
     {{"LEVVLstreet", "Industrieweg"}, {"LEVVLnumber", "77"}, {"LEVVLcity", "Antwerpen"}, {"LEVVLzipcode", "2000"},
      {"LEVVLcountrycode", "BE"}, {"LEVVLcountryname", "België"}, {"LEVname", "Lev"}, {"LEVPApostbox", "Postbus 12"},
      {"LEVPAstreet", "Hoofdstraat"}, {"LEVPAnumber", "1a"}, {"LEVPAcity", "Utrecht"}, {"LEVPAzipcode", "3511 AB"},
      {"LEVPAcountrycode", "NL"}, {"LEVPAcountryname", "Nederland"}}},
    {"PostboxOfPhysicalLocationIsIgnored", invoice(SUPPLIER(PHYSICAL("<cbc:Postbox>12</cbc:Postbox>"))), {}},
    {"AddressLeavesOutsideTheirAddressAreIgnored",
     invoice(SUPPLIER("<cac:PhysicalLocation><cbc:StreetName>X</cbc:StreetName><cbc:CityName>X</cbc:CityName>" COUNTRY("X", "X")
                      "</cac:PhysicalLocation><cac:Address><cbc:StreetName>X</cbc:StreetName></cac:Address>"
                      POSTAL("<cac:Address><cbc:StreetName>X</cbc:StreetName>" COUNTRY("X", "X") "</cac:Address>"
                             "<cbc:IdentificationCode>X</cbc:IdentificationCode><cbc:Name>X</cbc:Name>")
                      PHYSICAL("<cbc:IdentificationCode>X</cbc:IdentificationCode><cbc:Name>X</cbc:Name>")
                      "<cac:PartyLegalEntity><cac:RegistrationAddress><cbc:CityName>X</cbc:CityName></cac:RegistrationAddress></cac:PartyLegalEntity>")),
     {}},
    {"OtherAddressChildrenAreIgnored",
     invoice(SUPPLIER(POSTAL("<cbc:ID>1</cbc:ID><cbc:AdditionalStreetName>X</cbc:AdditionalStreetName><cbc:Department>X</cbc:Department>"
                             "<cbc:CountrySubentity>X</cbc:CountrySubentity><cac:AddressLine><cbc:Line>X</cbc:Line></cac:AddressLine>")
                      PHYSICAL("<cbc:AdditionalStreetName>X</cbc:AdditionalStreetName><cac:AddressLine><cbc:Line>X</cbc:Line></cac:AddressLine>"))),
     {}},
    {"EmptyLeafKeepsTheEarlierValue",
     invoice(SUPPLIER(POSTAL("<cbc:CityName>Utrecht</cbc:CityName>") POSTAL("<cbc:CityName/>") PHYSICAL("<cbc:CityName>Gent</cbc:CityName>")
                      PHYSICAL("<cbc:CityName></cbc:CityName>"))),
     {{"LEVPAcity", "Utrecht"}, {"LEVVLcity", "Gent"}}},
    {"TwoPostalAddressesCombineLeafByLeaf",
     invoice(SUPPLIER(POSTAL("<cbc:StreetName>S1</cbc:StreetName><cbc:Postbox>P1</cbc:Postbox>"
                             "<cac:Country><cbc:IdentificationCode>NL</cbc:IdentificationCode></cac:Country>")
                      POSTAL("<cbc:StreetName>S2</cbc:StreetName>"))),
     {{"LEVPAstreet", "S2"}, {"LEVPApostbox", "P1"}, {"LEVPAcountrycode", "NL"}}},
    {"TwoCountriesCombineLeafByLeaf",
     invoice(SUPPLIER(POSTAL(COUNTRY("NL", "Nederland") "<cac:Country><cbc:Name>Holland</cbc:Name></cac:Country>")
                      PHYSICAL("<cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country>" COUNTRY("AT", "Österreich")))),
     {{"LEVPAcountrycode", "NL"}, {"LEVPAcountryname", "Holland"}, {"LEVVLcountrycode", "AT"}, {"LEVVLcountryname", "Österreich"}}},
    {"SeveralLocationsAndAddresses",
     invoice(SUPPLIER("<cac:PhysicalLocation><cac:Address><cbc:StreetName>A</cbc:StreetName></cac:Address>"
                      "<cac:Address><cbc:CityName>B</cbc:CityName></cac:Address></cac:PhysicalLocation>"
                      PHYSICAL("<cbc:StreetName>C</cbc:StreetName>"))),
     {{"LEVVLstreet", "C"}, {"LEVVLcity", "B"}}},
    {"AddressTextIsStoredAsFound",
     invoice(SUPPLIER(POSTAL("<cbc:BuildingNumber>12-bis</cbc:BuildingNumber><cbc:PostalZone> 1234 ab </cbc:PostalZone>"
                             "<cac:Country><cbc:IdentificationCode>nl</cbc:IdentificationCode></cac:Country>"))),
     {{"LEVPAnumber", "12-bis"}, {"LEVPAzipcode", " 1234 ab "}, {"LEVPAcountrycode", "nl"}}},
    {"OtherPrefixesAreNotRecognised",
     invoice(SUPPLIER("<ubl:PostalAddress xmlns:ubl=\"urn:x\"><cbc:StreetName>X</cbc:StreetName></ubl:PostalAddress>"
                      POSTAL("<StreetName>X</StreetName><c:CityName xmlns:c=\"urn:x\">X</c:CityName>")
                      "<PhysicalLocation><cac:Address><cbc:StreetName>X</cbc:StreetName></cac:Address></PhysicalLocation>")),
     {}},
};
// Addresses of the same kind merge leaf by leaf instead of starting afresh. With street A and city
// B in two addresses of one location and street C in a second location, the outcome is street C
// and city B. A consequence to keep in mind is that the result can combine parts of different
// addresses. Country codes are not normalised, so "nl" stays lower case, and the postal code keeps
// its surrounding spaces. Elements without a prefix, or with another prefix bound to "urn:x", are
// not recognised.
KESTRILA_FIELD_TABLE(SupplierAddress, kSupplierAddressCases);

// --- Customer party ----------------------------------------------------

const std::vector<FieldCase> kCustomerCases = {
    {"AccountNameIdentifiersAndContact",
     invoice("<cac:AccountingCustomerParty><cbc:SupplierAssignedAccountID>K-981</cbc:SupplierAssignedAccountID><cac:Party>"
             PARTY_ID("BTW", "NL009B02") PARTY_ID("KVK", "87654321") "<cac:PartyName><cbc:Name>Afnemer NV</cbc:Name></cac:PartyName>"
             "<cac:Contact><cbc:Name>Piet</cbc:Name><cbc:Telephone>038-1</cbc:Telephone><cbc:Telefax>038-2</cbc:Telefax>"
             "<cbc:ElectronicMail>piet@afn.example</cbc:ElectronicMail></cac:Contact></cac:Party></cac:AccountingCustomerParty>"),
     {{"DEBnummer", "K-981"}, {"DEBvatNR", "NL009B02"}, {"DEBkvkNR", "87654321"}, {"DEBname", "Afnemer NV"},
      {"DEBcontactperson", "Piet"}, {"DEBphone", "038-1"}, {"DEBfax", "038-2"}, {"DEBemail", "piet@afn.example"}}},
    {"VatIdThenTaxSchemeGivesTaxScheme", invoice(CUSTOMER(PARTY_ID("BTW", "A") TAX_SCHEME("B"))), {{"DEBvatNR", "B"}}},
    {"TaxSchemeThenVatIdGivesVatId", invoice(CUSTOMER(TAX_SCHEME("B") PARTY_ID("BTW", "A"))), {{"DEBvatNR", "A"}}},
    {"EmptyTaxSchemeKeepsVatId", invoice(CUSTOMER(PARTY_ID("BTW", "A") TAX_SCHEME(""))), {{"DEBvatNR", "A"}}},
    {"LaterOfTwoTaxSchemes", invoice(CUSTOMER(TAX_SCHEME("A") "<cac:PartyTaxScheme><cbc:CompanyID>B</cbc:CompanyID><cac:TaxScheme>"
                                              "<cbc:ID>GST</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>")),
     {{"DEBvatNR", "B"}}},
    {"EachIdOfOneIdentificationIsJudgedAlone",
     invoice(CUSTOMER("<cac:PartyIdentification><cbc:ID schemeAgencyName=\"BTW\">V</cbc:ID><cbc:ID schemeID=\"0190\">X</cbc:ID>"
                      "<cbc:ID schemeAgencyName=\"KVK\">K</cbc:ID></cac:PartyIdentification>")),
     {{"DEBvatNR", "V"}, {"DEBkvkNR", "K"}}},
    {"OtherAgencyNamesAreIgnored", invoice(CUSTOMER(PARTY_ID("btw", "1") PARTY_ID("Kvk", "2") PARTY_ID("", "3") PARTY_ID("KVK ", "4"))), {}},
    {"NameOfPartyNameAndOfContact",
     invoice(CUSTOMER("<cbc:Name>X</cbc:Name><cac:Contact><cbc:Name>C</cbc:Name></cac:Contact>"
                      "<cac:PartyName><cbc:Name>P</cbc:Name></cac:PartyName>")),
     {{"DEBname", "P"}, {"DEBcontactperson", "C"}}},
    {"SupplierOnlyElementsAreIgnoredForTheCustomer",
     invoice(CUSTOMER("<cbc:WebsiteURI>w</cbc:WebsiteURI>" LEGAL_ENTITY("L") "<cac:Person><cbc:FamilyName>F</cbc:FamilyName></cac:Person>"
                      "<cbc:SupplierAssignedAccountID>S</cbc:SupplierAssignedAccountID><cbc:ID schemeAgencyName=\"BTW\">X</cbc:ID>"
                      "<cbc:CompanyID>X</cbc:CompanyID><cac:PartyTaxScheme><cbc:ID schemeAgencyName=\"BTW\">X</cbc:ID></cac:PartyTaxScheme>")),
     {}},
    {"OnlyChildrenOfPartyAreRead",
     invoice("<cac:AccountingCustomerParty><cac:PartyName><cbc:Name>X</cbc:Name></cac:PartyName>" PARTY_ID("KVK", "X")
             "<cac:Contact><cbc:Telephone>X</cbc:Telephone></cac:Contact>" TAX_SCHEME("X")
             POSTAL("<cbc:CityName>X</cbc:CityName>") "</cac:AccountingCustomerParty>"),
     {}},
    {"TwoContactsCombineLeafByLeaf",
     invoice(CUSTOMER("<cac:Contact><cbc:Name>N</cbc:Name><cbc:Telephone>T1</cbc:Telephone><cbc:Telefax>F</cbc:Telefax>"
                      "<cbc:ElectronicMail>E</cbc:ElectronicMail></cac:Contact><cac:Contact><cbc:Telephone>T2</cbc:Telephone></cac:Contact>")),
     {{"DEBcontactperson", "N"}, {"DEBphone", "T2"}, {"DEBfax", "F"}, {"DEBemail", "E"}}},
    {"EmptyGuardedLeavesKeepEarlierValues",
     invoice("<cac:AccountingCustomerParty><cbc:SupplierAssignedAccountID>S</cbc:SupplierAssignedAccountID>"
             "<cbc:SupplierAssignedAccountID/><cac:Party><cac:PartyName><cbc:Name>N</cbc:Name></cac:PartyName>"
             "<cac:PartyName><cbc:Name/></cac:PartyName><cac:Contact><cbc:Telefax>F</cbc:Telefax></cac:Contact>"
             "<cac:Contact><cbc:Name/><cbc:Telephone/><cbc:Telefax/><cbc:ElectronicMail/></cac:Contact>"
             "</cac:Party></cac:AccountingCustomerParty>"),
     {{"DEBnummer", "S"}, {"DEBname", "N"}, {"DEBfax", "F"}}},
    {"SeveralPartiesAndCustomerPartiesCombine",
     invoice("<cac:AccountingCustomerParty><cac:Party><cac:PartyName><cbc:Name>A</cbc:Name></cac:PartyName>"
             "<cac:Contact><cbc:ElectronicMail>E</cbc:ElectronicMail></cac:Contact></cac:Party>"
             "<cac:Party><cac:PartyName><cbc:Name>B</cbc:Name></cac:PartyName></cac:Party></cac:AccountingCustomerParty>"
             "<cac:AccountingCustomerParty><cbc:SupplierAssignedAccountID>N2</cbc:SupplierAssignedAccountID>"
             "<cac:Party><cac:Contact><cbc:Telephone>P</cbc:Telephone></cac:Contact></cac:Party></cac:AccountingCustomerParty>"),
     {{"DEBname", "B"}, {"DEBemail", "E"}, {"DEBphone", "P"}, {"DEBnummer", "N2"}}},
    {"SupplierAndCustomerWriteTheirOwnFields",
     invoice(SUPPLIER("<cac:PartyName><cbc:Name>L</cbc:Name></cac:PartyName>" PARTY_ID("BTW", "LV") POSTAL("<cbc:CityName>LC</cbc:CityName>"))
                 CUSTOMER("<cac:PartyName><cbc:Name>D</cbc:Name></cac:PartyName>" PARTY_ID("BTW", "DV") POSTAL("<cbc:CityName>DC</cbc:CityName>"))),
     {{"LEVname", "L"}, {"LEVvatNR", "LV"}, {"LEVPAcity", "LC"}, {"DEBname", "D"}, {"DEBvatNR", "DV"}, {"DEBPAcity", "DC"}}},
};
// The customer side resembles the supplier side but reads fewer elements, and the rows protect
// that difference. The website, the legal entity and the person are ignored for a customer, so
// DEBkvkNR comes just from an identification with agency "KVK". In return there is DEBnummer, read
// beside Party. The last row gives both parties a name, a VAT id and a city with distinct values,
// so a shared party routine that writes to the wrong side's fields would be caught.
KESTRILA_FIELD_TABLE(CustomerSection, kCustomerCases);

// Here the postal address fills the DEBPA fields and the physical location the DEBFL fields, again
// seven and six. The first row differs from its supplier counterpart in order: the postal address
// comes first, the post box follows the postal code and the physical city precedes the building
// number. Results must not depend on the sequence in which addresses or their leaves appear.
// PostboxOfPhysicalLocationIsIgnored adds a postal box "34" after the ignored "12" to show that
// the real field still works.
const std::vector<FieldCase> kCustomerAddressCases = {
    {"BothAddressesFillThirteenFields",
     invoice(CUSTOMER(POSTAL("<cbc:StreetName>Grand-Rue</cbc:StreetName><cbc:BuildingNumber>21</cbc:BuildingNumber>"
                             "<cbc:CityName>Luxemburg</cbc:CityName><cbc:PostalZone>L-1661</cbc:PostalZone>"
                             "<cbc:Postbox>PF 99</cbc:Postbox>" COUNTRY("LU", "Luxemburg"))
                      PHYSICAL("<cbc:StreetName>Rue de la Gare</cbc:StreetName><cbc:CityName>Lille</cbc:CityName>"
                               "<cbc:BuildingNumber>5</cbc:BuildingNumber><cbc:PostalZone>59000</cbc:PostalZone>" COUNTRY("FR", "Frankrijk")))),
     {{"DEBPAstreet", "Grand-Rue"}, {"DEBPAnumber", "21"}, {"DEBPAcity", "Luxemburg"}, {"DEBPAzipcode", "L-1661"},
      {"DEBPApostbox", "PF 99"}, {"DEBPAcountrycode", "LU"}, {"DEBPAcountryname", "Luxemburg"}, {"DEBFLstreet", "Rue de la Gare"},
      {"DEBFLcity", "Lille"}, {"DEBFLnumber", "5"}, {"DEBFLzipcode", "59000"}, {"DEBFLcountrycode", "FR"},
      {"DEBFLcountryname", "Frankrijk"}}},
    {"PostboxOfPhysicalLocationIsIgnored", invoice(CUSTOMER(PHYSICAL("<cbc:Postbox>12</cbc:Postbox>") POSTAL("<cbc:Postbox>34</cbc:Postbox>"))),
     {{"DEBPApostbox", "34"}}},
    {"AddressLeavesOutsideTheirAddressAreIgnored",
     invoice(CUSTOMER("<cac:PhysicalLocation><cbc:StreetName>X</cbc:StreetName><cbc:CityName>X</cbc:CityName>" COUNTRY("X", "X")
                      "</cac:PhysicalLocation><cac:Address><cbc:StreetName>X</cbc:StreetName></cac:Address>"
                      POSTAL("<cac:Address><cbc:CityName>X</cbc:CityName></cac:Address>")
                      "<cac:PartyTaxScheme><cac:RegistrationAddress><cbc:CityName>X</cbc:CityName></cac:RegistrationAddress></cac:PartyTaxScheme>")),
     {}},
    {"OtherAddressChildrenAreIgnored",
     invoice(CUSTOMER(POSTAL("<cbc:AdditionalStreetName>X</cbc:AdditionalStreetName><cac:AddressLine><cbc:Line>X</cbc:Line></cac:AddressLine>"
                             "<cbc:CountrySubentity>X</cbc:CountrySubentity>")
                      PHYSICAL("<cbc:Department>X</cbc:Department>"))),
     {}},
    {"EmptyCityKeepsTheEarlierCity", invoice(CUSTOMER(POSTAL("<cbc:CityName>Zwolle</cbc:CityName>") POSTAL("<cbc:CityName/>"))),
     {{"DEBPAcity", "Zwolle"}}},
    {"TwoPostalAddressesCombineLeafByLeaf",
     invoice(CUSTOMER(POSTAL("<cbc:StreetName>S1</cbc:StreetName><cbc:CityName>C1</cbc:CityName>") POSTAL("<cbc:StreetName>S2</cbc:StreetName>"))),
     {{"DEBPAstreet", "S2"}, {"DEBPAcity", "C1"}}},
    {"TwoCountriesCombineLeafByLeaf",
     invoice(CUSTOMER(POSTAL(COUNTRY("NL", "Nederland") COUNTRY("BE", "België"))
                      PHYSICAL(COUNTRY("FR", "Frankrijk") "<cac:Country><cbc:Name>France</cbc:Name></cac:Country>"))),
     {{"DEBPAcountrycode", "BE"}, {"DEBPAcountryname", "België"}, {"DEBFLcountrycode", "FR"}, {"DEBFLcountryname", "France"}}},
    {"NameOutsideCountryFillsNoName",
     invoice(CUSTOMER(POSTAL("<cbc:Name>X</cbc:Name>") "<cac:PartyName><cbc:Name>P</cbc:Name></cac:PartyName>"
                      "<cac:Contact><cbc:Name>C</cbc:Name></cac:Contact>")),
     {{"DEBname", "P"}, {"DEBcontactperson", "C"}}},
    {"OtherPrefixesAreNotRecognised",
     invoice(CUSTOMER("<PostalAddress><cbc:StreetName>X</cbc:StreetName></PostalAddress>"
                      "<cac:PhysicalLocation><Address><cbc:StreetName>X</cbc:StreetName></Address></cac:PhysicalLocation>"
                      POSTAL("<ubl:CityName xmlns:ubl=\"urn:x\">X</ubl:CityName>"))),
     {}},
};
// Three different elements use cbc:Name for a customer, and NameOutsideCountryFillsNoName
// separates them: directly in an address it is ignored, in cac:PartyName it gives DEBname, and in
// cac:Contact it gives DEBcontactperson. The country rows cover both ways of merging: a complete
// second country replaces code and name together, NL with BE, while one holding just a name leaves
// FR in place and turns "Frankrijk" into "France". The empty city is again expected to keep the
// earlier one.
KESTRILA_FIELD_TABLE(CustomerAddress, kCustomerAddressCases);

// --- Payment means -----------------------------------------------------

const std::vector<FieldCase> kPaymentCases = {
    {"CodeOnly", invoice(MEANS("<cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>")), {{"BETAALwijze", "30"}}},
    {"EveryLeaf",
     invoice(MEANS("<cbc:PaymentMeansCode>58</cbc:PaymentMeansCode><cbc:PaymentDueDate>2024-04-14</cbc:PaymentDueDate>"
                   "<cbc:InstructionNote>Vermeld factuurnummer</cbc:InstructionNote>"
                   PAYER(ID("NL91ABNA0417164300") BANK("ABNANL2A")) PAYEE(ID("NL02RABO0123456789") BANK("RABONL2U")))),
     {{"BETAALwijze", "58"}, {"BETAALdatum", "2024-04-14"}, {"BETAALinstructie", "Vermeld factuurnummer"},
      {"DEBIBAN", "NL91ABNA0417164300"}, {"BETAALrekening", "[\"NL02RABO0123456789\"]"}, {"BETAALrekeningBIC", "[\"RABONL2U\"]"}}},
    {"PayerBankIsReadNowhere", invoice(MEANS(PAYER(ID("P") BANK("B")) PAYER(BANK("")))), {{"DEBIBAN", "P"}}},
    {"PayeeWithoutBankShiftsLaterBanks", invoice(MEANS(PAYEE(ID("A") BANK("BA")) PAYEE(ID("B")) PAYEE(ID("C") BANK("BC")))),
     {{"BETAALrekening", "[\"A\", \"B\", \"C\"]"}, {"BETAALrekeningBIC", "[\"BA\", \"BC\"]"}}},
    {"PayeeWithoutOwnIdShiftsTheOtherWay", invoice(MEANS(PAYEE(BANK("B1")) PAYEE(ID("A2") BANK("B2")))),
     {{"BETAALrekening", "[\"A2\"]"}, {"BETAALrekeningBIC", "[\"B1\", \"B2\"]"}}},
    {"BankIdDirectlyUnderBranchIsIgnored",
     invoice(MEANS(PAYEE(ID("A") "<cac:FinancialInstitutionBranch><cbc:ID>X</cbc:ID></cac:FinancialInstitutionBranch>"))),
     {{"BETAALrekening", "[\"A\"]"}}},
    {"EveryBankIdOfAnAccountIsAppended",
     invoice(MEANS(PAYEE(ID("A") "<cac:FinancialInstitutionBranch><cac:FinancialInstitution>" ID("B1") "</cac:FinancialInstitution>"
                                 "<cac:FinancialInstitution>" ID("B2") "</cac:FinancialInstitution></cac:FinancialInstitutionBranch>"
                                 "<cac:FinancialInstitutionBranch><cac:FinancialInstitution>" ID("B3") ID("B4")
                                 "</cac:FinancialInstitution></cac:FinancialInstitutionBranch>"))),
     {{"BETAALrekening", "[\"A\"]"}, {"BETAALrekeningBIC", "[\"B1\", \"B2\", \"B3\", \"B4\"]"}}},
    {"EmptyPayeeIdsAppendNothing", invoice(MEANS(PAYEE("<cbc:ID/>" BANK("")))), {}},
    {"TwoPaymentMeans",
     invoice(MEANS("<cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>" PAYEE(ID("A")))
                 MEANS("<cbc:PaymentMeansCode>58</cbc:PaymentMeansCode>" PAYEE(ID("B")))),
     {{"BETAALwijze", "58"}, {"BETAALrekening", "[\"A\", \"B\"]"}}},
    {"EmptyLaterLeavesKeepEarlierValues",
     invoice(MEANS("<cbc:PaymentMeansCode>30</cbc:PaymentMeansCode><cbc:PaymentDueDate>D1</cbc:PaymentDueDate>"
                   "<cbc:InstructionNote>I</cbc:InstructionNote>" PAYER(ID("P")))
                 MEANS("<cbc:PaymentMeansCode/><cbc:PaymentDueDate/><cbc:InstructionNote/>" PAYER("<cbc:ID/>"))),
     {{"BETAALwijze", "30"}, {"BETAALdatum", "D1"}, {"BETAALinstructie", "I"}, {"DEBIBAN", "P"}}},
    {"LastPayerWins", invoice(MEANS(PAYER(ID("P1")) PAYER(ID("P2")))), {{"DEBIBAN", "P2"}}},
    {"IdsCountOnlyInTheirAccount", invoice(MEANS(ID("X") PAYER(ID("P")) PAYEE(ID("Q")) BANK("Y"))),
     {{"DEBIBAN", "P"}, {"BETAALrekening", "[\"Q\"]"}}},
    {"DueDateIsStoredAsWritten", invoice(MEANS("<cbc:PaymentDueDate>eind april</cbc:PaymentDueDate>")),
     {{"BETAALdatum", "eind april"}}},
    {"OtherChildrenAreIgnored",
     invoice(MEANS("<cbc:PaymentID>x</cbc:PaymentID><cac:CardAccount><cbc:PrimaryAccountNumberID>1</cbc:PrimaryAccountNumberID></cac:CardAccount>"
                   PAYEE("<cbc:Name>n</cbc:Name><cac:FinancialInstitution>" ID("Z") "</cac:FinancialInstitution>")
                   "<cac:PaymentMandate>" PAYER(ID("M")) "</cac:PaymentMandate>")
                 "<cbc:PaymentMeansCode>31</cbc:PaymentMeansCode>" PAYEE(ID("top"))),
     {}},
};
// Payee accounts and bank ids can drift apart in both directions. Payees A, B and C with banks for
// A and C give three accounts but [BA, BC], so index 1 pairs account B with C's bank. A first
// payee with a bank but no ID gives [A2] against [B1, B2], which pairs A2 with B1. One account
// with four bank ids adds all four. The last row places known elements under a mandate or straight
// under the invoice, where they must not be read. Due dates are kept as text, so "eind april"
// passes through unchanged.
KESTRILA_FIELD_TABLE(PaymentSection, kPaymentCases);

} // namespace
