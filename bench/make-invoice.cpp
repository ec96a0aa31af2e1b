// make-invoice: writes one synthetic invoice.
//   make-invoice LINES ATTACHMENT_BYTES OUTPUT.xml [--pattern] [--crlf] [--seed N]

#include "bench/invoicegenerator.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Fills an InvoiceShape from the three positional arguments and then the options, and passes the
// generated invoice straight to the writer. Exits with 2 for bad arguments, 1 when the file cannot
// be written and 0 on success.
int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s LINES ATTACHMENT_BYTES OUTPUT.xml [--pattern] [--crlf] [--seed N]\n", argv[0]);
        return 2;
    }
    invoicegen::InvoiceShape shape;
    shape.lines = std::atoi(argv[1]);
    shape.attachmentSize = qsizetype(std::atoll(argv[2]));
    // Options start after OUTPUT.xml at index 3. A --seed with nothing after it fails the i + 1
    // test and ends up reported as an unknown option.
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pattern") == 0)
            shape.randomAttachment = false;
        else if (std::strcmp(argv[i], "--crlf") == 0)
            shape.crlf = true;
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            shape.seed = std::strtoull(argv[++i], nullptr, 10);
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (shape.lines < 0 || shape.attachmentSize < 0) {
        std::fprintf(stderr, "sizes must not be negative\n");
        return 2;
    }
    // writeInvoice takes folder and name separately: run in /tmp, "a/b.xml" becomes "/tmp/a" and
    // "b.xml".
    const QFileInfo out(QString::fromLocal8Bit(argv[3]));
    const QString path = invoicegen::writeInvoice(invoicegen::generateInvoice(shape), out.absolutePath(), out.fileName());
    if (path.isEmpty()) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
