#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The character encodings a document may be read in.
enum class XmlEncoding {
    Utf8,     // also the default when nothing else is declared or detected
    Ascii,    // US-ASCII: every byte below 0x80
    Latin1,   // ISO-8859-1
    Windows1252,
    Utf16LE,
    Utf16BE,
    Utf32LE,
    Utf32BE,
};

// What the first bytes of a document and its XML declaration say about how
// it is encoded.
struct XmlEncodingVerdict
{
    bool ok = false;
    XmlEncoding encoding = XmlEncoding::Utf8;
    int bomLength = 0;       // bytes of the byte-order mark, 0 without one
    QString declaredName;    // as written in the declaration; "" when none
    QString problem;         // why the encoding cannot be used, when !ok
    int line = 0;            // where the problem is (1-based; 0: no position)
    int column = 0;
};

// Tells the encoding from the byte-order mark or the first characters, then
// from the declaration's encoding name (matched case-insensitively against
// the registered names and aliases of the encodings above). A declared name
// that is none of them, or one that contradicts what the first bytes show
// (UTF-16 declared in a file of single bytes, say), gives !ok.
XmlEncodingVerdict detectXmlEncoding(const QByteArray &bytes);

// The encoding a declared name stands for, matched case-insensitively;
// false for a name that is none of the accepted encodings or aliases.
// "UTF-16" and "UTF-32" give the big-endian form; the byte-order mark
// decides between the two.
bool encodingFromName(const QString &name, XmlEncoding *encoding);

// The character Windows-1252 gives a byte, or -1 for the five bytes it
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D).
int windows1252Character(unsigned char byte);

// The encoding's registered name ("UTF-16LE", "windows-1252").
QString encodingName(XmlEncoding encoding);

// The result of converting a document to UTF-8: the text, or where the first
// byte sequence that is invalid in the encoding stands.
struct Utf8Conversion
{
    bool ok = false;
    QByteArray utf8;
    int line = 0;   // of the invalid sequence, 1-based, counting characters
    int column = 0; // of the file as it is encoded
};

// Converts the bytes to UTF-8, a byte-order mark to UTF-8's own, strictly: a byte or
// sequence that the encoding does not define (an unpaired surrogate, a
// truncated unit, a byte Windows-1252 leaves unassigned, a byte above 0x7F in
// US-ASCII) gives !ok with its position. Utf8 input is not converted here.
Utf8Conversion convertToUtf8(const QByteArray &bytes, int bomLength, XmlEncoding encoding);

} // namespace platform
