// A text area that draws its selection only while it has the keyboard
// focus, next to a line edit that takes the focus from it.

#include "platform/textarea.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The selection is drawn when its colours differ from the plain ones, in
// the active and the inactive colour group alike.
bool selectionDrawn(const QWidget *widget, QPalette::ColorGroup group)
{
    const QPalette p = widget->palette();
    return p.color(group, QPalette::Highlight) != p.color(group, QPalette::Base)
        || p.color(group, QPalette::HighlightedText) != p.color(group, QPalette::Text);
}

} // namespace

class TextAreaTest : public QObject
{
    Q_OBJECT
private slots:
    void selectionOnlyWithFocus_data();
    void selectionOnlyWithFocus();
};

void TextAreaTest::selectionOnlyWithFocus_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("ownColours"); // the area has colours of its own before the call
    QTest::newRow("one call") << 1 << false;
    QTest::newRow("two calls") << 2 << false;
    QTest::newRow("one call, own colours") << 1 << true;
}

// The call fits the area with one helper, a second call adds none. Without
// the focus the selection is drawn in the plain colours, with it in the
// highlight colours the area had; the selection stays through every focus
// change, the area's other colours stay, and the line edit is left alone.
void TextAreaTest::selectionOnlyWithFocus()
{
    QFETCH(int, calls);
    QFETCH(bool, ownColours);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *area = new QPlainTextEdit(QStringLiteral("een twee drie\nvier vijf"));
    auto *other = new QLineEdit(QStringLiteral("regel"));
    area->setTabChangesFocus(true);
    layout->addWidget(area);
    layout->addWidget(other);
    if (ownColours) {
        QPalette own = area->palette();
        own.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE0));
        own.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
        area->setPalette(own);
    }
    const QPalette before = area->palette();
    QVERIFY(before.color(QPalette::Active, QPalette::Highlight) != before.color(QPalette::Active, QPalette::Base));

    const int childrenBefore = area->children().size();
    platform::hideSelectionWithoutFocus(area);
    QCOMPARE(area->children().size(), childrenBefore + 1); // the helper
    for (int i = 1; i < calls; ++i)
        platform::hideSelectionWithoutFocus(area);
    QCOMPARE(area->children().size(), childrenBefore + 1);
    platform::hideSelectionWithoutFocus(nullptr); // nothing to do

    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), 5000);
    area->selectAll();
    const QString selected = area->textCursor().selectedText();
    QVERIFY(!selected.isEmpty());

    // Not focused, and focused, twice over.
    for (int round = 0; round < 2; ++round) {
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            QVERIFY2(!selectionDrawn(area, group), round == 0 ? "at the start" : "after the focus left");
        area->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(area->hasFocus(), 5000);
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            QVERIFY(selectionDrawn(area, group));
            QCOMPARE(area->palette().color(group, QPalette::Highlight), before.color(group, QPalette::Highlight));
            QCOMPARE(area->palette().color(group, QPalette::HighlightedText),
                     before.color(group, QPalette::HighlightedText));
        }
        QTest::keyClick(area, Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), 5000);
        QVERIFY(area->textCursor().hasSelection());
        QCOMPARE(area->textCursor().selectedText(), selected);
    }
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        QVERIFY(!selectionDrawn(area, group));
        QCOMPARE(area->palette().color(group, QPalette::Base), before.color(group, QPalette::Base));
        QCOMPARE(area->palette().color(group, QPalette::Text), before.color(group, QPalette::Text));
        QVERIFY(selectionDrawn(other, group));
    }
    QCOMPARE(area->toPlainText(), QStringLiteral("een twee drie\nvier vijf"));
}

QTEST_MAIN(TextAreaTest)
#include "textarea_test.moc"
