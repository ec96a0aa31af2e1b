#pragma once

// Helpers for the reader tests: read a document into a fresh record while
// capturing the messages the reader shows, and compare records field by field.

#include "model/ublreader.h"
#include "platform/messagehook.h"
#include "tests/common/xmlfixtures.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace kestrila::test {

using testfixtures::entityBomb;

// Every message shown while the capture lives; the previous hook comes back
// when it ends.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList messages;

private:
    platform::MessageHook m_previous;
};

struct ReadOutcome
{
    UBLreader record;
    QStringList messages;
};

// A fresh record with UBLfile = path, read once.
ReadOutcome readFile(const QString &path);

// Writes the bytes to a file in a temporary folder and reads that file.
ReadOutcome readBytes(const QByteArray &bytes);

// A UBL invoice document whose document element holds body; the prefixes
// cbc and cac are bound to namespaces of their own, which the reader never
// looks at.
std::string invoice(const std::string &body);

// Field name -> value in text: texts as they are, bytes as lower-case hex,
// numbers in shortest form (21.5), arrays as ["a", "b"] or [21.5, 9].
using Fields = std::map<std::string, std::string>;

// Every field whose value differs from a fresh record's, UBLfile left out.
Fields changedFields(const UBLreader &record);

// The value of one field in the same notation; fails the test for an
// unknown name.
std::string fieldText(const UBLreader &record, const std::string &name);

// One row of a table of documents: reading xml sets exactly the fields in
// expected (every other field keeps its initial value) and shows nothing.
struct FieldCase
{
    std::string name; // letters and digits only: it names the test
    std::string xml;
    Fields expected;
};
void PrintTo(const FieldCase &c, std::ostream *os);
std::string caseName(const ::testing::TestParamInfo<FieldCase> &info);
void expectExactlyFields(const FieldCase &c);

// A parameterised suite over a table of FieldCase rows.
#define KESTRILA_FIELD_TABLE(Suite, table)                                                 \
    class Suite : public ::testing::TestWithParam<::kestrila::test::FieldCase>             \
    {                                                                                      \
    };                                                                                     \
    TEST_P(Suite, SetsExactlyTheListedFields) { ::kestrila::test::expectExactlyFields(GetParam()); } \
    INSTANTIATE_TEST_SUITE_P(, Suite, ::testing::ValuesIn(table), ::kestrila::test::caseName)

// Every text of the record (text fields, entries of text arrays and the
// attachment's bytes taken as Latin-1), for searching.
QStringList allTexts(const UBLreader &record);

} // namespace kestrila::test
