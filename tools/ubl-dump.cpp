// ubl-dump: reads one UBL invoice with the viewer's reader and prints the
// record as one JSON object, fields in declaration order, followed by the
// messages the reader showed. Exit status 0 even when a message was shown.

#include "model/ublreader.h"
#include "platform/messagehook.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <charconv>
#include <cstdio>
#include <string>
#include <type_traits>

namespace {

// Escapes byte by byte over the UTF-8 form: quotes, backslashes and control characters are
// escaped, while multi-byte characters pass through unchanged.
void appendJsonString(std::string &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char ch : utf8) {
        // Where plain char is signed, bytes from 0x80 up are negative and would pass the c < 0x20
        // test below, so é (C3 A9) would be escaped as two control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// to_chars ignores the locale and writes the shortest text that reads back as the same double, so
// 0.1 stays 0.1. That takes at most 24 characters, well within the buffer.
void appendJsonNumber(std::string &out, double value)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

// Visitor that appends one key and value per call to out, which starts with the opening brace; the
// caller adds the closing one.
class JsonWriter
{
public:
    void key(const char *name)
    {
        // The separator goes before each key, so no comma trails the last one. A skipped field
        // must return before this call, or a key without a value would remain.
        out += first ? "\n  " : ",\n  ";
        first = false;
        appendJsonString(out, QString::fromLatin1(name));
        out += ": ";
    }

    template <class T>
    void operator()(const char *name, const T &value)
    {
        if constexpr (std::is_same_v<T, QString>) {
            if (std::string_view(name) == "UBLfile")
                return; // the path the dump was asked for; not part of the record's content
            key(name);
            appendJsonString(out, std::string_view(name) == "UBLdata" ? QString() : value);
        } else if constexpr (std::is_same_v<T, double>) {
            key(name);
            appendJsonNumber(out, value);
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            key(name);
            // Binary content is reduced to its size and hash, which keeps the dump short yet still
            // shows a changed byte.
            out += "{\"size\": " + std::to_string(value.size()) + ", \"sha256\": \"";
            out += QCryptographicHash::hash(value, QCryptographicHash::Sha256).toHex().toStdString();
            out += "\"}";
        } else if constexpr (std::is_same_v<T, QStringList>) {
            key(name);
            out += '[';
            for (qsizetype i = 0; i < value.size(); ++i) {
                if (i)
                    out += ", ";
                appendJsonString(out, value[i]);
            }
            out += ']';
        } else {
            // A field of a type not handled above stops the build here instead of being dropped
            // from the dump.
            static_assert(std::is_same_v<T, QList<double>>);
            key(name);
            out += '[';
            for (qsizetype i = 0; i < value.size(); ++i) {
                if (i)
                    out += ", ";
                appendJsonNumber(out, value[i]);
            }
            out += ']';
        }
    }

    std::string out = "{";
    bool first = true;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ubl-dump FILE.xml\n");
        return 2;
    }

    QStringList messages;
    // Installed before Read() so that messages shown during reading are collected. The lambda
    // holds a reference, so messages must outlive every call of the hook.
    platform::setMessageHook([&messages](const QString &text) { messages.append(text); });

    UBLreader record;
    record.UBLfile = args.at(1);
    record.Read();

    JsonWriter json;
    visitFields(record, json);
    // Uses the same writer as the fields, so the comma logic carries on and an empty list prints
    // as [].
    json("messages", messages);
    json.out += "\n}\n";
    std::fwrite(json.out.data(), 1, json.out.size(), stdout);
    return 0;
}
