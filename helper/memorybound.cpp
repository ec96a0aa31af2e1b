/*
 * Works out how many bytes the process may still take: each call reads the page counts afresh and
 * subtracts them from the bound the build uses.
 */
#include "helper/memorybound.h"

#include <QFile>
#include <QList>

#include <sys/resource.h>
#include <unistd.h>

namespace helper {

namespace {

// The pages this process has mapped and those of them resident, from
// /proc/self/statm; false when it cannot be read.
bool pages(qint64 *mapped, qint64 *resident)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    // A missing field comes back empty and fails to parse, so a short read ends in false.
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    bool mappedOk = false;
    bool residentOk = false;
    *mapped = fields.value(0).toLongLong(&mappedOk);
    *resident = fields.value(1).toLongLong(&residentOk);
    return mappedOk && residentOk;
}

} // namespace

std::optional<qint64> memoryLeft()
{
    qint64 mapped = 0;
    qint64 resident = 0;
    if (!pages(&mapped, &resident))
        return std::nullopt;
    const qint64 pageBytes = sysconf(_SC_PAGESIZE);
#ifdef KESTRILA_ASAN
    return (qint64(KESTRILA_HELPER_RESIDENT_MB) << 20) - resident * pageBytes;
#else
    rlimit space{};
    // Cast to qint64, RLIM_INFINITY would turn negative and pass for a bound already exceeded.
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    // The limit is on address space, so mapped pages count even when not resident.
    return qint64(space.rlim_cur) - mapped * pageBytes;
#endif
}

} // namespace helper
