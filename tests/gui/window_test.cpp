/*
 * Checks the life cycle of platform::Window and the helpers that place controls in it. ProbeWindow
 * notes in static members what it sees inside its Open event, and the instance tests read those
 * after asking for a window through platform::singleInstance. Closing a window only posts its
 * deletion, so these tests flush the posted deletions, both to observe the moment of deletion and
 * to leave no window behind for the next test. The other tests compare rectangles in window
 * coordinates and the conversion of doubles to pixels.
 */
#include "platform/window.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <climits>
#include <limits>

namespace {

// A window that checks, inside its Open event, what the single-instance
// accessor returns.
class ProbeWindow : public platform::Window
{
    Q_OBJECT
public:
    // Static, so the results can be read without a window at hand. The tests reset this counter
    // themselves, while the two flags are simply overwritten by the next Open event.
    static inline int opens = 0;
    static inline bool accessorGaveThis = false;
    static inline bool visibleAtOpen = false;

protected:
    void Event_Open() override
    {
        ++opens;
        // The accessor is called while it is still busy creating this window. If it recorded the
        // instance only after opening it, this call would make another window, whose Open event
        // would do the same again.
        accessorGaveThis = platform::singleInstance<ProbeWindow>() == this;
        visibleAtOpen = isVisible();
    }
};

void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT
private slots:
    void singleInstanceWhileOpen();
    void closingEndsTheInstance();
    void placeAtThroughTabPages_data();
    void placeAtThroughTabPages();
    void placeAtDirectChild();
    void rectInAncestor();
    void toPixels_data();
    void toPixels();
};

void WindowTest::singleInstanceWhileOpen()
{
    ProbeWindow::opens = 0;
    ProbeWindow *first = platform::singleInstance<ProbeWindow>();
    QVERIFY(first);
    QCOMPARE(ProbeWindow::opens, 1);
    QVERIFY(ProbeWindow::accessorGaveThis);
    QVERIFY(ProbeWindow::visibleAtOpen);
    QVERIFY(!first->isClosed());

    QCOMPARE(platform::singleInstance<ProbeWindow>(), first);
    first->open(); // showing it again raises no second Open event
    QCOMPARE(ProbeWindow::opens, 1);

    first->close();
    flushDeferredDeletes();
}

void WindowTest::closingEndsTheInstance()
{
    ProbeWindow::opens = 0;
    QPointer<ProbeWindow> first = platform::singleInstance<ProbeWindow>();
    QSignalSpy closed(first.data(), &platform::Window::closed);

    QVERIFY(first->close());
    QVERIFY(first); // deleted later, not at once
    QVERIFY(first->isClosed());
    QCOMPARE(closed.count(), 1);

    // Before the deferred delete has run, the accessor already makes a new one.
    ProbeWindow *second = platform::singleInstance<ProbeWindow>();
    // The first window still exists here, so its address cannot have been reused and the
    // comparison really tells two objects apart.
    QVERIFY(second != first.data());
    QCOMPARE(ProbeWindow::opens, 2);
    QVERIFY(ProbeWindow::accessorGaveThis);

    flushDeferredDeletes();
    QVERIFY(!first);
    // The late destruction of the first window must not clear the entry that by now belongs to the
    // second.
    QCOMPARE(platform::singleInstance<ProbeWindow>(), second);

    second->close();
    flushDeferredDeletes();
    ProbeWindow *third = platform::singleInstance<ProbeWindow>();
    QVERIFY(third);
    QVERIFY(!third->isClosed());
    // Three windows were made, so three Open events; asking again for the second one added none.
    QCOMPARE(ProbeWindow::opens, 3);
    third->close();
    flushDeferredDeletes();
}

void WindowTest::placeAtThroughTabPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QRect>("rect");

    // Rectangles are relative to the window, not the page. The tab widget covers (12, 50) to
    // (1018, 717), and the canvas reaches exactly its bottom edge: 95 + 622 = 717.
    QTest::newRow("list on the first page") << 0 << QRect(22, 120, 473, 267);
    QTest::newRow("table on the second page") << 1 << QRect(32, 118, 959, 294);
    QTest::newRow("canvas on the third page") << 2 << QRect(42, 95, 558, 622);
}

