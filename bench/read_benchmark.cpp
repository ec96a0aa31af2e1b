// How fast Read fills a record, against the conforming floor: the longer of
// reading the file and parsing it with pugixml alone, and reading it and
// checking it with Expat alone (the two parsers that a load runs side by
// side), for an invoice of many lines and for one with a large attachment;
// how much memory Read takes at its peak; and, as whole processes, the dump
// tool against xmllint --noout on the long invoice.
//
//   kestrila_bench [benchmark flags]      the timings, their ratios, the memory
//   KESTRILA_BENCH_SMALL=1                small files, for a quick smoke run
//   KESTRILA_BENCH_COLD_MALLOC=1          keep glibc's default allocator
//                                         settings (see warmAllocator)
//   kestrila_bench --peak-rss FILE        (internal) reads FILE in this fresh
//                                         process and prints its peak memory

#include "bench/benchsupport.h"
#include "bench/invoicegenerator.h"
#include "model/ublreader.h"
#include "platform/messagehook.h"
#include "platform/xmldocument.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <expat.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Scenario
{
    std::string name;   // "10000_lines", "20MiB_attachment"
    invoicegen::InvoiceShape shape;
    double target;      // the Read / floor ratio aimed at; 0 for the small files
    QString path;
    invoicegen::GeneratedInvoice invoice;
};

std::vector<Scenario> scenarios()
{
    const bool small = qEnvironmentVariableIsSet("KESTRILA_BENCH_SMALL");
    const int lines = small ? 100 : 10000;
    const qsizetype attachment = small ? 64 * 1024 : 20 * 1024 * 1024;
    std::vector<Scenario> list(2);
    list[0].name = std::to_string(lines) + "_lines";
    list[0].shape.lines = lines;
    list[0].shape.attachmentSize = 2048;
    list[0].target = small ? 0.0 : 1.3;
    list[1].name = small ? "64KiB_attachment" : "20MiB_attachment";
    list[1].shape.lines = 3;
    list[1].shape.attachmentSize = attachment;
    list[1].shape.seed = 20240315;
    list[1].target = small ? 0.0 : 2.0;
    return list;
}

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "kestrila_bench: %s\n", why.c_str());
    std::exit(2);
}

// Read must give what the generator wrote, or the timings mean nothing.
void checkRecord(const Scenario &s)
{
    std::vector<std::string> messages;
    const auto previous = platform::setMessageHook([&](const QString &t) { messages.push_back(t.toStdString()); });
    UBLreader r;
    r.UBLfile = s.path;
    r.Read();
    platform::setMessageHook(previous);
    const int n = s.shape.lines;
    std::string wrong;
    if (!messages.empty())
        wrong += " message \"" + messages.front() + "\";";
    if (r.INVnumber != s.invoice.invoiceNumber)
        wrong += " invoice number;";
    if (r.PDFname != s.invoice.attachmentId || r.PDFdata != s.invoice.attachment)
        wrong += " attachment;";
    if (r.REGELnr.size() != n || r.REGELbedrag.size() != n || r.REGELitemPrijs.size() != n
        || r.REGELbtwpercentage.size() != n || r.REGELitemNaam.size() != n)
        wrong += " number of lines;";
    else if (n > 0) {
        const invoicegen::LineValues last = invoicegen::lineValues(n);
        if (r.REGELnr.last() != last.id || r.REGELbedrag.last() != last.amount
            || r.REGELitemNaam.last() != last.name || r.REGELbtwpercentage.last() != last.percent)
            wrong += " last line;";
    }
    if (std::fabs(r.INVbedrag - s.invoice.payable) > 0.001 || std::fabs(r.BTWtotaal - s.invoice.taxTotal) > 0.001)
        wrong += " totals;";
    if (!wrong.empty())
        die(s.name + ": Read gave a wrong record:" + wrong);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        die("cannot open " + path.toStdString());
    return file.readAll();
}

// The two floors: what any reader of this file must at least do to build
// its tree, and to know that it is well-formed.
void readAndParseOnce(const QString &path)
{
    QByteArray bytes = readBytes(path);
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer_inplace(
        bytes.data(), size_t(bytes.size()), platform::invoiceParseOptions(), pugi::encoding_auto);
    if (!result)
        die("pugixml failed on " + path.toStdString());
    benchmark::DoNotOptimize(doc.document_element().first_child());
}

