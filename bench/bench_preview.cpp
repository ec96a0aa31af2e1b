// How long the attachment's preview takes, for a PDF attachment of about
// 2.5 MB: the whole picture through the helper program (bytes to the helper,
// load, render, on white, the picture back, resample to the canvas) against
// QtPdf's render of page 0 alone in this process, which any preview must
// pay; and the
// resampling to the canvas against Qt's own smooth scaling of the same
// picture. For a scanned A4 page at 600 dpi, an 8-bit grey PNG: its picture
// through the helper against decoding it whole and scaling it with Qt's
// smooth scaling in this process, and against shrinking it the helper's way
// in this process; and for the same page at A3, the time and the peak
// resident size of a helper of its own.
//
//   kestrila_bench_preview [benchmark flags]   the timings and their ratios,
//                                              over 5 repetitions in random
//                                              order unless the flags say
//                                              otherwise
//   KESTRILA_BENCH_SMALL=1                     a small document, for a quick
//                                              smoke run

#include "bench/benchsupport.h"
#include "helper/previewformat.h"
#include "helper/shrinkpicture.h"
#include "platform/childprocess.h"
#include "presentation/functies.h"
#include "tests/presentation/scanpages.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const QSize kCanvas(558, 622);
const QSize kRender = kCanvas * 2;

// More than a helper program needs to start and wait for its task.
constexpr unsigned long kHelperStartMs = 150;

// The address space the viewer gives the helper.
constexpr rlim_t kHelperAddressSpace = rlim_t(1) << 30;

// A scanner's noise on the pages' paper, so that they decode as a scan does.
constexpr int kScanGrain = 12;

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "kestrila_bench_preview: %s\n", why.c_str());
    std::exit(2);
}

// A scanned-looking picture: smooth shading with grain, which compresses
// about as badly as a photograph does.
QImage scan(int width, int height, QRandomGenerator &random)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(48));
            line[x] = qRgb(std::min(255, 150 + x * 80 / width + grain), std::min(255, 140 + y * 90 / height + grain),
                           std::min(255, 120 + (x + y) * 60 / (width + height) + grain));
        }
    }
    return image;
}

// Vector content: many filled and stroked curves and boxes.
void drawShapes(QPainter &painter, const QRect &page, int count, QRandomGenerator &random)
{
    for (int k = 0; k < count; ++k) {
        const QPointF a(random.bounded(page.width()), random.bounded(page.height()));
        QPainterPath path(a);
        for (int s = 0; s < 4; ++s)
            path.cubicTo(a + QPointF(random.bounded(80) - 40, random.bounded(80) - 40),
                         a + QPointF(random.bounded(80) - 40, random.bounded(80) - 40),
                         a + QPointF(random.bounded(80) - 40, random.bounded(80) - 40));
        const QColor colour = QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256));
        painter.setPen(QPen(colour.darker(), 0.5 + random.bounded(2.0)));
        painter.setBrush(k % 3 == 0 ? QBrush(colour) : QBrush(Qt::NoBrush));
        painter.drawPath(path);
        if (k % 5 == 0)
            painter.fillRect(QRectF(a, QSizeF(4 + random.bounded(30), 3 + random.bounded(12))), colour.lighter());
    }
}

// An invoice-like PDF document: a first page holding a large scanned
// picture under much vector content, then pages of vector content alone.
QByteArray makeDocument(bool small)
{
    QRandomGenerator random(20240315);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(150);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect page = painter.viewport();
    const int pages = small ? 2 : 4;
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        if (p == 0) {
            const QImage picture = small ? scan(200, 280, random) : scan(1240, 1754, random);
            const QRect where(page.width() / 10, page.height() / 8, page.width() * 8 / 10, page.height() * 6 / 10);
            painter.drawImage(where, picture);
        }
        // Page 0 as an invoice's first page: a scan and some drawing on it;
        // the other pages full of drawing.
        drawShapes(painter, page, small ? 200 : (p == 0 ? 600 : 5500), random);
    }
    painter.end();
    return pdf;
}

void renderPage(benchmark::State &state, const QByteArray *pdf)
{
    QByteArray data = *pdf;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        die("QtPdf cannot load the document");
    for (auto _ : state) {
        QImage page = document.render(0, kRender);
        benchmark::DoNotOptimize(page.constBits());
    }
}

