#!/usr/bin/env python3
"""Writes docs/sample-invoice.xml: a Dutch sample invoice whose attachment is a
one-page PDF made here (Helvetica text and a few lines, offsets computed)."""

import base64
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from minipdf import one_page_pdf  # noqa: E402


def pdf_document(lines):
    content = ["0.15 0.35 0.6 rg 50 770 495 40 re f", "1 1 1 rg BT /F1 20 Tf 62 782 Td (FACTUUR) Tj ET",
               "0 0 0 rg"]
    y = 720
    for size, text in lines:
        content.append(f"BT /F1 {size} Tf 62 {y} Td ({text}) Tj ET")
        y -= size + 10
    content.append("0.6 0.6 0.6 RG 1 w 50 300 m 545 300 l S")
    return one_page_pdf("\n".join(content).encode("latin-1"), helvetica=True)


PDF_LINES = [
    (14, "Bakkerij De Korenaar B.V."), (11, "Molenweg 12, 8011 AB Zwolle"), (11, ""),
    (12, "Factuurnummer: INV-2024-117"), (12, "Factuurdatum: 2024-05-02"), (11, ""),
    (11, "Onderhoud ovens, mei 2024            4 x 85,00      340,00"),
    (11, "Reinigingsmiddel                     2 x 12,50       25,00"), (11, ""),
    (12, "Totaal exclusief BTW                                365,00"),
    (12, "BTW 21%                                              71,40"),
    (12, "BTW 9%                                                2,25"),
    (13, "Te betalen                                          438,65"),
]

