// Resampling of the preview picture: exact pixels on small pictures whose
// every sample can be worked out by hand.

#include "presentation/functies.h"

#include "platform/window.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

struct Probe
{
    int x;
    int y;
    QRgb colour; // 0xRRGGBB; the result is always opaque
};

QImage picture(int width, int height, const QList<QRgb> &colours, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[y * width + x]);
    return image.convertToFormat(format);
}

// Every pixel of a w x h picture, row by row.
QList<Probe> everyPixel(int w, const QList<QRgb> &colours)
{
    QList<Probe> probes;
    for (int k = 0; k < colours.size(); ++k)
        probes.append({k % w, k / w, colours[k]});
    return probes;
}

// A row of pixels given as runs of one colour.
QList<Probe> runs(const QList<QPair<int, QRgb>> &runList)
{
    QList<Probe> probes;
    int x = 0;
    for (const auto &run : runList)
        for (int k = 0; k < run.first; ++k)
            probes.append({x++, 0, run.second});
    return probes;
}

// The resampling worked out pixel by pixel, the plain way: for each axis the
// two sample coordinates, each held inside the source, and the opaque
// average of the four pixels they pick, every channel rounded down.
QImage referenceScale(const QImage &source, int w, int h)
{
    const auto sampling = [](double scale, double *offset, double *step) {
        if (scale > 0.5) {
            *offset = 0.45;
            *step = 0.5;
        } else if (scale < 0.5) {
            *offset = 0.75;
            *step = 2.0;
        } else {
            *offset = 0.0;
            *step = 1.0;
        }
    };
    double xOffset, xStep, yOffset, yStep;
    sampling(double(w) / source.width(), &xOffset, &xStep);
    sampling(double(h) / source.height(), &yOffset, &yStep);
    const auto index = [](double c, int size) { return std::clamp(platform::toPixels(c), 0, size - 1); };
    QImage out(w, h, QImage::Format_RGB32);
    for (int i = 0; i < h; ++i) {
        const double y = double(i) * source.height() / h - yOffset;
        const int ya = index(y, source.height());
        const int yc = index(y + yStep, source.height());
        for (int j = 0; j < w; ++j) {
            const double x = double(j) * source.width() / w - xOffset;
            const int xa = index(x, source.width());
            const int xb = index(x + xStep, source.width());
            const QRgb p[4] = {source.pixel(xa, ya), source.pixel(xb, ya), source.pixel(xa, yc), source.pixel(xb, yc)};
            int r = 0, g = 0, b = 0;
            for (const QRgb c : p) {
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
            out.setPixel(j, i, qRgb(r / 4, g / 4, b / 4));
        }
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Probe)

class ScalePictureTest : public QObject
{
    Q_OBJECT
private slots:
    void exactPixels_data();
    void exactPixels();
    void noPicture_data();
    void noPicture();
    void largePicturesMatchThePlainWay_data();
    void largePicturesMatchThePlainWay();
};

// Large pictures are made in bands of rows on several threads: every pixel
// must come out as the plain, one-pixel-at-a-time resampling gives it.
void ScalePictureTest::largePicturesMatchThePlainWay_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("a page rendered for the canvas") << QSize(1116, 1244) << QSize(558, 622);
    QTest::newRow("shrunk by less than half") << QSize(1000, 1500) << QSize(777, 1001);
    QTest::newRow("shrunk to under half") << QSize(1500, 1100) << QSize(333, 507);
    QTest::newRow("enlarged") << QSize(90, 70) << QSize(701, 499);
    QTest::newRow("one column, many rows") << QSize(3, 40000) << QSize(1, 20011);
}

void ScalePictureTest::largePicturesMatchThePlainWay()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    QImage source(from, QImage::Format_RGB32);
    QRandomGenerator random(20240315);
    for (int y = 0; y < source.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    const QImage result = Functies::ScalePicture(source, to.width(), to.height());
    const QImage expected = referenceScale(source, to.width(), to.height());
    QCOMPARE(result.size(), to);
    for (int y = 0; y < to.height(); ++y) {
        if (std::memcmp(result.constScanLine(y), expected.constScanLine(y), size_t(to.width()) * 4) != 0)
            QFAIL(qPrintable(QStringLiteral("row %1 differs from the plain resampling").arg(y)));
    }
}

void ScalePictureTest::exactPixels_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QList<Probe>>("expected");

    // Both axes halved exactly: every pixel averages one 2 x 2 block, the
    // remainders of the division dropped.
    QTest::newRow("halved, 4x4 to 2x2")
        << picture(4, 4, {0x03ff07, 0x2bfa08, 0x53f509, 0x7bf00a, 0x49ff24, 0x71ed25, 0x99db26, 0xc1c927,
                          0x8fff41, 0xb7e042, 0xdfc143, 0x07a244, 0xd5ff5e, 0xfdd35f, 0x25a760, 0x4d7b61})
        << 2 << 2 << everyPixel(2, {0x3af916, 0x8ae218, 0xc6ec50, 0x56a152});

    // Red, red, black, black: 510 / 4 gives 127, not 128.
    QTest::newRow("red red black black to 127")
        << picture(2, 2, {0xff0000, 0xff0000, 0x000000, 0x000000}) << 1 << 1 << everyPixel(1, {0x7f0000});

    // Kept size: samples at j - 0.45 and j + 0.05 both land on column j
    // (and row i), so the picture comes back unchanged.
    const QList<QRgb> six = {0x102030, 0xa0b0c0, 0xffffff, 0x010203, 0x7f8081, 0x00ff00};
    QTest::newRow("same size") << picture(3, 2, six) << 3 << 2 << everyPixel(3, six);

    // Enlarged 20 times across: column j samples j * 0.05 - 0.45 and 0.5
    // further. Columns 0-8 see only the left pixel, 9-18 one of each, 19-39
    // only the right one (the last samples, at 1.5 and 2.0, are held to 1).
    QTest::newRow("enlarged 20 times across")
        << picture(2, 1, {0xff0000, 0x0000ff}) << 40 << 1
        << runs({{9, 0xff0000}, {10, 0x7f007f}, {21, 0x0000ff}});

    // The same 20 times in both directions, at the edges of the runs.
    QTest::newRow("enlarged 20 times both ways")
        << picture(2, 2, {0xff0000, 0x0000ff, 0x00ff00, 0xffffff}) << 40 << 40
        << QList<Probe>{{0, 0, 0xff0000},   {8, 8, 0xff0000},   {9, 9, 0x7f7f7f},   {18, 18, 0x7f7f7f},
                        {19, 19, 0xffffff}, {39, 39, 0xffffff}, {9, 0, 0x7f007f},   {0, 9, 0x7f7f00},
                        {19, 9, 0x7f7fff},  {39, 0, 0x0000ff},  {0, 39, 0x00ff00}};

    // The axes choose on their own: across halved exactly (pixels 2j and
    // 2j + 1), down enlarged twice (rows -0.45 and 0.05, then 0.05 and 0.55,
    // all row 0).
    QTest::newRow("mixed axes, 4x1 to 2x2")
        << picture(4, 1, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}) << 2 << 2
        << everyPixel(2, {0x7f7f00, 0x7f7fff, 0x7f7f00, 0x7f7fff});

    // 1117 to 558 is just under half: offset 0.75, step 2.0, ratio 2.0018.
    // Column 1 samples 1.25 and 3.25, so pixels 1 and 3 (halving would take 2
    // and 3); column 557 samples pixels 1114 and 1116. Pixel x has red
    // 37x, green 11x and blue x, each modulo 256.
    QList<QRgb> wide;
    for (int x = 0; x < 1117; ++x)
        wide.append(qRgb((x * 37) & 0xff, (x * 11) & 0xff, x & 0xff));
    QTest::newRow("1117 to 558, just under half")
        << picture(1117, 1, wide) << 558 << 1
        << QList<Probe>{{0, 0, 0x120500}, {1, 0, 0x4a1602}, {2, 0, 0x942c04}, {100, 0, 0x6898c8}, {557, 0, 0x27e95b}};

    // Transparency is no part of the colour: a fully transparent pixel
    // keeps its colour and comes out opaque.
    QTest::newRow("transparent source pixel")
        << picture(1, 1, {qRgba(200, 100, 50, 0)}) << 1 << 1 << everyPixel(1, {0xc86432});

    // Another pixel format is read through the same colour values.
    QTest::newRow("24-bit source")
        << picture(2, 2, {0xff0000, 0xff0000, 0x000000, 0x0000fe}, QImage::Format_RGB888) << 1 << 1
        << everyPixel(1, {0x7f003f});
}

