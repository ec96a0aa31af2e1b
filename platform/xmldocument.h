#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <cstring>
#include <memory>

namespace platform {

// One node of a loaded XML document: an element, a text, a CDATA section or a
// comment (processing instructions and the declaration are not nodes). A null
// node stands for "none"; every call on it is safe and gives "", 0 or null.
// A node stays valid as long as its XmlDocument lives.
class XmlNode
{
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node node) : m_node(node) {}

    explicit operator bool() const { return bool(m_node); }

    // Qualified name as written ("cac:InvoiceLine"); "" for text, CDATA and
    // comments, which carry no name (the document is parsed without
    // processing instructions and declarations, the only other named nodes).
    const char *name() const { return m_node.name(); }
    bool hasName(const char *qualifiedName) const { return std::strcmp(name(), qualifiedName) == 0; }

    // The text of a text or CDATA node; "" for every other kind of node.
    const char *value() const { return isText() ? m_node.value() : ""; }
    bool isText() const
    {
        const auto type = m_node.type();
        return type == pugi::node_pcdata || type == pugi::node_cdata;
    }

    // First child node, or a null node when there is none.
    XmlNode firstChild() const { return XmlNode(m_node.first_child()); }
    // Next node with the same parent, in document order; null after the last.
    XmlNode nextSibling() const { return XmlNode(m_node.next_sibling()); }

    // Number of child nodes (0 for none), and the child at an index from 0 to
    // count - 1 (a null node outside that range). childAt walks the list, so a
    // walk over all children uses firstChild/nextSibling instead.
    int childCount() const;
    XmlNode childAt(int index) const;

    // Whether the element has an attribute of this exact name, and its value
    // ("" when absent).
    bool hasAttribute(const char *attributeName) const { return bool(m_node.attribute(attributeName)); }
    const char *attribute(const char *attributeName) const { return m_node.attribute(attributeName).value(); }

private:
    pugi::xml_node m_node;
};

// Why loading failed, in words, with the line and column (both 1-based)
// where the fault stands; line 0 when the failure has no position.
struct XmlError
{
    QString description;
    int line = 0;
    int column = 0;
    long long offset = -1; // byte offset into the UTF-8 text that was parsed; -1 when none

    // "description at line L, column C" (or just the description).
    QString message() const;
};

// An XML document parsed from memory. A document is loaded only when Expat
// finds it well-formed; pugixml builds the tree, from the same text, on the
// calling thread while Expat checks it on another. Nothing outside the
// buffer is ever read: no external entity or DTD is fetched, and in the tree
// entities other than the five predefined ones and character references
// stay as written.
class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Parses the bytes, in the encoding their first bytes and declaration
    // name (texts come out as UTF-8). Returns false and fills *error when the
    // bytes are not a well-formed XML document in that encoding, or name an
    // encoding that is not read; the document is then empty.
    bool load(const QByteArray &bytes, XmlError *error);

    // Reads the whole regular file once and parses it. A file that cannot be
    // read, or is no regular file (a folder, a named pipe, a device, a
    // socket), gives false with the reason in *error, like a parse failure,
    // without waiting for a writer or reading past the file's end.
    bool loadFile(const QString &path, XmlError *error);

    // The root element; a null node before a successful load.
    XmlNode documentElement() const;

private:
    bool parse(QByteArray bytes, XmlError *error);

    QByteArray m_buffer; // the UTF-8 text, parsed in place; outlives m_doc, which points into it
    std::unique_ptr<pugi::xml_document> m_doc;
};

// The parse options used for invoices: comments and CDATA become nodes, a
// text that is only white space is kept when it is an element's only content,
// entities and end-of-line are decoded as XML says; no PIs, no DOCTYPE node.
unsigned int invoiceParseOptions();

} // namespace platform
