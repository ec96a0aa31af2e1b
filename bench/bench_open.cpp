// How long loading an invoice into the main window takes, from the file to
// the filled views, against reading the same file into a record alone; and
// how the load grows from 10,000 to 50,000 invoice lines.
//
//   kestrila_bench_open [benchmark flags]   the timings and their ratios, over
//                                           10 repetitions in random order
//                                           unless the flags say otherwise
//   KESTRILA_BENCH_SMALL=1                  small invoices, for a quick
//                                           smoke run
//
// Runs the real main window on the offscreen platform.

#include "about/settings.h"
#include "about/updatecheck.h"
#include "app/app.h"
#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "app/mainmenubar.h"
#include "bench/invoicegenerator.h"
#include "model/ublreader.h"
#include "platform/listbox.h"
#include "platform/seams.h"
#include "presentation/functies.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "kestrila_bench_open: %s\n", why.c_str());
    std::exit(2);
}

struct Invoice
{
    int lines;
    QString path;
};

void readOnly(benchmark::State &state, const Invoice *invoice)
{
    for (auto _ : state) {
        UBLreader r;
        r.UBLfile = invoice->path;
        r.Read();
        benchmark::DoNotOptimize(r.REGELnr.constData());
    }
}

void openInWindow(benchmark::State &state, const Invoice *invoice)
{
    for (auto _ : state) {
        Functies::OpenUBL(invoice->path);
        benchmark::DoNotOptimize(Hoofdscherm()->ListBFactuurregels()->rowCount());
        // What the views posted for later (layout, repaint) is handled
        // outside the measurement, as the event loop would between loads.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (Hoofdscherm()->ListBFactuurregels()->rowCount() != invoice->lines)
        die("the line table does not hold every line");
}

// The console report, keeping every benchmark's real times: per repetition,
// and the median that --benchmark_repetitions adds.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.time_unit != benchmark::kMillisecond)
                continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration)
                m_repetitions[name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                m_median[name] = run.GetAdjustedRealTime();
        }
    }

    // The median real time in milliseconds; 0 when the benchmark did not run.
    double median(const std::string &name) const
    {
        if (const auto it = m_median.find(name); it != m_median.end())
            return it->second;
        const auto it = m_repetitions.find(name);
        if (it == m_repetitions.end() || it->second.empty())
            return 0.0;
        std::vector<double> times = it->second;
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

private:
    std::map<std::string, std::vector<double>> m_repetitions;
    std::map<std::string, double> m_median;
};

void printRatio(const RatioReporter &reporter, const char *what, const std::string &over, const std::string &under,
                double target, bool small)
{
    const double a = reporter.median(over);
    const double b = reporter.median(under);
    if (a <= 0 || b <= 0)
        return;
    const double ratio = a / b;
    std::printf("  %-40s %9.1f ms / %9.1f ms = %.2f", what, a, b, ratio);
    if (small)
        std::printf(" (small invoices: no target)\n");
    else
        std::printf(" (target <= %.1f)%s\n", target, ratio <= target ? "" : "  NOT MET");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::App app(argc, argv);
    MainMenuBar();
    // Repetitions, run in random order: the machine's speed drifts, and the
    // ratios compare runs made side by side. Flags given override these.
    static char repetitions[] = "--benchmark_repetitions=10";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions, interleaving});
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    // No server is asked: the check counts as up to date and shows nothing.
    Settings::setServerBaseForTesting(QUrl(QStringLiteral("http://127.0.0.1:9")));
    UpdateCheck::setFetcherForTesting([](const QUrl &, std::chrono::milliseconds) { return QByteArray(); });
    platform::seams().message = [](QWidget *, const QString &text) { die("message: " + text.toStdString()); };
    platform::routeMessagesToSeams();
    Hoofdscherm();

    const bool small = qEnvironmentVariableIsSet("KESTRILA_BENCH_SMALL");
    QTemporaryDir dir;
    if (!dir.isValid())
        die("no temporary folder");
    Invoice invoices[2] = {{small ? 100 : 10000, QString()}, {small ? 500 : 50000, QString()}};
    for (Invoice &invoice : invoices) {
        invoicegen::InvoiceShape shape;
        shape.lines = invoice.lines;
        shape.attachmentSize = 2048;
        invoice.path = invoicegen::writeInvoice(invoicegen::generateInvoice(shape), dir.path(),
                                                QStringLiteral("invoice-%1.xml").arg(invoice.lines));
        if (invoice.path.isEmpty())
            die("cannot write the invoice");
    }
    const std::string n1 = std::to_string(invoices[0].lines);
    const std::string n2 = std::to_string(invoices[1].lines);

    benchmark::RegisterBenchmark(("read/" + n1).c_str(), readOnly, &invoices[0])
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("open/" + n1).c_str(), openInWindow, &invoices[0])
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("open/" + n2).c_str(), openInWindow, &invoices[1])
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (median real time over the repetitions):\n");
    printRatio(reporter, ("OpenUBL / Read, " + n1 + " lines").c_str(), "open/" + n1, "read/" + n1, 3.0, small);
    printRatio(reporter, ("OpenUBL, " + n2 + " / " + n1 + " lines").c_str(), "open/" + n2, "open/" + n1, 5.5, small);

    benchmark::Shutdown();
    delete Hoofdscherm();
    releaseGlobals();
    releaseMainMenuBar();
    return 0;
}
