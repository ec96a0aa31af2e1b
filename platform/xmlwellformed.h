#pragma once

#include <QString>

#include <cstddef>

struct XML_ParserStruct;

namespace platform {

// Expat's verdict on a text: whether it is a well-formed XML document, and if
// not, Expat's description of the first fault and where it stands.
struct WellFormedness
{
    bool ok = false;
    QString description;     // Expat's wording, when !ok
    int line = 0;            // 1-based
    int column = 0;          // 1-based, in characters; a byte-order mark is none
    long long offset = -1;   // byte offset into the text; -1 when none
    bool endedEarly = false; // the text ended before a document element was
                             // found or closed ("no element found")
};

// One run of Expat over UTF-8 text (whatever its declaration names) with no
// handlers: no external entity or DTD is loaded, internal entities are
// expanded only to be checked, under Expat's limit on their amplification.
class WellFormednessCheck
{
public:
    // Copies the text into Expat's own buffer when it can (texts below
    // 1 GiB), so that the caller may change or free its text as soon as this
    // returns; otherwise the text must stay as it is until run() returns.
    WellFormednessCheck(const char *utf8, size_t size);
    ~WellFormednessCheck();
    WellFormednessCheck(const WellFormednessCheck &) = delete;
    WellFormednessCheck &operator=(const WellFormednessCheck &) = delete;

    // Whether the text was copied, and so is no longer read.
    bool hasCopy() const { return m_copied; }

    // Expat's verdict; called once, on any one thread.
    WellFormedness run();

private:
    XML_ParserStruct *m_parser = nullptr;
    const char *m_text;
    size_t m_size;
    bool m_copied = false;
    bool m_startsWithMark; // the text opens with UTF-8's byte-order mark
};

} // namespace platform
