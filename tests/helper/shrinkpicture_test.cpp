// Shrinking a decoded picture: every pixel the mean of the source area it
// covers, from pictures in the formats the readers give, across band and
// row boundaries and on one axis alone.

#include "helper/shrinkpicture.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A picture of random pixels in format; its colour table, where it has one,
// of random colours (with transparency when alpha).
QImage randomPicture(const QSize &size, QImage::Format format, bool alpha)
{
    QRandomGenerator random(quint32(size.width() * 7919 + size.height() * 31 + int(format)));
    QImage picture(size, format);
    if (picture.colorCount() > 0 || format == QImage::Format_Indexed8) {
        QList<QRgb> table;
        for (int k = 0; k < (format == QImage::Format_Indexed8 ? 256 : 2); ++k)
            table.append(alpha ? random.generate() : 0xff000000u | random.generate());
        picture.setColorTable(table);
    }
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = picture.scanLine(y);
        for (qsizetype k = 0; k < picture.bytesPerLine(); ++k)
            line[k] = uchar(random.bounded(256));
    }
    if (format == QImage::Format_RGB32) // its top byte must be 0xff
        picture = picture.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);
    return picture;
}

// The mean worked out the plain way: for every target pixel, each source
// pixel's premultiplied channels weighted by how much of the pixel's area
// it covers.
std::array<double, 4> reference(const QImage &source, const QSize &size, int x, int y)
{
    const double across = double(source.width()) / size.width();
    const double down = double(source.height()) / size.height();
    const double left = x * across, right = (x + 1) * across;
    const double top = y * down, bottom = (y + 1) * down;
    std::array<double, 4> sum{};
    const int lastRow = std::min(source.height(), int(std::ceil(bottom)));
    const int lastColumn = std::min(source.width(), int(std::ceil(right)));
    for (int sy = int(top); sy < lastRow; ++sy) {
        const double h = std::min(bottom, sy + 1.0) - std::max(top, double(sy));
        for (int sx = int(left); sx < lastColumn; ++sx) {
            const double w = std::min(right, sx + 1.0) - std::max(left, double(sx));
            const QRgb p = qPremultiply(source.pixel(sx, sy));
            const int channels[4] = {qAlpha(p), qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 4; ++c)
                sum[std::size_t(c)] += w * h * channels[c];
        }
    }
    for (double &s : sum)
        s /= across * down;
    return sum;
}

} // namespace

class ShrinkPictureTest : public QObject
{
    Q_OBJECT
private slots:
    void mean_data()
    {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<QSize>("size");
        const std::pair<const char *, QImage::Format> formats[] = {
            {"grey", QImage::Format_Grayscale8},   {"16-bit grey", QImage::Format_Grayscale16},
            {"1-bit", QImage::Format_Mono},        {"palette", QImage::Format_Indexed8},
            {"RGB32", QImage::Format_RGB32},       {"ARGB32", QImage::Format_ARGB32},
        };
        const std::pair<const char *, std::pair<QSize, QSize>> shapes[] = {
            {"uneven steps both ways", {{97, 113}, {13, 29}}},
            {"down alone", {{40, 250}, {40, 33}}},
            {"across alone", {{250, 12}, {17, 12}}},
            {"a little smaller", {{61, 47}, {60, 46}}},
            {"to one pixel", {{23, 31}, {1, 1}}},
            {"bands of few rows", {{70000, 5}, {9, 2}}},
        };
        for (const auto &[formatName, format] : formats) {
            for (const auto &[shapeName, sizes] : shapes) {
                const bool alpha = format == QImage::Format_ARGB32 || format == QImage::Format_Indexed8;
                QTest::addRow("%s, %s", formatName, shapeName)
                    << randomPicture(sizes.first, format, alpha) << sizes.second;
            }
        }
    }

    // Every channel of every pixel, premultiplied, within two steps of the
    // exact mean (Qt averages in fixed point, and each run of rows is
    // rounded to a step before it is weighted); the format says whether
    // transparency is kept.
    void mean()
    {
        QFETCH(QImage, source);
        QFETCH(QSize, size);
        const QImage shrunk = helper::shrinkPicture(source, size);
        QCOMPARE(shrunk.size(), size);
        QCOMPARE(shrunk.format(),
                 source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const std::array<double, 4> want = reference(source, size, x, y);
                const QRgb p = reinterpret_cast<const QRgb *>(shrunk.constScanLine(y))[x]; // as stored
                const int channels[4] = {qAlpha(p), qRed(p), qGreen(p), qBlue(p)};
                for (int c = 0; c < 4; ++c)
                    QVERIFY2(std::abs(channels[c] - want[std::size_t(c)]) <= 2.0,
                             qPrintable(QStringLiteral("pixel (%1, %2) channel %3 is %4, not %5")
                                            .arg(x).arg(y).arg(c).arg(channels[c]).arg(want[std::size_t(c)])));
            }
        }
    }

    void refused_data()
    {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<QSize>("size");
        const QImage small = randomPicture(QSize(20, 10), QImage::Format_RGB32, false);
        QTest::newRow("null source") << QImage() << QSize(2, 2);
        QTest::newRow("empty size") << small << QSize(0, 5);
        QTest::newRow("wider than the source") << small << QSize(21, 5);
        QTest::newRow("higher than the source") << small << QSize(5, 11);
    }

    void refused()
    {
        QFETCH(QImage, source);
        QFETCH(QSize, size);
        QVERIFY(helper::shrinkPicture(source, size).isNull());
    }
};

QTEST_GUILESS_MAIN(ShrinkPictureTest)

#include "shrinkpicture_test.moc"