TEMPLATE = """<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:kestrila:ubl:Invoice-2"
         xmlns:cac="urn:kestrila:ubl:CommonAggregateComponents-2"
         xmlns:cbc="urn:kestrila:ubl:CommonBasicComponents-2">
  <cbc:UBLVersionID>2.1</cbc:UBLVersionID>
  <cbc:ID>INV-2024-117</cbc:ID>
  <cbc:IssueDate>2024-05-02</cbc:IssueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:Note>Onderhoud mei</cbc:Note>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:InvoicePeriod>
    <cbc:StartDate>2024-05-01</cbc:StartDate>
    <cbc:EndDate>2024-05-31</cbc:EndDate>
  </cac:InvoicePeriod>
  <cac:AdditionalDocumentReference>
    <cbc:ID>INV-2024-117</cbc:ID>
    <cac:Attachment>
      <cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="INV-2024-117.pdf">
@PDF@
      </cbc:EmbeddedDocumentBinaryObject>
    </cac:Attachment>
  </cac:AdditionalDocumentReference>
  <cac:AccountingSupplierParty>
    <cac:Party>
      <cbc:WebsiteURI>https://korenaar.example</cbc:WebsiteURI>
      <cac:PartyIdentification><cbc:ID schemeAgencyName="KVK">56781234</cbc:ID></cac:PartyIdentification>
      <cac:PartyName><cbc:Name>Bakkerij De Korenaar B.V.</cbc:Name></cac:PartyName>
      <cac:PostalAddress>
        <cbc:StreetName>Molenweg</cbc:StreetName>
        <cbc:BuildingNumber>12</cbc:BuildingNumber>
        <cbc:CityName>Zwolle</cbc:CityName>
        <cbc:PostalZone>8011 AB</cbc:PostalZone>
        <cac:Country><cbc:IdentificationCode>NL</cbc:IdentificationCode></cac:Country>
      </cac:PostalAddress>
      <cac:PartyTaxScheme>
        <cbc:CompanyID>NL123456789B01</cbc:CompanyID>
        <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
      </cac:PartyTaxScheme>
      <cac:Contact>
        <cbc:Name>Anne de Vries</cbc:Name>
        <cbc:Telephone>038-1234567</cbc:Telephone>
        <cbc:ElectronicMail>factuur@korenaar.example</cbc:ElectronicMail>
      </cac:Contact>
    </cac:Party>
  </cac:AccountingSupplierParty>
  <cac:AccountingCustomerParty>
    <cbc:SupplierAssignedAccountID>D-4471</cbc:SupplierAssignedAccountID>
    <cac:Party>
      <cac:PartyName><cbc:Name>Lunchroom Het Hoekje</cbc:Name></cac:PartyName>
      <cac:PostalAddress>
        <cbc:StreetName>Kerkstraat</cbc:StreetName>
        <cbc:BuildingNumber>3</cbc:BuildingNumber>
        <cbc:CityName>Deventer</cbc:CityName>
        <cbc:PostalZone>7411 HB</cbc:PostalZone>
        <cac:Country><cbc:IdentificationCode>NL</cbc:IdentificationCode></cac:Country>
      </cac:PostalAddress>
      <cac:PartyTaxScheme>
        <cbc:CompanyID>NL987654321B01</cbc:CompanyID>
        <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme>
      </cac:PartyTaxScheme>
      <cac:Contact>
        <cbc:Name>Pieter Jansen</cbc:Name>
        <cbc:ElectronicMail>pieter@hethoekje.example</cbc:ElectronicMail>
      </cac:Contact>
    </cac:Party>
  </cac:AccountingCustomerParty>
  <cac:Delivery><cbc:ActualDeliveryDate>2024-05-31</cbc:ActualDeliveryDate></cac:Delivery>
  <cac:PaymentMeans>
    <cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>
    <cbc:PaymentDueDate>2024-06-01</cbc:PaymentDueDate>
    <cbc:InstructionNote>Graag factuurnummer vermelden</cbc:InstructionNote>
    <cac:PayeeFinancialAccount>
      <cbc:ID>NL91ABNA0417164300</cbc:ID>
      <cac:FinancialInstitutionBranch><cac:FinancialInstitution><cbc:ID>ABNANL2A</cbc:ID></cac:FinancialInstitution></cac:FinancialInstitutionBranch>
    </cac:PayeeFinancialAccount>
  </cac:PaymentMeans>
  <cac:PaymentTerms><cbc:Note>Betaling binnen 30 dagen</cbc:Note></cac:PaymentTerms>
  <cac:TaxTotal>
    <cbc:TaxAmount currencyID="EUR">73.65</cbc:TaxAmount>
    <cac:TaxSubtotal>
      <cbc:TaxableAmount currencyID="EUR">340.00</cbc:TaxableAmount>
      <cbc:TaxAmount currencyID="EUR">71.40</cbc:TaxAmount>
      <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Name>Hoog tarief</cbc:Name><cbc:Percent>21</cbc:Percent></cac:TaxCategory>
    </cac:TaxSubtotal>
    <cac:TaxSubtotal>
      <cbc:TaxableAmount currencyID="EUR">25.00</cbc:TaxableAmount>
      <cbc:TaxAmount currencyID="EUR">2.25</cbc:TaxAmount>
      <cac:TaxCategory><cbc:ID>AA</cbc:ID><cbc:Name>Laag tarief</cbc:Name><cbc:Percent>9</cbc:Percent></cac:TaxCategory>
    </cac:TaxSubtotal>
  </cac:TaxTotal>
  <cac:LegalMonetaryTotal>
    <cbc:TaxExclusiveAmount currencyID="EUR">365.00</cbc:TaxExclusiveAmount>
    <cbc:TaxInclusiveAmount currencyID="EUR">438.65</cbc:TaxInclusiveAmount>
    <cbc:PayableAmount currencyID="EUR">438.65</cbc:PayableAmount>
  </cac:LegalMonetaryTotal>
  <cac:InvoiceLine>
    <cbc:ID>1</cbc:ID>
    <cbc:InvoicedQuantity unitCode="HUR">4</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">340.00</cbc:LineExtensionAmount>
    <cac:TaxTotal><cbc:TaxAmount currencyID="EUR">71.40</cbc:TaxAmount></cac:TaxTotal>
    <cac:Item>
      <cbc:Description>Onderhoud ovens, mei 2024</cbc:Description>
      <cbc:Name>Onderhoud</cbc:Name>
      <cac:SellersItemIdentification><cbc:ID>ONH-01</cbc:ID></cac:SellersItemIdentification>
      <cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>21</cbc:Percent></cac:ClassifiedTaxCategory>
    </cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">85.00</cbc:PriceAmount><cbc:BaseQuantity unitCode="HUR">1</cbc:BaseQuantity></cac:Price>
  </cac:InvoiceLine>
  <cac:InvoiceLine>
    <cbc:ID>2</cbc:ID>
    <cbc:InvoicedQuantity unitCode="C62">2</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">25.00</cbc:LineExtensionAmount>
    <cac:TaxTotal><cbc:TaxAmount currencyID="EUR">2.25</cbc:TaxAmount></cac:TaxTotal>
    <cac:Item>
      <cbc:Description>Reinigingsmiddel</cbc:Description>
      <cbc:Name>Reiniger 5 l</cbc:Name>
      <cac:SellersItemIdentification><cbc:ID>REI-05</cbc:ID></cac:SellersItemIdentification>
      <cac:ClassifiedTaxCategory><cbc:ID>AA</cbc:ID><cbc:Percent>9</cbc:Percent></cac:ClassifiedTaxCategory>
    </cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">12.50</cbc:PriceAmount><cbc:BaseQuantity unitCode="C62">1</cbc:BaseQuantity></cac:Price>
  </cac:InvoiceLine>
</Invoice>
"""


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "docs",
                                                                  "sample-invoice.xml")
    encoded = base64.b64encode(pdf_document(PDF_LINES)).decode("ascii")
    wrapped = "\n".join(encoded[i:i + 76] for i in range(0, len(encoded), 76))
    with open(target, "w", encoding="utf-8") as f:
        f.write(TEMPLATE.replace("@PDF@", wrapped))


if __name__ == "__main__":
    main()
