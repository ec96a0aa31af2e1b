#pragma once

// Documents that the XML tests of several layers build alike.

#include <QByteArray>

namespace testfixtures {

// A document type of nine entity levels, each made of ten of the level
// below, the last one "lol": used once ("&lol9;"), it stands for a thousand
// million of them. The document that follows it is documentElement.
inline QByteArray entityBomb(const QByteArray &documentElement)
{
    QByteArray document = "<?xml version=\"1.0\"?>\n<!DOCTYPE Invoice [\n  <!ENTITY lol0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        document += "  <!ENTITY lol" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            document += "&lol" + QByteArray::number(i - 1) + ";";
        document += "\">\n";
    }
    return document + "]>\n" + documentElement;
}

} // namespace testfixtures