void readAndCheckOnce(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(parser, bytes.constData(), int(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!ok)
        die("Expat refused " + path.toStdString());
}

// Read of a fresh record; the record's release afterwards is not Read's work,
// so the caller drops it outside the timed part.
std::unique_ptr<UBLreader> readOnce(const QString &path)
{
    auto r = std::make_unique<UBLreader>();
    r->UBLfile = path;
    r->Read();
    benchmark::DoNotOptimize(r->PDFdata.constData());
    benchmark::DoNotOptimize(r->REGELnr.constData());
    return r;
}

// One floor, on its own.
void floorOnly(benchmark::State &state, const QString &path, void (*once)(const QString &))
{
    for (auto _ : state)
        once(path);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void readRecord(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        std::unique_ptr<UBLreader> record = readOnce(path);
        state.PauseTiming();
        record.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// Per scenario, every paired iteration's Read / conforming floor, and the
// two floors themselves in seconds.
struct Pairs
{
    std::vector<double> ratios;
    std::vector<double> pugixml;
    std::vector<double> expat;
};
std::map<std::string, Pairs> g_pairs;

// Both floors and Read one after the other in every iteration, so that all
// three run under the same conditions: on a shared or virtual machine the
// speed of the processor drifts between benchmarks that run seconds apart,
// and the ratio of two separate medians drifts with it. The conforming
// floor is the longer of the two floors, since a load runs both parsers at
// once.
void paired(benchmark::State &state, const QString &path, const std::string &scenario)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    Pairs here;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        readAndParseOnce(path);
        const Clock::time_point parsed = Clock::now();
        readAndCheckOnce(path);
        const Clock::time_point checked = Clock::now();
        std::unique_ptr<UBLreader> record = readOnce(path);
        const Clock::time_point read = Clock::now();
        record.reset();
        const double pugixml = seconds(parsed - start);
        const double expat = seconds(checked - parsed);
        const double reader = seconds(read - checked);
        state.SetIterationTime(reader);
        here.ratios.push_back(reader / std::max(pugixml, expat));
        here.pugixml.push_back(pugixml);
        here.expat.push_back(expat);
    }
    state.counters["read/floor"] = benchsupport::median(here.ratios);
    Pairs &all = g_pairs[scenario];
    all.ratios.insert(all.ratios.end(), here.ratios.begin(), here.ratios.end());
    all.pugixml.insert(all.pugixml.end(), here.pugixml.begin(), here.pugixml.end());
    all.expat.insert(all.expat.end(), here.expat.begin(), here.expat.end());
}

// Runs a program with its output thrown away; its wall time in seconds, or
// a negative value when it could not run or failed.
double runProcess(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &word : command)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1.0;
}

// The dump tool and xmllint --noout, as whole processes, alternating.
void compareWithXmllint(const QString &path)
{
    const std::string xmllint = "/usr/bin/xmllint";
    if (::access(xmllint.c_str(), X_OK) != 0) {
        std::printf("\nubl-dump / xmllint --noout: skipped, %s is not installed\n", xmllint.c_str());
        return;
    }
    const std::string file = path.toStdString();
    std::vector<double> dump;
    std::vector<double> lint;
    for (int i = 0; i < 15; ++i) {
        const double d = runProcess({KESTRILA_UBL_DUMP, file});
        const double l = runProcess({xmllint, "--noout", file});
        if (d < 0 || l < 0)
            die("ubl-dump or xmllint failed on " + file);
        dump.push_back(d);
        lint.push_back(l);
    }
    const double d = benchsupport::median(dump);
    const double l = benchsupport::median(lint);
    std::printf("\nubl-dump / xmllint --noout, whole processes, medians of %zu runs each: %.1f ms / %.1f ms = %.2f"
                ", target <= 1.0%s\n",
                dump.size(), d * 1e3, l * 1e3, d / l, d <= l ? "" : "  NOT MET");
}

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"). The peak of this
// process alone: unlike getrusage's ru_maxrss it does not carry over the
// peak of the process that forked it.
long statusKiB(const char *field)
{
    long value = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
                value = std::strtol(line + length + 1, nullptr, 10);
                break;
            }
        }
        std::fclose(f);
    }
    if (value < 0)
        die(std::string("cannot read ") + field);
    return value;
}

