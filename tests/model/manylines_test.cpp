// A long invoice is read in several runs at once; the line arrays must come
// out exactly as one pass in document order gives them, shifts included.

#include "readerharness.h"

#include <string>

using namespace kestrila::test;

namespace {

// Line i: every 7th has no description, every 11th two subtotal percents,
// every 13th an empty item name; other top-level elements stand between
// lines, and a line-level tax subtotal percent never leaks into a document
// subtotal.
std::string line(int i)
{
    std::string s = "<cac:InvoiceLine><cbc:ID>" + std::to_string(i) + "</cbc:ID>"
        + "<cbc:InvoicedQuantity>" + std::to_string(i % 5) + "</cbc:InvoicedQuantity>"
        + "<cac:TaxTotal><cac:TaxSubtotal><cbc:Percent>21</cbc:Percent></cac:TaxSubtotal>";
    if (i % 11 == 0)
        s += "<cac:TaxSubtotal><cbc:Percent>9</cbc:Percent></cac:TaxSubtotal>";
    s += "</cac:TaxTotal><cac:Item>";
    if (i % 7 != 0)
        s += "<cbc:Description>D" + std::to_string(i) + "</cbc:Description>";
    s += i % 13 == 0 ? std::string("<cbc:Name/>") : "<cbc:Name>N" + std::to_string(i) + "</cbc:Name>";
    s += "</cac:Item></cac:InvoiceLine>\n";
    return s;
}

} // namespace

TEST(ManyLines, ReadInRunsGivesTheArraysOfOnePass)
{
    constexpr int kLines = 9001;
    std::string body;
    body.reserve(kLines * 220);
    for (int i = 1; i <= kLines; ++i) {
        body += line(i);
        if (i == 4500)
            body += "<cac:TaxTotal><cac:TaxSubtotal><cbc:TaxableAmount>1</cbc:TaxableAmount>"
                    "<cac:TaxCategory><cbc:Percent>6</cbc:Percent></cac:TaxCategory></cac:TaxSubtotal></cac:TaxTotal>\n";
    }
    const ReadOutcome out = readBytes(QByteArray::fromStdString(invoice(body)));
    ASSERT_TRUE(out.messages.isEmpty());
    const UBLreader &r = out.record;

    QStringList ids, descriptions, names;
    QList<double> quantities, percents;
    for (int i = 1; i <= kLines; ++i) {
        ids << QString::number(i);
        quantities << double(i % 5);
        percents << 21.0;
        if (i % 11 == 0)
            percents << 9.0;
        if (i % 7 != 0)
            descriptions << QStringLiteral("D%1").arg(i);
        names << (i % 13 == 0 ? QString() : QStringLiteral("N%1").arg(i));
    }
    EXPECT_EQ(r.REGELnr, ids);
    EXPECT_EQ(r.REGELhoeveelheid, quantities);
    EXPECT_EQ(r.REGELbtwpercentage, percents);
    EXPECT_EQ(r.REGELitemomschrijving, descriptions);
    EXPECT_EQ(r.REGELitemNaam, names);
    EXPECT_EQ(r.BTWSUBpercentage, QList<double>{6.0});
    EXPECT_EQ(r.BTWSUBgrondslag, QList<double>{1.0});
}