// A control on a tab page is placed in window coordinates before the tab
// widget has laid out its pages, and ends up there once the window shows,
// on every page and when the tab widget moves.
void WindowTest::placeAtThroughTabPages()
{
    QFETCH(int, page);
    QFETCH(QRect, rect);

    platform::Window window;
    window.resize(1026, 768);
    auto *tabs = new QTabWidget(&window);
    tabs->setGeometry(12, 50, 1006, 667);
    QList<QLabel *> controls;
    for (int i = 0; i < 3; ++i) {
        auto *pageWidget = new QWidget;
        tabs->addTab(pageWidget, QStringLiteral("Page %1").arg(i + 1));
        // The page is the label's parent, so the label's own geometry is relative to the page and
        // differs from the rectangle asked for.
        controls << new QLabel(QStringLiteral("control"), pageWidget);
    }
    QLabel *control = controls[page];
    platform::placeAt(control, &window, rect);

    window.open();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Without an inset, a conversion that used only the tab widget's position would pass
    // unnoticed.
    QVERIFY(control->parentWidget()->mapTo(&window, QPoint(0, 0)) != tabs->pos()); // pages are inset
    tabs->setCurrentIndex(page);
    QCoreApplication::processEvents();
    QVERIFY(control->isVisible());
    QCOMPARE(platform::rectIn(control, &window), rect);

    // Leaves the page and returns, so the control is hidden and shown again; for page 2 the other
    // page is (2 + 1) % 3 = 0.
    tabs->setCurrentIndex((page + 1) % 3);
    QCoreApplication::processEvents();
    tabs->setCurrentIndex(page);
    QCoreApplication::processEvents();
    QCOMPARE(platform::rectIn(control, &window), rect);

    // The tab widget shifts by (8, 10), so the control has to shift by (-8, -10) within its page
    // to stay put in the window.
    tabs->move(20, 60);
    tabs->resize(990, 650);
    QCoreApplication::processEvents();
    QCOMPARE(platform::rectIn(control, &window), rect);

    // Placing it again replaces the rectangle that is kept.
    const QRect moved = rect.translated(5, -3);
    platform::placeAt(control, &window, moved);
    tabs->move(12, 50);
    QCoreApplication::processEvents();
    QCOMPARE(platform::rectIn(control, &window), moved);
}

void WindowTest::placeAtDirectChild()
{
    QWidget window;
    auto *label = new QLabel(&window);
    platform::placeAt(label, &window, QRect(432, 748, 200, 20));
    QCOMPARE(label->geometry(), QRect(432, 748, 200, 20));
    label->move(413, 748); // a direct child may still be moved as usual
    // Resizing after the move shows that no kept rectangle pulls a direct child back to x = 432.
    window.resize(1026, 768);
    QCOMPARE(label->geometry(), QRect(413, 748, 200, 20));
}

void WindowTest::rectInAncestor()
{
    QWidget window;
    auto *outer = new QWidget(&window);
    outer->setGeometry(10, 20, 300, 300);
    auto *inner = new QWidget(outer);
    inner->setGeometry(5, 7, 100, 50);
    // Offsets add up over the parents, 10 + 5 = 15 and 20 + 7 = 27, while the size stays the inner
    // widget's own.
    QCOMPARE(platform::rectIn(inner, &window), QRect(15, 27, 100, 50));
    QCOMPARE(platform::rectIn(inner, outer), QRect(5, 7, 100, 50));
    QCOMPARE(platform::rectIn(&window, &window), QRect(QPoint(0, 0), window.size()));
}

void WindowTest::toPixels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    // Halves round away from zero, so 412.5 gives 413 and -412.5 gives -413.
    QTest::newRow("centred footer") << 412.5 << 413;
    QTest::newRow("negative half") << -412.5 << -413;
    QTest::newRow("half") << 0.5 << 1;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("above half") << 2.51 << 3;
    QTest::newRow("whole") << 413.0 << 413;
    QTest::newRow("negative zero") << -0.0 << 0;
    // A plain cast of a double outside the int range is undefined in C++, so such values must be
    // clamped to the nearest limit.
    QTest::newRow("too large") << 1e20 << INT_MAX;
    QTest::newRow("too small") << -1e20 << INT_MIN;
    QTest::newRow("int max") << double(INT_MAX) << INT_MAX;
    QTest::newRow("int min") << double(INT_MIN) << INT_MIN;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << INT_MAX;
    // NaN compares false with every number, so range checks alone would not catch it; the expected
    // result is 0.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void WindowTest::toPixels()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(platform::toPixels(value), expected);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
