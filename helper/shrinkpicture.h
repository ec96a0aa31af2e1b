#pragma once

#include <QImage>
#include <QSize>

namespace helper {

// The highest source shrinkPicture takes, in rows: its sums hold a column
// of that many pixels.
constexpr int kHighestShrinkSource = (1 << 24) - 1;

// The source averaged down to size: every pixel is the mean of the part of
// the source it covers, as Qt's smooth scaling makes it when shrinking.
// RGB32 for an opaque source, ARGB32_Premultiplied for one with
// transparency. The source is taken a band of rows at a time, converted
// into one buffer used again for every band, so that it is never copied
// whole (Qt's smooth scaling first converts a picture to 32 or 64 bits a
// pixel at full size); no other thread is used. Null for a null source, an
// empty size, a size larger than the source on either axis, a source higher
// than kHighestShrinkSource, or when memory runs out.
QImage shrinkPicture(const QImage &source, const QSize &size);

} // namespace helper
