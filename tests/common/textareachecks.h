#pragma once

// Checks of a text area shared by the window tests: a dark desktop theme to
// try its colours under, what is wrong with the colours in one state, and
// what is wrong with its scroll bars for the texts they are tried with.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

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

// The rows a text area's scroll bars are tried with: no text, one short
// line, more lines than the area shows and one long line that wraps; and
// whether the text is taller than the area, so that the bar scrolls.
inline void addScrollBarTexts()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one short line") << "Versie 0.2 is uit." << false;
    QTest::newRow("taller than the area") << QString(QStringLiteral("Regel\n")).repeated(40) << true;
    QTest::newRow("one long line, wrapped") << QString(QStringLiteral("woord ")).repeated(200) << true;
}

// What is wrong with a text area's scroll bars once it holds the text and
// its window is shown: its vertical bar is always shown, inside the area,
// needed or not, and scrolls only when the text is taller than the area;
// there is never a horizontal one, long lines wrap.
inline QStringList scrollBarProblems(QPlainTextEdit *area, const QString &text, bool scrolls)
{
    area->setPlainText(text);
    if (!QTest::qWaitForWindowExposed(area->window()))
        return {QStringLiteral("the window was not shown")};
    QCoreApplication::processEvents();
    QStringList problems;
    const QScrollBar *vertical = area->verticalScrollBar();
    const QScrollBar *horizontal = area->horizontalScrollBar();
    if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn)
        problems << QStringLiteral("the vertical bar is not always on");
    if (!vertical->isVisible())
        problems << QStringLiteral("no vertical bar shown");
    if (vertical->geometry().right() >= area->width())
        problems << QStringLiteral("the vertical bar stands outside the area");
    if ((vertical->maximum() > 0) != scrolls)
        problems << QStringLiteral("the vertical bar scrolls up to %1").arg(vertical->maximum());
    if (horizontal->isVisible())
        problems << QStringLiteral("a horizontal bar shown");
    if (horizontal->maximum() != 0)
        problems << QStringLiteral("the text scrolls sideways up to %1").arg(horizontal->maximum());
    return problems;
}

} // namespace testsupport
