// How long the attachment's preview takes, for a PDF attachment of about
// 2.5 MB: the whole picture through the helper program (bytes to the helper,
// load, render, on white, the picture back, resample to the canvas) against
// QtPdf's render of page 0 alone in this process, which any preview must
// pay; and the
// resampling to the canvas against Qt's own smooth scaling of the same
// picture.
//
//   kestrila_bench_preview [benchmark flags]   the timings and their ratios,
//                                              over 5 repetitions in random
//                                              order unless the flags say
//                                              otherwise
//   KESTRILA_BENCH_SMALL=1                     a small document, for a quick
//                                              smoke run

#include "bench/benchsupport.h"
#include "presentation/functies.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const QSize kCanvas(558, 622);
const QSize kRender = kCanvas * 2;

// More than a helper program needs to start and wait for its task.
constexpr unsigned long kHelperStartMs = 150;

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

    benchsupport::RatioReporter reporter(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios (median real time over the repetitions):\n");
    benchsupport::printRatio(reporter, kRatioStyle, "preview through the helper / render of page 0",
                             "preview/picture_and_scale", "preview/render_page0", 1.5, small);
    benchsupport::printRatio(reporter, kRatioStyle, "ScalePicture / QImage::scaled (smooth)", "scale/ScalePicture",
                             "scale/QImage_scaled_smooth", 1.0, small);
    benchmark::Shutdown();
    return 0;
}
