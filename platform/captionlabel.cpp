#include "platform/captionlabel.h"

#include "platform/fittext.h"
#include "platform/onelinetext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace platform {

namespace {

// The most characters of a text that can stand in a room of that many
// pixels: none is narrower than half a pixel, save marks that take no room.
qsizetype mostCharacters(int roomWidth)
{
    return qsizetype(qMax(roomWidth, 0)) * 2 + 16;
}

// The longest cut of head (cutOneLineText) after which tail still fits the
// width; the cut to "…" alone when none does.
QString longestFittingCut(const QString &head, const QString &tail, const QFontMetricsF &metrics, int width)
{
    qsizetype fits = 0;
    qsizetype tooLong = qMin(head.size(), mostCharacters(width)) + 1;
    while (tooLong - fits > 1) {
        const qsizetype middle = fits + (tooLong - fits) / 2;
        if (metrics.horizontalAdvance(cutOneLineText(head, middle) + tail) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return cutOneLineText(head, fits) + tail;
}

} // namespace

void CaptionLabel::setCaption(const QString &name, const QString &rest)
{
    QLabel::setText(name + rest);
    m_nameLength = name.size();
}

void CaptionLabel::setText(const QString &text)
{
    setCaption(QString(), text);
}

QString CaptionLabel::shownText() const
{
    const QString whole = text();
    const int width = textRoom(this).width();
    const QFontMetricsF metrics(font());
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    const QString rest = whole.mid(m_nameLength);
    if (m_nameLength > 0 && metrics.horizontalAdvance(cutOneLineText(whole, 0) + rest) <= width)
        return longestFittingCut(whole.left(m_nameLength), rest, metrics, width);
    return longestFittingCut(whole, QString(), metrics, width);
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textRoom(this), int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

} // namespace platform
