#pragma once

// Checks of a text area's colours shared by the window tests: a dark desktop
// theme to try them under, and what is wrong with the colours in one state.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStringList>

namespace testsupport {

// A dark desktop theme: dark text areas with light text.
inline QPalette darkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Puts the application's palette back at the end of a test.
struct PaletteGuard
{
    const QPalette saved = QApplication::palette();
    ~PaletteGuard() { QApplication::setPalette(saved); }
};

inline int pixelsOfColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF))
                ++count;
        }
    }
    return count;
}

// What is wrong with a text area's colours in one state: it shows black
// text on white, and its selection in colours of its own (shown) or in the
// plain ones (hidden), in the active and the inactive colour group.
inline QStringList textAreaProblems(const QPlainTextEdit *area, bool selectionShown, const char *state)
{
    QStringList problems;
    const QPalette p = area->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const char *groupName = group == QPalette::Active ? "active" : "inactive";
        const QColor base = p.color(group, QPalette::Base);
        const QColor text = p.color(group, QPalette::Text);
        const QColor highlight = p.color(group, QPalette::Highlight);
        if (base != QColor(Qt::white))
            problems << QStringLiteral("%1, %2: Base %3, not white").arg(state, groupName, base.name());
        if (text != QColor(Qt::black))
            problems << QStringLiteral("%1, %2: Text %3, not black").arg(state, groupName, text.name());
        if ((highlight != base) != selectionShown)
            problems << QStringLiteral("%1, %2: Highlight %3 against Base %4: selection %5")
                            .arg(state, groupName, highlight.name(), base.name(),
                                 selectionShown ? "not drawn" : "drawn");
        if (!selectionShown && p.color(group, QPalette::HighlightedText) != text)
            problems << QStringLiteral("%1, %2: selected text not in the text colour").arg(state, groupName);
    }
    return problems;
}

} // namespace testsupport
