#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QRect>

namespace platform {

// The smallest pixel size fitTexts() goes down to.
constexpr int kSmallestTextSize = 8;

// The room a control draws its text in: a label's contents rectangle less
// its margin and indent, a push button's contents as its style lays them
// out. An empty rectangle for other controls.
QRect textRoom(const QWidget *control);

// Whether the text of a label or push button fits its room in the font it
// has: on one line within the width or, for a word-wrapping label, wrapped
// within the width and the height. True for other controls and for an
// empty text.
bool textFits(const QWidget *control);

// Gives controls that share one font (labels or push buttons with fixed
// places and sizes) the largest pixel size, not above that font's, at which
// every one's text fits its room; family, weight and places stay. When all
// fit already, nothing changes; when they do not fit even at
// kSmallestTextSize, they keep that size.
void fitTexts(const QList<QWidget *> &controls);

// A one-line label that shows every text whole: a text wider than its room
// in the label's own font is shown in the largest smaller size at which it
// fits (fitTexts), never below kSmallestTextSize; the next text starts again
// from the label's own font, the one last set on it from outside.
class FittingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // Sets the text and fits it. Hides QLabel::setText, which would keep the
    // size that the previous text needed.
    void setText(const QString &text);

private:
    QFont m_ownFont;
    QFont m_fittedFont; // what the last fitting left; another font was set from outside
    bool m_fitted = false;
};

} // namespace platform
