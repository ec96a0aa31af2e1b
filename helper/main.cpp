// kestrila-helper: does the viewer's work on bytes from outside, one task per
// run, in a process of its own that the viewer bounds and may kill.
//
//   kestrila-helper preview                      input: "<w> <h>\n" and the
//                                                attachment; output: its picture
//   kestrila-helper fetch URL TIMEOUT_MS MAX     output: the body of the reply
//
// Exit status 0 with the result on standard output; 1 when there is none,
// 2 for a task it does not know.

#include "helper/helpertasks.h"
#include "helper/memorybound.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef KESTRILA_ASAN
// The address-space limit cannot hold under AddressSanitizer, whose shadow
// takes terabytes of it; the resident size is bounded instead.
extern "C" const char *__asan_default_options()
{
    return "hard_rss_limit_mb=" QT_STRINGIFY(KESTRILA_HELPER_RESIDENT_MB);
}
#endif

namespace {

QByteArray readInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll();
}

bool writeOutput(const QByteArray &bytes)
{
    // A larger pipe takes a picture in fewer rounds; where the kernel
    // refuses, the default serves.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return false;
    return out.write(bytes) == bytes.size() && out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString task = arguments.value(1);

    QByteArray result;
    bool done = false;
    if (task == QLatin1String("preview") && arguments.size() == 2) {
        done = helper::preview(readInput(), &result);
    } else if (task == QLatin1String("fetch") && arguments.size() == 5) {
        const QUrl address(arguments.value(2), QUrl::StrictMode);
        const std::chrono::milliseconds timeout(arguments.value(3).toLongLong());
        const qint64 maxBytes = arguments.value(4).toLongLong();
        done = address.isValid() && timeout.count() > 0 && maxBytes > 0
               && helper::fetch(address, timeout, maxBytes, &result);
    } else {
        return 2;
    }
    // The result is all the viewer waits for: the process ends at once,
    // leaving the tidying of the libraries to the system.
    const int status = done && writeOutput(result) ? 0 : 1;
    std::fflush(nullptr);
    std::_Exit(status);
}
