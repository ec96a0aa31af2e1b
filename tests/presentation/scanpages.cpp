/*
 * Makes PNG pages that resemble scans, each plain paper with one rectangular mark, in several
 * pixel forms. scanPng() looks in a cache first; on a miss madePng() draws the page and written()
 * encodes it, except for grey with transparency, which is assembled byte by byte. The drawing code
 * places the mark through markOn(), and scanMarkColour() tells a test which colour to expect
 * there. The random grain has a fixed seed, so equal arguments give equal pages. A page that
 * cannot be made ends up as empty bytes.
 */
#include "scanpages.h"

#include "windowtest.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace presentationtest {

namespace {

// Used both for drawing and by scanMarkColour(), so the expected colour follows when this one
// changes.
constexpr QRgb kRed = 0xffc80000;
constexpr QRgb kBlue = 0xff0000c8;
constexpr quint16 kGrey16Mark = 0x4040; // shows as grey 64

// The mark in the pixels of a page of size.
QRect markOn(const QSize &size)
{
    // The fractions are cut down to whole pixels, so on a page of very few pixels the mark can
    // lose its width or height.
    return QRect(int(kScanMark.x() * size.width()), int(kScanMark.y() * size.height()),
                 int(kScanMark.width() * size.width()), int(kScanMark.height() * size.height()));
}

// A page of one byte a pixel: paper, darkened by up to grain at random, and
// the mark.
QImage bytePage(const QSize &size, QImage::Format format, uchar paper, uchar mark, int grain)
{
    QImage page(size, format);
    // QImage is null when the size is not valid or the memory cannot be had. written() turns that
    // into empty bytes.
    if (page.isNull())
        return page;
    const QRect where = markOn(size);
    QRandomGenerator random(600);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = page.scanLine(y);
        std::memset(line, paper, size_t(size.width()));
        // The bound is exclusive, hence the + 1: paper 255 with grain 10 gives 245 to 255. A grain
        // above the paper value would wrap round in the uchar.
        for (int x = 0; grain > 0 && x < size.width(); ++x)
            line[x] = uchar(paper - random.bounded(grain + 1));
        // QRect's bottom() is the last row inside it, so the comparison includes it. The mark goes
        // on after the grain and stays even.
        if (y >= where.top() && y <= where.bottom())
            std::memset(line + where.left(), mark, size_t(where.width()));
    }
    return page;
}

QImage grey16Page(const QSize &size, int grain)
{
    QImage page(size, QImage::Format_Grayscale16);
    if (page.isNull())
        return page;
    const QRect where = markOn(size);
    QRandomGenerator random(600);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint16 *>(page.scanLine(y));
        std::fill(line, line + size.width(), quint16(0xffff));
        // The factor 257 stretches a grain counted in 8-bit steps to 16 bits, as 255 * 257 is
        // 65535. A grain of 10 takes off at most 2570.
        for (int x = 0; grain > 0 && x < size.width(); ++x)
            line[x] = quint16(0xffff - random.bounded(grain * 257 + 1));
        if (y >= where.top() && y <= where.bottom())
            std::fill(line + where.left(), line + where.left() + where.width(), kGrey16Mark);
    }
    return page;
}

QImage rgbaPage(const QSize &size)
{
    QImage page(size, QImage::Format_ARGB32);
    if (page.isNull())
        return page;
    // A new QImage holds undefined pixels, so the page has to be filled before the mark is
    // painted.
    page.fill(Qt::transparent);
    QPainter painter(&page);
    painter.fillRect(markOn(size), QColor::fromRgba(kBlue));
    return page;
}

// Qt writes no grey picture with transparency: its rows by hand, each a
// filter byte and the grey and transparency of every pixel.
QByteArray greyAlphaPng(const QSize &size)
{
    const QRect where = markOn(size);
    // The zeros serve as the row's filter byte and as full transparency. Pixel x has its grey at 1
    // + 2x and its transparency at 2 + 2x, so pixel 3 uses bytes 7 and 8.
    QByteArray paper(1 + 2 * qsizetype(size.width()), '\0');
    for (int x = 0; x < size.width(); ++x)
        paper[1 + 2 * x] = char(255); // white, and transparent
    QByteArray marked = paper;
    for (int x = where.left(); x <= where.right(); ++x) {
        marked[1 + 2 * x] = 0; // black,
        marked[2 + 2 * x] = char(255); // opaque
    }
    QByteArray rows;
    rows.reserve(paper.size() * size.height());
    // Only two different rows exist, and each line of the page is a copy of one of them.
    for (int y = 0; y < size.height(); ++y)
        rows += y >= where.top() && y <= where.bottom() ? marked : paper;
    return handMadePng(quint32(size.width()), quint32(size.height()), 8, 4, rows);
}

QByteArray written(const QImage &page)
{
    if (page.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(12); // zlib's fastest level, as Qt reckons it
    return writer.write(page) ? bytes : QByteArray();
}

QByteArray madePng(ScanForm form, const QSize &size, int grain)
{
    switch (form) {
    case ScanForm::Grey8:
        return written(bytePage(size, QImage::Format_Grayscale8, 255, 0, grain));
    case ScanForm::Bilevel:
        // Drawn without grain, so the page is pure black and white, and the threshold turns it
        // into single bits without a dot pattern.
        return written(bytePage(size, QImage::Format_Grayscale8, 255, 0, 0)
                           .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
    case ScanForm::Palette: {
        // Here 0 and 1 are places in the colour table, not shades. Grain has to stay 0, or it
        // would yield indexes that the table lacks.
        QImage page = bytePage(size, QImage::Format_Indexed8, 0, 1, 0);
        page.setColorTable({0xffffffff, kRed});
        return written(page);
    }
    case ScanForm::Grey16:
        return written(grey16Page(size, grain));
    case ScanForm::GreyAlpha:
        // This form and Rgba take no grain, so the argument has no effect on them.
        return greyAlphaPng(size);
    case ScanForm::Rgba:
        return written(rgbaPage(size));
    }
    return QByteArray();
}

} // namespace

// Has to stay in step with what madePng() draws for each form.
QRgb scanMarkColour(ScanForm form)
{
    switch (form) {
    case ScanForm::Grey8:
    case ScanForm::Bilevel:
    case ScanForm::GreyAlpha:
        return 0xff000000;
    case ScanForm::Palette:
        return kRed;
    case ScanForm::Grey16:
        // The upper byte of the 16-bit value is its 8-bit shade: 0x4040 >> 8 is 0x40, or 64.
        return qRgb(kGrey16Mark >> 8, kGrey16Mark >> 8, kGrey16Mark >> 8);
    case ScanForm::Rgba:
        return kBlue;
    }
    return 0;
}

QByteArray scanPng(ScanForm form, const QSize &size, int grain)
{
    static std::map<std::tuple<ScanForm, int, int, int>, QByteArray> made;
    const auto key = std::make_tuple(form, size.width(), size.height(), grain);
    auto found = made.find(key);
    // An empty result is stored as well, so a page that failed once is not tried again.
    if (found == made.end())
        found = made.emplace(key, madePng(form, size, grain)).first;
    // The caller gets a QByteArray of its own, and changing it leaves the stored page as it was.
    return found->second;
}

} // namespace presentationtest
