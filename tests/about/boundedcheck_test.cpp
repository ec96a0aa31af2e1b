// The update check against servers that never finish their reply and a name
// server that never answers: every check ends as "up to date" within its
// time-out, leaves no thread, process or connection behind, and costs this
// process no memory to speak of. The fetch runs in the helper program; these
// servers take only the helper's memory and time.

#include "checkrun.h"
#include "testserver.h"
#include "tests/common/processprobe.h"

#include "about/settings.h"
#include "app/app.h"
#include "app/declaraties.h"
#include "platform/childprocess.h"
#include "presentation/functies.h"

#include <QNetworkProxy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QByteArray kPath = "/update/Kestrila.txt";

} // namespace

Q_DECLARE_METATYPE(Misbehaviour)

class BoundedCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(!platform::helperProgram().isEmpty());
        // One ordinary check first, so that what a check loads once is in
        // memory before the measured ones.
        TestServer server;
        QVERIFY(server.start());
        QVERIFY(testsupport::runCheckAgainst(server, TestServer::ok("0.1|"), 20000).upToDate);
    }

    void hostileServer_data()
    {
        QTest::addColumn<Misbehaviour>("kind");
        for (const MisbehaviourRow &row : kMisbehaviours)
            QTest::newRow(row.name) << row.kind;
    }

    // With the built-in time-out of 10 s.
    void hostileServer()
    {
        QFETCH(Misbehaviour, kind);
        TestServer server;
        QVERIFY(server.start());
        server.misbehave(kPath, kind);
        std::unique_ptr<HangingResolver> resolver;
        if (kind == Misbehaviour::NameServerSilent)
            resolver = std::make_unique<HangingResolver>();
        Settings::setServerBaseForTesting(TestServer::baseFor(server.base(), kind));
        Settings::setUpdateTimeoutForTesting(0ms);
        sVersie = QStringLiteral("0.1");

        const int threadsBefore = testsupport::threadCount();
        const qint64 idleKb = testsupport::residentKb();
        QVERIFY(testsupport::resetPeakMemory());

        const testsupport::CheckRun run = testsupport::runCheckOnThread(20000);
        QVERIFY2(run.ended, "the update check did not end within 20 s");
        const bool upToDate = run.upToDate;
        const qint64 elapsed = run.elapsedMs;
        const qint64 grownKb = testsupport::peakResidentKb() - idleKb;
        qInfo("%s: up to date %d after %lld ms; memory grew %lld kB", QTest::currentDataTag(), int(upToDate),
              elapsed, grownKb);

        QVERIFY(upToDate);
        QVERIFY2(elapsed <= 10500, qPrintable(QString::number(elapsed)));
        if (kind != Misbehaviour::NameServerSilent)
            QCOMPARE(server.requestLines().value(0), QByteArray("GET " + kPath + " HTTP/1.1"));
        else
            QCOMPARE(server.connectionCount(), 0);
        // Nothing of the check is left: its thread, its helper, its connection.
        QCOMPARE(testsupport::threadCount(), threadsBefore);
        QCOMPARE(testsupport::childProcesses(), QList<QByteArray>());
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 2000);
        if (testsupport::kResidentSizeTracksUse)
            QVERIFY2(grownKb <= 10 * 1024, qPrintable(QString::number(grownKb)));
    }

};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::App app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    BoundedCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "boundedcheck_test.moc"
