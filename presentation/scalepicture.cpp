// Resampling of the attachment's picture to the preview canvas.

#include "presentation/functies.h"

#include "platform/window.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Functies {

namespace {

// Where the two samples of one target pixel lie along one axis, chosen by
// how strongly that axis is scaled (target size over source size).
struct AxisSampling
{
    double offset; // moves the first sample back from the pixel's start
    double step;   // distance from the first sample to the second
};

AxisSampling samplingFor(double scale)
{
    if (scale > 0.5)
        return {0.45, 0.5}; // enlarged, kept, or shrunk by less than half
    if (scale < 0.5)
        return {0.75, 2.0}; // shrunk to less than half
    return {0.0, 1.0};      // halved exactly: the samples fall on whole pixels
}

// A sample coordinate as a pixel index inside [0, size - 1].
int sampleIndex(double coordinate, int size)
{
    return std::clamp(platform::toPixels(coordinate), 0, size - 1);
}

// The opaque average of four colours, channel by channel, the remainder of
// the division dropped; any transparency in them is ignored.
inline quint32 average(quint32 a, quint32 b, quint32 c, quint32 d)
{
    // Red and blue summed side by side, green on its own: each sum is at
    // most 1020, so no lane runs into the next.
    const quint32 redBlue = (a & 0x00ff00ffu) + (b & 0x00ff00ffu) + (c & 0x00ff00ffu) + (d & 0x00ff00ffu);
    const quint32 green = (a & 0x0000ff00u) + (b & 0x0000ff00u) + (c & 0x0000ff00u) + (d & 0x0000ff00u);
    const quint32 red = (redBlue >> 16) / 4;
    const quint32 blue = (redBlue & 0xffffu) / 4;
    return 0xff000000u | (red << 16) | (((green >> 8) / 4) << 8) | blue;
}

// Target pixels below which a picture is made in one go on the calling thread.
constexpr qint64 kPixelsPerBand = 16 * 1024;

} // namespace

QImage ScalePicture(const QImage &source, int w, int h)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0 || w <= 0 || h <= 0)
        return QImage();

    // One read surface of 0xAARRGGBB words. ARGB32 has the same layout; its
    // transparency byte is dropped below, as with RGB32.
    QImage pixels = source;
    if (pixels.format() != QImage::Format_RGB32 && pixels.format() != QImage::Format_ARGB32)
        pixels = source.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return QImage();

    QImage target(w, h, QImage::Format_RGB32);
    if (target.isNull())
        return QImage();

    const int tw = target.width();
    const int th = target.height();
    const int sw = pixels.width();
    const int sh = pixels.height();

    const double yRatio = double(sh) / double(th);
    const double xRatio = double(sw) / double(tw);
    const AxisSampling xs = samplingFor(double(tw) / double(sw));
    const AxisSampling ys = samplingFor(double(th) / double(sh));

    // The column table: the first sample's x of every target column, and the
    // source columns both samples land on.
    std::vector<int> columnA(static_cast<std::size_t>(tw));
    std::vector<int> columnB(static_cast<std::size_t>(tw));
    for (int j = 0; j < tw; ++j) {
        const double x = double(j) * xRatio - xs.offset;
        columnA[std::size_t(j)] = sampleIndex(x, sw);
        columnB[std::size_t(j)] = sampleIndex(x + xs.step, sw);
    }

    // Halved exactly across, the samples of column j are source columns 2j
    // and 2j + 1: read in order, which the compiler can do several at a time.
    bool pairsAcross = true;
    for (int j = 0; j < tw && pairsAcross; ++j)
        pairsAcross = qint64(columnA[std::size_t(j)]) == 2 * qint64(j)
                      && qint64(columnB[std::size_t(j)]) == 2 * qint64(j) + 1;

    const uchar *sourceBits = pixels.constBits();
    const qsizetype sourceStride = pixels.bytesPerLine();
    uchar *targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    const auto sourceRow = [&](double y) {
        return reinterpret_cast<const quint32 *>(sourceBits + sourceStride * sampleIndex(y, sh));
    };
    // Rows [first, last) of the target; each row reads the source only.
    const auto scaleRows = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const double y = double(i) * yRatio - ys.offset;
            const quint32 *rowA = sourceRow(y);
            const quint32 *rowC = sourceRow(y + ys.step);
            auto *out = reinterpret_cast<quint32 *>(targetBits + targetStride * i);
            if (pairsAcross) {
                for (int j = 0; j < tw; ++j)
                    out[j] = average(rowA[2 * j], rowA[2 * j + 1], rowC[2 * j], rowC[2 * j + 1]);
            } else {
                for (int j = 0; j < tw; ++j) {
                    const int xa = columnA[std::size_t(j)];
                    const int xb = columnB[std::size_t(j)];
                    out[j] = average(rowA[xa], rowA[xb], rowC[xa], rowC[xb]);
                }
            }
        }
    };

    // A large picture is made in bands of rows on the shared thread pool, as
    // Qt scales its own; a band no pool thread is free for is made here.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int bands = int(std::clamp<qint64>(qint64(tw) * th / kPixelsPerBand, 1, std::max(1, pool->maxThreadCount())));
    const auto bandStart = [&](int band) { return int(qint64(th) * band / bands); };
    QSemaphore finished;
    int started = 0;
    for (int band = 1; band < bands; ++band) {
        const int first = bandStart(band);
        const int last = bandStart(band + 1);
        if (pool->tryStart([&, first, last] {
                scaleRows(first, last);
                finished.release();
            }))
            ++started;
        else
            scaleRows(first, last);
    }
    scaleRows(0, bandStart(1));
    finished.acquire(started);
    return target;
}

} // namespace Functies
