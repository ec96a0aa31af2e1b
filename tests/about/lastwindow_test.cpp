// The program's other windows keep it running: with the automatic quit on,
// closing the main window while the About window or the update notice is
// open is not the close of the last window; closing that window then is,
// and ends the running program.
//
// The application reports its last window closed only while its event loop
// runs, so each case runs its closes inside QCoreApplication::exec(), and
// the automatic quit ends that loop. Every case makes a fresh main window.
// The update check never leaves the process.

#include "about/info.h"
#include "about/settings.h"
#include "about/updatebeschikbaar.h"
#include "about/updatecheck.h"
#include "app/app.h"
#include "app/declaraties.h"
#include "app/hoofdscherm.h"

#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace std::chrono_literals;

namespace {

// Status with which the guard ends a loop that the automatic quit did not end.
constexpr int kGuardStatus = 99;

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes whatever windows of the program are still open.
void closeEverything()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<platform::Window *>(window) && window->isVisible())
            window->close();
    }
    flushDeletes();
}

} // namespace

class LastWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Settings::setServerBaseForTesting(QUrl(QStringLiteral("http://127.0.0.1:9")));
        Settings::setUpdateTimeoutForTesting(200ms);
        // "Up to date" at once: no notice of its own, no request.
        UpdateCheck::setFetcherForTesting([](const QUrl &, std::chrono::milliseconds) { return QByteArray(); });
    }

    void init()
    {
        // Closing a main window stops every later check; each case starts anew.
        UpdateCheck::allowAgainForTesting();
    }

    void cleanup() { closeEverything(); }

    void cleanupTestCase()
    {
        closeEverything();
        UpdateCheck::setFetcherForTesting({});
        releaseGlobals();
    }

    void mainWindowClosedFirst_data()
    {
        // The other windows open with the main window, in the order they
        // are closed after it: a the About window, n the update notice.
        QTest::addColumn<QString>("others");
        QTest::newRow("About window") << "a";
        QTest::newRow("update notice") << "n";
        QTest::newRow("About window, then notice") << "an";
        QTest::newRow("notice, then About window") << "na";
    }

    // Closing the main window (which is then deleted) raises no "last
    // window closed" while another window is open; the close of the last
    // one raises it once, and the program quits.
    void mainWindowClosedFirst()
    {
        QFETCH(QString, others);

        QPointer<ui::Hoofdscherm> main = ::Hoofdscherm();
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(QApplication::quitOnLastWindowClosed()); // switched on by the main window's Open event

        QList<QPointer<platform::Window>> windows;
        for (QChar c : others) {
            platform::Window *window = c == QLatin1Char('a') ? static_cast<platform::Window *>(::info())
                                                             : static_cast<platform::Window *>(::Updatebeschikbaar());
            windows.append(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        if (others.contains(QLatin1Char('a'))) {
            auto *about = qobject_cast<ui::info *>(windows.at(others.indexOf(QLatin1Char('a'))).data());
            QVERIFY(about->windowFlags() & Qt::Tool);
            QVERIFY(about->testAttribute(Qt::WA_QuitOnClose));
        }

        QObject context; // ends the pending steps with the case
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        QList<int> signalsAfterClose; // the spy's count after each close: the main window's first
        QList<bool> mainGoneAtClose;  // whether the main window was deleted when the next window closed
        QList<int> openWindowsAtClose;

        // One close per pass of the event loop, so that the main window's
        // deferred deletion runs in between, as it does for the user.
        std::function<void(int)> step = [&](int k) {
            if (k == 0) {
                main->close();
            } else {
                mainGoneAtClose.append(main.isNull());
                int open = 0;
                for (const QPointer<platform::Window> &w : std::as_const(windows))
                    open += (w && w->isVisible()) ? 1 : 0;
                openWindowsAtClose.append(open);
                if (windows.at(k - 1))
                    windows.at(k - 1)->close();
            }
            signalsAfterClose.append(lastClosed.count());
            if (k < windows.size())
                QTimer::singleShot(0, &context, [&step, k] { step(k + 1); });
        };
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kGuardStatus); });
        guard.start(20000);
        QTimer::singleShot(0, &context, [&step] { step(0); });

        const int status = QCoreApplication::exec();
        guard.stop();
        flushDeletes();

        QCOMPARE(status, 0); // ended by the automatic quit, not by the guard
        QCOMPARE(signalsAfterClose.size(), windows.size() + 1);
        for (int k = 0; k < windows.size(); ++k)
            QCOMPARE(signalsAfterClose.at(k), 0); // the main window and every window but the last
        QCOMPARE(signalsAfterClose.last(), 1);
        QCOMPARE(lastClosed.count(), 1);
        QCOMPARE(quitting.count(), 1);
        QCOMPARE(mainGoneAtClose, QList<bool>(windows.size(), true));
        QList<int> expectedOpen;
        for (int k = 0; k < windows.size(); ++k)
            expectedOpen.append(int(windows.size()) - k);
        QCOMPARE(openWindowsAtClose, expectedOpen);
        QVERIFY(main.isNull());
        for (const QPointer<platform::Window> &w : std::as_const(windows))
            QVERIFY(w.isNull());
    }

    // Without another window, closing the main window is the close of the
    // last one.
    void mainWindowAlone()
    {
        QPointer<ui::Hoofdscherm> main = ::Hoofdscherm();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QObject context;
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        int signalsAfterClose = -1;

        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kGuardStatus); });
        guard.start(20000);
        QTimer::singleShot(0, &context, [&] {
            main->close();
            signalsAfterClose = lastClosed.count();
        });

        const int status = QCoreApplication::exec();
        guard.stop();
        flushDeletes();

        QCOMPARE(status, 0);
        QCOMPARE(signalsAfterClose, 1);
        QCOMPARE(lastClosed.count(), 1);
        QVERIFY(main.isNull());
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::App app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    LastWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "lastwindow_test.moc"