// Child mode: this process has done nothing but start, so its peak so far is
// the baseline; Read's peak and what the record holds afterwards are the
// growth above it.
int peakRss(const char *path)
{
    platform::setMessageHook([](const QString &) {});
    const double size = double(QFileInfo(QString::fromLocal8Bit(path)).size());
    const long baseline = statusKiB("VmHWM");
    const long baselineNow = statusKiB("VmRSS");
    UBLreader r;
    r.UBLfile = QString::fromLocal8Bit(path);
    r.Read();
    const long peak = statusKiB("VmHWM");
    const long held = statusKiB("VmRSS");
    benchmark::DoNotOptimize(r.PDFdata.constData());
    const double peakGrowth = double(peak - baseline) * 1024.0;
    const double heldGrowth = double(held - baselineNow) * 1024.0;
    std::printf("    file %.1f MiB: peak RSS growth %.1f MiB = %.2f x file size; after Read, record held: %.1f MiB = %.2f x\n",
                size / 1048576.0, peakGrowth / 1048576.0, peakGrowth / size, heldGrowth / 1048576.0,
                heldGrowth / size);
    return 0;
}

// Freed memory stays with the process and nothing is given back to the
// system between iterations, so every iteration works on pages that are
// already mapped. Otherwise glibc's adaptive mmap and trim thresholds decide,
// differently for the floor and for Read, how many page faults an iteration
// pays for, and those swamp the difference being measured.
void warmAllocator()
{
    if (qEnvironmentVariableIsSet("KESTRILA_BENCH_COLD_MALLOC")) {
        std::printf("allocator: glibc defaults\n");
        return;
    }
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    std::printf("allocator: warm (no mmap, no trim)\n");
}

// Runs the peak measurement in a fresh process, so that nothing this process
// allocated before counts.
void measureInFreshProcess(const QString &path)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        die("fork failed");
    if (pid == 0) {
        const QByteArray file = path.toLocal8Bit();
        execl("/proc/self/exe", "kestrila_bench", "--peak-rss", file.constData(), static_cast<char *>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("the memory measurement failed for " + path.toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak-rss") == 0)
        return peakRss(argv[2]);

    warmAllocator(); // after the child mode: the memory figures use the defaults
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    platform::setMessageHook([](const QString &text) { die("message: " + text.toStdString()); });

    QTemporaryDir dir;
    if (!dir.isValid())
        die("no temporary folder");
    std::vector<Scenario> list = scenarios();
    for (Scenario &s : list) {
        s.invoice = invoicegen::generateInvoice(s.shape);
        s.path = invoicegen::writeInvoice(s.invoice, dir.path(), QString::fromStdString(s.name) + ".xml");
        if (s.path.isEmpty())
            die("cannot write " + s.name);
        s.invoice.xml.clear(); // only the file is needed from here on
        s.invoice.xml.squeeze();
        checkRecord(s);
        benchmark::RegisterBenchmark(("floor-pugixml/" + s.name).c_str(), floorOnly, s.path, readAndParseOnce)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("floor-expat/" + s.name).c_str(), floorOnly, s.path, readAndCheckOnce)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("read/" + s.name).c_str(), readRecord, s.path)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // Enough pairs for a median that the machine's drift does not move.
        benchmark::RegisterBenchmark(("paired/" + s.name).c_str(), paired, s.path, s.name)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(s.target > 0 ? 3.0 : 0.01)
            ->UseManualTime();
    }

    benchsupport::RatioReporter reporter(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRead / conforming floor, the longer of the two floors: median of the paired iterations\n");
    for (const Scenario &s : list) {
        const auto pairs = g_pairs.find(s.name);
        if (pairs == g_pairs.end())
            continue;
        const double ratio = benchsupport::median(pairs->second.ratios);
        std::printf("  %-18s ratio %.2f over %zu pairs (floors: read + pugixml %.2f ms, read + Expat %.2f ms;"
                    " separate medians: read %.2f ms)",
                    s.name.c_str(), ratio, pairs->second.ratios.size(), benchsupport::median(pairs->second.pugixml) * 1e3,
                    benchsupport::median(pairs->second.expat) * 1e3, reporter.median("read/" + s.name));
        if (s.target > 0)
            std::printf(", target <= %.1f%s\n", s.target, ratio <= s.target ? "" : "  NOT MET");
        else
            std::printf(", small files: no target\n");
    }
    if (list[0].target > 0)
        compareWithXmllint(list[0].path);
    std::printf("\nPeak memory of Read, each in a fresh process (target <= 3 x file size):\n");
    for (const Scenario &s : list) {
        std::printf("  %s:\n", s.name.c_str());
        measureInFreshProcess(s.path);
    }
    benchmark::Shutdown();
    return 0;
}
