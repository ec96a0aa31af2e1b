// Shrinking a decoded picture to the size the canvas needs, a band of rows
// at a time.

#include "helper/shrinkpicture.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace helper {

namespace {

// Source rows taken at a time. Qt paints so few rows on the calling thread
// (and scales to one row there, however many it reads); more it hands to
// its thread pool and waits, and in an address space the decoded picture
// has nearly filled, a pool thread may never start. The most pixels a band
// has keeps its buffer within the room the helper keeps beside the picture.
constexpr qint64 kRowsAtATime = 32;
constexpr qint64 kPixelsAtATime = 1 << 20;

// sums[i] += weight * bytes[i], for the count bytes of one row: every
// channel of every column on its own. (Plain pointers: a debug build calls
// a function for every use of a vector's operator[].)
void addRow(quint32 *sums, const uchar *bytes, std::size_t count, quint32 weight)
{
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += weight * bytes[i];
}

// Gathers rows of the target's width, each the mean of a run of source rows,
// into the target rows those runs cover. Down the picture, source row k
// covers [k * height, (k + 1) * height) and target row i covers
// [i * sourceHeight, (i + 1) * sourceHeight), in units in which both are
// whole; a run is no higher than a target row, so it lies in one target row
// or in two.
class RowGatherer
{
public:
    RowGatherer(QImage &target, int sourceHeight)
        : m_target(target),
          m_sourceHeight(sourceHeight),
          m_gathering(std::size_t(target.bytesPerLine())),
          m_following(std::size_t(target.bytesPerLine()))
    {
    }

    // The mean of source rows [first, end), the next run down.
    void add(const uchar *row, int first, int end)
    {
        const qint64 start = qint64(first) * m_target.height();
        const qint64 stop = qint64(end) * m_target.height();
        const int targetRow = int(start / m_sourceHeight);
        if (targetRow != m_row) { // every run of the row being gathered is in
            finish();
            m_gathering.swap(m_following);
            std::fill(m_following.begin(), m_following.end(), 0);
            m_row = targetRow;
        }
        const qint64 inThis = std::min(stop, qint64(targetRow + 1) * m_sourceHeight) - start;
        addRow(m_gathering.data(), row, m_gathering.size(), quint32(inThis));
        if (stop - start > inThis)
            addRow(m_following.data(), row, m_following.size(), quint32(stop - start - inThis));
    }

    // Writes the target row being gathered: each sum divided by the units of
    // a target row. A sum is at most 255 times those, which
    // kHighestShrinkSource keeps within 32 bits.
    void finish()
    {
        uchar *out = m_target.scanLine(m_row);
        const quint32 *sums = m_gathering.data();
        const std::size_t count = m_gathering.size();
        const double perUnit = 1.0 / double(m_sourceHeight);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = uchar(double(sums[i]) * perUnit + 0.5);
    }

private:
    QImage &m_target;
    const int m_sourceHeight;
    int m_row = 0;
    std::vector<quint32> m_gathering; // the target row being made
    std::vector<quint32> m_following; // the part of the next one
};

// Rows [y, y + count) of the source in the format of buffer: its own rows
// where it has that format, otherwise painted into buffer, which is used
// again for every band.
QImage bandOf(const QImage &source, int y, int count, QImage &buffer)
{
    if (source.format() == buffer.format())
        return QImage(source.constScanLine(y), source.width(), count, source.bytesPerLine(), source.format());
    QPainter painter(&buffer);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), source, QRect(0, y, source.width(), count));
    painter.end();
    return QImage(buffer.constBits(), buffer.width(), count, buffer.bytesPerLine(), buffer.format());
}

// How many source rows from first on, up to limit, lie in one target row
// together: the run up to that row's end, or the one row alone that lies
// in two.
int runFrom(int first, int limit, int sourceHeight, int height)
{
    const qint64 targetRow = qint64(first) * height / sourceHeight;
    const qint64 targetEnd = (targetRow + 1) * sourceHeight; // in the units of RowGatherer
    if ((qint64(first) + 1) * height > targetEnd)
        return 1;
    return int(std::min<qint64>(limit, targetEnd / height) - first);
}

// Rows [first, first + count) of band averaged into one row of width, by
// Qt's smooth scaling.
QImage meanRow(const QImage &band, int first, int count, int width)
{
    const QImage rows(band.constScanLine(first), band.width(), count, band.bytesPerLine(), band.format());
    if (rows.width() == width && count == 1)
        return rows;
    return rows.scaled(width, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage shrinkPicture(const QImage &source, const QSize &size)
{
    const int sourceHeight = source.height();
    if (source.isNull() || size.isEmpty() || size.width() > source.width() || size.height() > sourceHeight
        || sourceHeight > kHighestShrinkSource)
        return QImage();

    // Transparency is averaged premultiplied, as it is painted.
    const QImage::Format format =
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage target(size, format);
    if (target.isNull())
        return QImage();

    // The source is taken in bands of rows; Qt averages every run of a
    // band's rows that lies in one target row to one row of the target's
    // width, and those rows are gathered into the target's.
    const int bandRows = int(std::clamp<qint64>(kPixelsAtATime / source.width(), 1, kRowsAtATime));
    QImage buffer(source.width(), bandRows, format);
    if (buffer.isNull())
        return QImage();

    RowGatherer gatherer(target, sourceHeight);
    for (int y = 0; y < sourceHeight; y += bandRows) {
        const int count = std::min(bandRows, sourceHeight - y);
        const QImage band = bandOf(source, y, count, buffer);
        for (int r = 0; r < count;) {
            const int run = runFrom(y + r, y + count, sourceHeight, size.height());
            const QImage mean = meanRow(band, r, run, size.width());
            if (mean.isNull())
                return QImage();
            gatherer.add(mean.constScanLine(0), y + r, y + r + run);
            r += run;
        }
    }
    gatherer.finish();
    return target;
}

} // namespace helper
