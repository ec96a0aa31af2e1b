// The helper started ahead for the next picture, ended before the load: a
// helper killed while it waits gives way to a fresh one, and the picture
// shows; one that fails on the document itself is not tried again.

#include "windowtest.h"
#include "tests/common/processprobe.h"

#include "app/hoofdscherm.h"
#include "platform/canvas.h"
#include "presentation/functies.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

const QSize kCanvas(558, 622);

// How the helper waiting for the load ends.
enum class Ending {
    KilledUnnoticed, // killed while it waits, just before the load, no event handled since
    KilledNoticed,   // killed while it waits, and the viewer's events handled since
    CrashesRendering, // crashes while it renders the document
    MissesDeadline,   // the document keeps it busy past the picture's deadline
};

// Watches this process's child processes while a load runs, from a thread
// of its own: every one seen, and, when asked, crashes the waiting helper
// once it has read its input whole (it is rendering then).
class HelperWatch
{
public:
    // What the waiting helper has read is taken here, before the load can
    // hand it anything.
    HelperWatch(const QByteArray &waiting, qint64 crashAfterBytes)
        : m_thread([this, waiting, readBefore = testsupport::bytesRead(waiting), crashAfterBytes] {
              watch(waiting, readBefore + crashAfterBytes, crashAfterBytes < 0);
          })
    {
    }
    ~HelperWatch() { stop(); }

    // Ends the watch; the children seen until then.
    QSet<QByteArray> stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_seen;
    }

    // True when the waiting helper was crashed while it still ran.
    bool crashedRunning() const { return m_crashedRunning; }

private:
    void watch(const QByteArray &waiting, qint64 crashAtBytesRead, bool crashed)
    {
        while (!m_stop) {
            for (const QByteArray &child : testsupport::childProcesses())
                m_seen.insert(child);
            if (!crashed && testsupport::bytesRead(waiting) >= crashAtBytesRead) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100)); // well into rendering
                m_crashedRunning = !testsupport::hasEnded(waiting);
                crashed = testsupport::signalAndWait(waiting, SIGSEGV);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> m_stop{false};
    // Read only after the thread has ended:
    QSet<QByteArray> m_seen;
    bool m_crashedRunning = false;
    std::thread m_thread;
};

} // namespace

Q_DECLARE_METATYPE(Ending)

class WaitingHelperTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Hoofdscherm();
        // The first load starts the helper for the next picture.
        Functies::OpenUBL(write(bluePage()));
        QVERIFY(!Hoofdscherm()->CVpdf()->backdrop().isNull());
    }

    void helperEnds_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("pictured");
        QTest::addColumn<int>("freshHelpers"); // started for the load, besides the one for the next
        QTest::newRow("killed while it waits, unnoticed") << Ending::KilledUnnoticed << true << 1;
        QTest::newRow("killed while it waits, noticed") << Ending::KilledNoticed << true << 1;
        QTest::newRow("crashes while it renders") << Ending::CrashesRendering << false << 0;
        QTest::newRow("misses its deadline") << Ending::MissesDeadline << false << 0;
    }

    void helperEnds()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, pictured);
        QFETCH(int, freshHelpers);
        const QList<QByteArray> before = testsupport::childProcesses();
        QCOMPARE(before.size(), 1); // the helper waiting for this load
        const QByteArray waiting = before.front();
        // Started as the last load ended; on a busy machine it may still be
        // starting, and the picture's deadline runs from the hand-over.
        QTRY_VERIFY_WITH_TIMEOUT(testsupport::waitsOnAPipe(waiting), 20000);

        // A document that keeps the helper rendering until its deadline.
        const bool slow = ending == Ending::CrashesRendering || ending == Ending::MissesDeadline;
        const QByteArray document = slow ? presentationtest::giantImagePdf() : bluePage();
        const QString file = write(document);
        QVERIFY(!file.isEmpty());
        if (ending == Ending::KilledUnnoticed || ending == Ending::KilledNoticed)
            QVERIFY(testsupport::signalAndWait(waiting, SIGKILL));
        if (ending == Ending::KilledNoticed)
            QTest::qWait(200);

        // The helper's input: the canvas size line, then the document.
        const qint64 input = QByteArray("558 622\n").size() + document.size();
        HelperWatch watch(waiting, ending == Ending::CrashesRendering ? input : -1);
        Functies::OpenUBL(file);
        QSet<QByteArray> started = watch.stop();
        if (ending == Ending::CrashesRendering)
            QVERIFY(watch.crashedRunning());

        const QImage shown = Hoofdscherm()->CVpdf()->backdrop();
        if (pictured) {
            QCOMPARE(shown.size(), kCanvas);
            QCOMPARE(shown.pixel(kCanvas.width() / 4, kCanvas.height() / 4), 0xff0000ffu);
        } else {
            QVERIFY(shown.isNull());
        }
        const QList<QByteArray> after = testsupport::childProcesses();
        QCOMPARE(after.size(), 1); // the helper for the next picture
        started.remove(waiting);
        started.remove(after.front());
        QCOMPARE(int(started.size()), freshHelpers);
    }

private:
    QString write(const QByteArray &bytes)
    {
        return presentationtest::writeInvoice(m_dir.path(), QStringLiteral("factuur%1.xml").arg(++m_files),
                                              presentationtest::Attachment::Bytes, bytes);
    }
    static QByteArray bluePage() { return presentationtest::pdfWithRectangle(Qt::blue, QRectF(0, 0, 1, 1)); }

    QTemporaryDir m_dir;
    int m_files = 0;
};

int main(int argc, char **argv)
{
    WaitingHelperTest test;
    return presentationtest::runWithApplication(&test, argc, argv);
}

#include "waitinghelper_test.moc"
