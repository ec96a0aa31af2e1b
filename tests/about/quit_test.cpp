// Quitting while the update check still waits for the server: "Einde"
// (Ctrl+Q) ends the event loop, and closing the main window ends the check at
// once, kills its helper, joins the update thread, and nothing touches the
// globals after they are released; also when the server never finishes its
// reply or its name is never resolved.

#include "testserver.h"
#include "tests/common/processprobe.h"

#include "about/settings.h"
#include "app/app.h"
#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "app/mainmenubar.h"

#include <QAction>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Misbehaviour)

class QuitTest : public QObject
{
    Q_OBJECT

private slots:
    void quitWhileChecking_data()
    {
        QTest::addColumn<Misbehaviour>("kind");
        for (const MisbehaviourRow &row : kMisbehaviours)
            QTest::newRow(row.name) << row.kind;
    }

    // The program quits once per run: one row per process (see the
    // CMakeLists), since the main window takes the menu bar with it.
    void quitWhileChecking()
    {
        QFETCH(Misbehaviour, kind);
        TestServer server;
        QVERIFY(server.start());
        // Slow enough that the body stays under the size limit until the key.
        server.misbehave("/update/Kestrila.txt", kind, 100);
        std::unique_ptr<HangingResolver> resolver;
        if (kind == Misbehaviour::NameServerSilent)
            resolver = std::make_unique<HangingResolver>();
        Settings::setServerBaseForTesting(TestServer::baseFor(server.base(), kind));
        Settings::setUpdateTimeoutForTesting(60s);

        QPointer<ui::Hoofdscherm> main = ::Hoofdscherm();
        QPointer<QThread> thread = main->ThreadUpdate();
        if (kind == Misbehaviour::NameServerSilent)
            QTRY_VERIFY_WITH_TIMEOUT(!testsupport::childProcesses().isEmpty(), 10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(server.requestLines().size(), 1, 10000);
        QTest::qWait(500); // the reply is under way, as far as it goes
        QVERIFY(thread->isRunning());
        QVERIFY(!bUpdateklaar.load());

        // Ctrl+Q in the main window ends the event loop, as in the program;
        // then its windows go, the main window with its update check.
        QAction *quit = ::MainMenuBar()->findChild<QAction *>(QStringLiteral("FileQuit"));
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QElapsedTimer clock;
        QTimer::singleShot(0, main, [&] {
            clock.start();
            QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
        });
        QObject guard; // the timer goes with it
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(3); }); // not quitting at all
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(quit);
        QCOMPARE(quitting.count(), 1);
        delete main.data();
        const qint64 elapsed = clock.elapsed();
        qInfo("%s: the update check was gone %lld ms after Ctrl+Q", QTest::currentDataTag(), elapsed);
        QVERIFY(main.isNull());
        QVERIFY(thread.isNull());
        QVERIFY2(elapsed < 500, qPrintable(QString::number(elapsed)));
        QCOMPARE(testsupport::childProcesses(), QList<QByteArray>());
        // The check ended as "up to date" before the thread was joined.
        QVERIFY(bUpdateklaar.load(std::memory_order_acquire));
        QVERIFY(bUpdate);

        releaseGlobals();
        QVERIFY(sUpdate.isNull() || sUpdate.isEmpty());
        // The request was dropped: the helper's connection is gone.
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
        QVERIFY(server.requestLines().size() <= 1);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::App app(argc, argv);
    MainMenuBar();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QuitTest test;
    const int status = QTest::qExec(&test, argc, argv);
    releaseMainMenuBar();
    return status;
}

#include "quit_test.moc"