// The picture comes from the helper program. A fresh helper is started for
// every picture, ahead of it, and waits for its task; between two loads of
// the user it has had the time to get ready, here a pause outside the timing.
void wholePreview(benchmark::State &state, const QByteArray *pdf)
{
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(kHelperStartMs);
        state.ResumeTiming();
        QImage shown = Functies::ScalePicture(Functies::PictureFromBytes(*pdf, kCanvas), kCanvas.width(),
                                              kCanvas.height());
        benchmark::DoNotOptimize(shown.constBits());
    }
}

void scalePicture(benchmark::State &state, const QImage *source)
{
    for (auto _ : state) {
        QImage shown = Functies::ScalePicture(*source, kCanvas.width(), kCanvas.height());
        benchmark::DoNotOptimize(shown.constBits());
    }
}

void qtSmoothScale(benchmark::State &state, const QImage *source)
{
    for (auto _ : state) {
        QImage shown = source->scaled(kCanvas.width(), kCanvas.height(), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
        benchmark::DoNotOptimize(shown.constBits());
    }
}

// The scan's picture through the helper, started ahead as for the PDF
// document.
void scanThroughHelper(benchmark::State &state, const QByteArray *png)
{
    for (auto _ : state) {
        state.PauseTiming();
        QThread::msleep(kHelperStartMs);
        state.ResumeTiming();
        QImage picture = Functies::PictureFromBytes(*png, kCanvas);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The scan decoded whole in this process.
QImage decodedWhole(const QByteArray &png)
{
    QByteArray data = png;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

// The same picture in this process: the scan decoded whole, then shrunk as
// the helper shrinks it.
void scanInProcess(benchmark::State &state, const QByteArray *png)
{
    for (auto _ : state) {
        const QImage full = decodedWhole(*png);
        QImage picture = helper::shrinkPicture(full, full.size().boundedTo(kRender));
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The same picture as Qt makes it in this process: the scan decoded whole,
// then Qt's smooth scaling to the same size.
void scanQtInProcess(benchmark::State &state, const QByteArray *png)
{
    for (auto _ : state) {
        const QImage full = decodedWhole(*png);
        QImage picture = full.scaled(full.size().boundedTo(kRender), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// One picture from a helper started here on its own, with the address space
// the viewer gives it: the time from handing over the input to its end, and
// its peak resident size.
struct OwnHelperRun
{
    double seconds = 0;
    long peakKb = 0;
    bool pictured = false;
};

OwnHelperRun ownHelperRun(const QByteArray &input)
{
    const QByteArray program = platform::helperProgram().toLocal8Bit();
    int in[2];
    int out[2];
    if (program.isEmpty() || pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        die("the helper program cannot be started");
    const pid_t pid = fork();
    if (pid == 0) { // only async-signal-safe calls up to exec
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const rlimit space{kHelperAddressSpace, kHelperAddressSpace};
        setrlimit(RLIMIT_AS, &space);
        execl(program.constData(), program.constData(), "preview", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    QThread::msleep(kHelperStartMs);

    QElapsedTimer clock;
    clock.start();
    // The helper reads all its input before it answers.
    for (qsizetype done = 0; done < input.size();) {
        const ssize_t n = write(in[1], input.constData() + done, size_t(input.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    close(in[1]);
    QByteArray output;
    char chunk[1 << 16];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
        output.append(chunk, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);

    OwnHelperRun run;
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.peakKb = usage.ru_maxrss;
    run.pictured = WIFEXITED(status) && WEXITSTATUS(status) == 0
                   && previewformat::decode(output, kCanvas).size() == kRender;
    return run;
}

long a3PeakKb = 0; // the most over every run of ownHelper

void ownHelper(benchmark::State &state, const QByteArray *input)
{
    for (auto _ : state) {
        const OwnHelperRun run = ownHelperRun(*input);
        if (!run.pictured) {
            state.SkipWithError("no picture");
            break;
        }
        state.SetIterationTime(run.seconds);
        a3PeakKb = std::max(a3PeakKb, run.peakKb);
    }
    state.counters["peak_MiB"] = double(a3PeakKb) / 1024.0;
}

// The page's mark shows where it lies, on white.
bool showsScan(const QImage &picture)
{
    const QRectF mark = presentationtest::kScanMark;
    const auto at = [&](double fx, double fy) {
        return qGray(picture.pixel(int(fx * picture.width()), int(fy * picture.height())));
    };
    return picture.size() == kRender && at(mark.center().x(), mark.center().y()) < 16 && at(0.9, 0.9) > 200;
}

const benchsupport::RatioStyle kRatioStyle{44, 0, "small document"};

} // namespace

int main(int argc, char **argv)
{
    benchsupport::useOffscreenPlatform();
    QGuiApplication app(argc, argv); // QPdfWriter draws through the platform's fonts
    if (!benchsupport::initialize(argc, argv, 5))
        return 1;

    const bool small = qEnvironmentVariableIsSet("KESTRILA_BENCH_SMALL");
    const QByteArray pdf = makeDocument(small);
    std::printf("attachment: PDF document of %.2f MB\n", double(pdf.size()) / 1e6);

    // The picture the canvas is given must be right, or the timings mean nothing.
    const QImage picture = Functies::PictureFromBytes(pdf, kCanvas);
    if (picture.size() != kRender)
        die("no picture of page 0 at the render size");
    const QImage shown = Functies::ScalePicture(picture, kCanvas.width(), kCanvas.height());
    if (shown.size() != kCanvas || shown.pixel(2, 2) != 0xffffffff)
        die("the preview is not the page on white");

    benchmark::RegisterBenchmark("preview/render_page0", renderPage, &pdf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("preview/picture_and_scale", wholePreview, &pdf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("scale/ScalePicture", scalePicture, &picture)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("scale/QImage_scaled_smooth", qtSmoothScale, &picture)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();

    // A scanned page: A4 and A3 at 600 dpi, or a small page for a smoke run.
    std::signal(SIGPIPE, SIG_IGN); // a helper that ends early fails its run, not this program
    QImageReader::setAllocationLimit(0); // decoded whole here, as the helper may
    using presentationtest::ScanForm;
    const QSize a4 = small ? presentationtest::kA4At600Dpi / 4 : presentationtest::kA4At600Dpi;
    const QSize a3 = small ? presentationtest::kA3At600Dpi / 4 : presentationtest::kA3At600Dpi;
    const QByteArray a4Scan = presentationtest::scanPng(ScanForm::Grey8, a4, kScanGrain);
    const QByteArray a3Input =
        QByteArray::number(kCanvas.width()) + ' ' + QByteArray::number(kCanvas.height()) + '\n'
        + presentationtest::scanPng(ScanForm::Grey8, a3, kScanGrain);
    std::printf("scan: 8-bit grey PNG, %dx%d of %.2f MB and %dx%d of %.2f MB\n", a4.width(), a4.height(),
                double(a4Scan.size()) / 1e6, a3.width(), a3.height(), double(a3Input.size()) / 1e6);
    if (!showsScan(Functies::PictureFromBytes(a4Scan, kCanvas)))
        die("no picture of the A4 scan");
    if (!ownHelperRun(a3Input).pictured)
        die("no picture of the A3 scan");

    benchmark::RegisterBenchmark("scan/a4_grey_through_helper", scanThroughHelper, &a4Scan)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("scan/a4_grey_in_process", scanInProcess, &a4Scan)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("scan/a4_grey_qt_in_process", scanQtInProcess, &a4Scan)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("scan/a3_grey_own_helper", ownHelper, &a3Input)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();

    benchsupport::RatioReporter reporter(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (median real time over the repetitions):\n");
    benchsupport::printRatio(reporter, kRatioStyle, "preview through the helper / render of page 0",
                             "preview/picture_and_scale", "preview/render_page0", 1.5, small);
    benchsupport::printRatio(reporter, kRatioStyle, "ScalePicture / QImage::scaled (smooth)", "scale/ScalePicture",
                             "scale/QImage_scaled_smooth", 1.0, small);
    benchsupport::printRatio(reporter, kRatioStyle, "A4 grey scan via helper / Qt in-process",
                             "scan/a4_grey_through_helper", "scan/a4_grey_qt_in_process", 1.5, small);
    benchsupport::printRatio(reporter, kRatioStyle, "A4 grey scan via helper / shrink in-process",
                             "scan/a4_grey_through_helper", "scan/a4_grey_in_process", 1.5, small);
    if (const double a3 = reporter.median("scan/a3_grey_own_helper"); a3 > 0)
        std::printf("  %-*s %9.0f ms, peak resident %.0f MiB (the viewer allows %llu MiB of address space)\n",
                    kRatioStyle.labelWidth, "A3 grey scan, a helper of its own",
                    a3 / benchmark::GetTimeUnitMultiplier(reporter.unit()) * 1e3, double(a3PeakKb) / 1024.0,
                    static_cast<unsigned long long>(kHelperAddressSpace >> 20));
    benchmark::Shutdown();
    return 0;
}
