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
#include "bench/benchsupport.h"
#include "bench/invoicegenerator.h"
#include "model/ublreader.h"
#include "platform/listbox.h"
#include "platform/seams.h"
#include "presentation/functies.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

const benchsupport::RatioStyle kRatioStyle{40, 1, "small invoices"};

} // namespace

int main(int argc, char **argv)
{
    benchsupport::useOffscreenPlatform();
    ui::App app(argc, argv);
    MainMenuBar();
    if (!benchsupport::initialize(argc, argv, 10))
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

    benchsupport::RatioReporter reporter(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (median real time over the repetitions):\n");
    benchsupport::printRatio(reporter, kRatioStyle, ("OpenUBL / Read, " + n1 + " lines").c_str(), "open/" + n1,
                             "read/" + n1, 3.0, small);
    benchsupport::printRatio(reporter, kRatioStyle, ("OpenUBL, " + n2 + " / " + n1 + " lines").c_str(), "open/" + n2,
                             "open/" + n1, 5.5, small);

    benchmark::Shutdown();
    delete Hoofdscherm();
    releaseGlobals();
    releaseMainMenuBar();
    return 0;
}
