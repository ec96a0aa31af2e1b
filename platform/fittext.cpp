#include "platform/fittext.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

namespace {

QString textOf(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    return QString();
}

bool allFit(const QList<QWidget *> &controls)
{
    for (const QWidget *control : controls) {
        if (!textFits(control))
            return false;
    }
    return true;
}

} // namespace

QRect textRoom(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const int margin = label->margin();
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label->indent() > 0)
            room.setWidth(room.width() - label->indent());
        return room;
    }
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (button->isFlat())
            option.features |= QStyleOptionButton::Flat;
        const QStyle *style = button->style();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
        return contents.adjusted(margin, 0, -margin, 0);
    }
    return QRect();
}

bool textFits(const QWidget *control)
{
    const QString text = textOf(control);
    if (text.isEmpty())
        return true;
    const QRect room = textRoom(control);
    const QFontMetricsF metrics(control->font());
    const auto *label = qobject_cast<const QLabel *>(control);
    if (label && label->wordWrap()) {
        const QRectF needed = metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text);
        return needed.width() <= room.width() && needed.height() <= room.height();
    }
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

void fitTexts(const QList<QWidget *> &controls)
{
    if (controls.isEmpty() || allFit(controls))
        return;
    QFont font = controls.first()->font();
    for (int size = QFontInfo(font).pixelSize() - 1; size >= kSmallestTextSize; --size) {
        font.setPixelSize(size);
        for (QWidget *control : controls)
            control->setFont(font);
        if (allFit(controls))
            return;
    }
}

void FittingLabel::setText(const QString &text)
{
    if (!m_fitted || font() != m_fittedFont)
        m_ownFont = font();
    setFont(m_ownFont);
    QLabel::setText(text);
    fitTexts({this});
    m_fittedFont = font();
    m_fitted = true;
}

} // namespace platform
