#pragma once

#include <QLabel>

namespace platform {

// A one-line label for a caption made of a name and what follows it (the
// texts as oneLineText shows them). Its text() is the whole caption; what it
// draws is the whole caption where that fits its room, else the name cut
// short with "…" so that the rest shows whole, and only where the rest alone
// does not fit, the whole caption cut at the right edge with "…". Its font
// never changes for it.
class CaptionLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // text() becomes name + rest; the name gives way first.
    void setCaption(const QString &name, const QString &rest);
    // A caption without a name. Hides QLabel::setText, which would leave the
    // length of an earlier name behind.
    void setText(const QString &text);

    // What the label draws at its present size and font.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qsizetype m_nameLength = 0; // the first characters of text() that are the name
};

} // namespace platform