void ScalePictureTest::exactPixels()
{
    QFETCH(QImage, source);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QList<Probe>, expected);

    const QImage before = source.copy();
    const QImage result = Functies::ScalePicture(source, w, h);

    QCOMPARE(result.size(), QSize(w, h));
    QCOMPARE(source, before); // the source is only read
    for (const Probe &probe : expected) {
        const QRgb got = result.pixel(probe.x, probe.y);
        if (got != (0xff000000u | probe.colour))
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                 .arg(probe.x)
                                 .arg(probe.y)
                                 .arg(got, 8, 16, QLatin1Char('0'))
                                 .arg(0xff000000u | probe.colour, 8, 16, QLatin1Char('0'))));
    }
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            QCOMPARE(qAlpha(result.pixel(x, y)), 255);
}

void ScalePictureTest::noPicture_data()
{
    QTest::addColumn<QImage>("source");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");

    const QImage pixel = picture(1, 1, {0x336699});
    QTest::newRow("no source") << QImage() << 558 << 622;
    QTest::newRow("zero-sized source") << QImage(0, 0, QImage::Format_RGB32) << 558 << 622;
    QTest::newRow("zero width") << pixel << 0 << 622;
    QTest::newRow("zero height") << pixel << 558 << 0;
    QTest::newRow("negative width") << pixel << -1 << 622;
    QTest::newRow("negative height") << pixel << 558 << INT_MIN;
    QTest::newRow("too large to make") << pixel << INT_MAX << INT_MAX;
}

void ScalePictureTest::noPicture()
{
    QFETCH(QImage, source);
    QFETCH(int, w);
    QFETCH(int, h);
    QVERIFY(Functies::ScalePicture(source, w, h).isNull());
}

QTEST_APPLESS_MAIN(ScalePictureTest)
#include "scalepicture_test.moc"
