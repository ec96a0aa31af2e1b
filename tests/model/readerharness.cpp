/*
 * Runs the invoice reader on a file or on raw bytes and turns the resulting record into text that
 * tests can compare. readBytes writes a temporary file and passes its path to readFile, which
 * keeps a MessageCapture around the single Read() so that the messages end up beside the record.
 * changedFields and fieldText both build on allFields, which visits the record's fields and
 * renders them by type; expectExactlyFields joins reading and comparing for table tests. Captures
 * that overlap must end in reverse order, because each puts back the hook it replaced.
 */
#include "readerharness.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <type_traits>

namespace kestrila::test {

MessageCapture::MessageCapture()
{
    // The lambda holds a pointer to this object, so the capture must stay where it is until the
    // destructor has replaced the hook.
    m_previous = platform::setMessageHook([this](const QString &text) { messages.append(text); });
}

MessageCapture::~MessageCapture()
{
    platform::setMessageHook(std::move(m_previous));
}

ReadOutcome readFile(const QString &path)
{
    ReadOutcome outcome;
    MessageCapture capture;
    outcome.record.UBLfile = path;
    outcome.record.Read();
    // The list is copied because capture, and its messages with it, ends with this function.
    outcome.messages = capture.messages;
    return outcome;
}

ReadOutcome readBytes(const QByteArray &bytes)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("invoice.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    // Closing flushes buffered bytes, so the reader sees the whole document. The folder goes away
    // on return, after the read.
    file.close();
    return readFile(path);
}

std::string invoice(const std::string &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Invoice xmlns=\"urn:kestrila:ubl:Invoice-2\""
           " xmlns:cac=\"urn:kestrila:ubl:CommonAggregateComponents-2\""
           " xmlns:cbc=\"urn:kestrila:ubl:CommonBasicComponents-2\">"
           + body + "</Invoice>\n";
}

namespace {

std::string number(double value)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives "0.3", and 'g' drops
    // trailing zeros.
    return QString::number(value, 'g', 15).toStdString();
}

template <class T>
std::string asText(const T &value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return value.toStdString();
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return value.toHex().toStdString();
    } else if constexpr (std::is_same_v<T, double>) {
        return number(value);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        std::string out = "[";
        for (qsizetype i = 0; i < value.size(); ++i)
            out += (i ? ", \"" : "\"") + value[i].toStdString() + "\"";
        return out + "]";
    } else {
        // A field of a further type stops the build here until it gets a notation.
        static_assert(std::is_same_v<T, QList<double>>);
        std::string out = "[";
        for (qsizetype i = 0; i < value.size(); ++i)
            out += (i ? ", " : "") + number(value[i]);
        return out + "]";
    }
}

Fields allFields(const UBLreader &record)
{
    Fields fields;
    visitFields(record, [&](const char *name, const auto &value) {
        if (std::string(name) != "UBLfile")
            fields[name] = asText(value);
    });
    return fields;
}

} // namespace

Fields changedFields(const UBLreader &record)
{
    const Fields initial = allFields(UBLreader());
    Fields changed;
    for (const auto &[name, value] : allFields(record)) {
        // at() finds the name because both maps come from the same visit.
        if (initial.at(name) != value)
            changed[name] = value;
    }
    return changed;
}

std::string fieldText(const UBLreader &record, const std::string &name)
{
    const Fields fields = allFields(record);
    const auto it = fields.find(name);
    if (it == fields.end()) {
        ADD_FAILURE() << "the record has no field " << name;
        // ADD_FAILURE does not leave the function, so the end iterator must not be reached below.
        return {};
    }
    return it->second;
}

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string caseName(const ::testing::TestParamInfo<FieldCase> &info)
{
    return info.param.name;
}

void expectExactlyFields(const FieldCase &c)
{
    const ReadOutcome outcome = readBytes(QByteArray::fromStdString(c.xml));
    EXPECT_EQ(outcome.messages.join(u'\n').toStdString(), "") << c.xml;
    EXPECT_EQ(changedFields(outcome.record), c.expected) << c.xml;
}

QStringList allTexts(const UBLreader &record)
{
    QStringList texts;
    visitFields(record, [&](const char *, const auto &value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, QString>)
            texts.append(value);
        else if constexpr (std::is_same_v<T, QByteArray>)
            texts.append(QString::fromLatin1(value));
        else if constexpr (std::is_same_v<T, QStringList>)
            texts.append(value);
    });
    return texts;
}

} // namespace kestrila::test
