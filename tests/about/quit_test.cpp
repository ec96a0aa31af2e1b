// Quitting while the update check still waits for the server: closing the
// main window ends the check at once, joins the update thread, and nothing
// touches the globals after they are released.

#include "testserver.h"

#include "about/settings.h"
#include "app/app.h"
#include "app/declaraties.h"
#include "app/hoofdscherm.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QPointer>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

class QuitTest : public QObject
{
    Q_OBJECT

private slots:
    void closeWhileChecking()
    {
        TestServer silent; // reads the request and never answers
        QVERIFY(silent.start());
        Settings::setServerBaseForTesting(silent.base());
        Settings::setUpdateTimeoutForTesting(60s);

        QPointer<ui::Hoofdscherm> main = ::Hoofdscherm();
        QPointer<QThread> thread = main->ThreadUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(silent.requestLines().size(), 1, 10000);
        QVERIFY(thread->isRunning());
        QVERIFY(!bUpdateklaar.load());

        QElapsedTimer clock;
        clock.start();
        main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 elapsed = clock.elapsed();
        qInfo("the main window was gone %lld ms after closing", elapsed);
        QVERIFY(main.isNull());
        QVERIFY(thread.isNull());
        QVERIFY(elapsed < 5000);
        // The check ended as "up to date" before the thread was joined.
        QVERIFY(bUpdateklaar.load(std::memory_order_acquire));
        QVERIFY(bUpdate);

        releaseGlobals();
        QVERIFY(sUpdate.isNull() || sUpdate.isEmpty());
        // The request was dropped: the client let go of the connection.
        QTRY_COMPARE_WITH_TIMEOUT(silent.openConnections(), 0, 5000);
        QCOMPARE(silent.requestLines().size(), 1);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::App app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QuitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "quit_test.moc"
