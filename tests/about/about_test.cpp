// The About window, the update notice and the update check, in the window of
// the running program. The update check only ever talks to servers that the
// test itself runs on 127.0.0.1.

#include "checkrun.h"
#include "testserver.h"
#include "tests/common/textareachecks.h"

#include "about/info.h"
#include "about/settings.h"
#include "about/updatebeschikbaar.h"
#include "about/updatecheck.h"
#include "about/updatereply.h"
#include "app/app.h"
#include "app/declaraties.h"
#include "app/hoofdscherm.h"
#include "app/mainmenubar.h"
#include "app/pictures.h"
#include "platform/canvas.h"
#include "presentation/functies.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

using testsupport::darkPalette;
using testsupport::PaletteGuard;
using testsupport::pixelsOfColour;
using testsupport::textAreaProblems;

namespace {

// Catches the addresses handed to the browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Addresses stand in the order they were opened. cleanup empties the list after each test row,
    // so a row counts just its own openings.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by its name through the meta-object, so the name, the QUrl
    // parameter and Q_OBJECT have to match what initTestCase registers.
    void open(const QUrl &url) { urls.append(url); }
};

// Goes through the top-level widgets of the application, so it finds a notice whoever opened it. A
// closed notice can still exist until its deferred deletion is delivered; isClosed keeps such a
// window out of the count.
QList<ui::Updatebeschikbaar *> openNotices()
{
    QList<ui::Updatebeschikbaar *> notices;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *notice = qobject_cast<ui::Updatebeschikbaar *>(window);
        if (notice && !notice->isClosed())
            notices.append(notice);
    }
    return notices;
}

// Closes just the two kinds of window this test opens and leaves the main window alone, which
// stays in use for the whole run.
void closeAll()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<ui::Updatebeschikbaar *>(window) || qobject_cast<ui::info *>(window))
            window->close();
    }
    // A deferred deletion normally waits until control is back in the event loop. Delivering it
    // here makes the closed windows go before the next row asks an accessor for one, so that row
    // starts with a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Saves a picture of a window when KESTRILA_GRAB_DIR names a folder.
void grabIfAsked(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KESTRILA_GRAB_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // A failing QVERIFY returns from this helper alone: the failure is recorded for the running
    // test, but the caller carries on.
    QVERIFY(window->grab().save(QDir(folder).filePath(name)));
}

// The alpha byte is masked off, so opaque white and transparent white both count as white. The
// area has to lie inside the image: QRect's bottom and right are inclusive, so (0, 53, 289, 297)
// runs to row 349 of a picture 350 high.
int nonWhitePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++count;
        }
    }
    return count;
}

// Each channel may differ by the tolerance on its own. For 0xFFFF80 with tolerance 8, red and
// green pass from 247 up and blue from 120 to 136, which lets slightly blended pixels of smoothed
// text count too.
int pixelsNear(const QImage &image, const QRect &area, QRgb colour, int tolerance)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) <= tolerance && qAbs(qGreen(p) - qGreen(colour)) <= tolerance
                && qAbs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++count;
        }
    }
    return count;
}

// A label's text as it reads, without the word joiners that keep a web
// address on one line.
QString shownText(const QLabel *label)
{
    // Works on a copy, so the label keeps its joiners and goes on wrapping as before.
    return QString(label->text()).remove(QChar(0x2060));
}

// The lines of a word-wrapped label's text as the label lays it out, each
// without its trailing blank and its word joiners.
QStringList wrappedLines(const QLabel *label)
{
    // The layout gets the text with its joiners still in it, since they decide where a line may
    // break. Stripping them first would give other lines than the label shows.
    QTextLayout layout(label->text(), label->font());
    QTextOption option(label->alignment());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    // The width has to be set before the next createLine, because it settles how much text this
    // line takes and so where the next one starts. An invalid line means that the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(label->contentsRect().width());
    layout.endLayout();
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // textStart and textLength count in the text with joiners, so the piece is cut out first
        // and cleaned afterwards.
        lines << label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
    }
    return lines;
}

// Sends the event synchronously, so its effects can be checked right after the call. An ignored
// mouse event is passed on to the parent widgets; accepted therefore ends up false only if none of
// the widgets reached took it.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, bool *accepted = nullptr)
{
    // button names the button that caused the event, buttons those held down after it. A release
    // thus has the left button as its cause and none held, and a move has neither.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    if (accepted)
        *accepted = event.isAccepted();
}

// The header lines of a request, sorted; without the request line.
QList<QByteArray> headerLines(const QByteArray &request)
{
    // trimmed drops the empty line that ends the headers of a GET, and the loop below takes the
    // carriage return off each line. Sorting makes two requests comparable whatever order their
    // headers were sent in.
    QList<QByteArray> lines = request.trimmed().split('\n');
    lines.removeFirst();
    for (QByteArray &line : lines)
        line = line.trimmed();
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, each once per row of its _data
// partner, with cleanup after each row. The tests share one main window and the program's globals
// sUpdate, bUpdate, bUpdateklaar and sVersie, so a test sets those it depends on.
// startupCheckShowsNotice reads them as the start-up check left them and so has to come before the
// tests that overwrite them.
class AboutTest : public QObject
{
    Q_OBJECT

    // Runs the check on a thread of its own, as the program does, and waits
    // (bounded) for it to end.
    void runCheck(bool *upToDate, qint64 *elapsedMs)
    {
        const testsupport::CheckRun run = testsupport::runCheckOnThread(15000);
        // QFAIL leaves only this helper and the two results stay unwritten. A caller therefore has
        // to look at currentTestFailed before it uses them.
        if (!run.ended)
            QFAIL("the update check did not end within 15 s");
        *elapsedMs = run.elapsedMs;
        *upToDate = run.upToDate;
    }

    // Lives as long as the test object. cleanup points the program back at it, because a server
    // local to a test is gone once that test returns.
    TestServer m_startServer;
    // Registered as the receiver for web addresses, so it has to outlive that registration;
    // cleanupTestCase ends it.
    UrlCatcher m_browser;
    // Stays empty, so a picture looked up in it is missing. QTemporaryDir removes the folder when
    // the test object goes.
    QTemporaryDir m_emptyFolder;

private slots:
    void initTestCase()
    {
        // With a handler set, QDesktopServices::openUrl calls it and starts no browser. Handlers
        // are kept per scheme, hence one call for http and one for https.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
        QVERIFY(m_emptyFolder.isValid());
        // The program's own check at start asks this server.
        QVERIFY(m_startServer.start());
        // The reply and the server address have to be in place before the main window is asked for
        // below, since its creation sets off the check that fetches this text.
        m_startServer.setDefaultResponse(TestServer::ok("0.2|Versie 0.2 is uit./nNu met <b>meer</b>."));
        Settings::setServerBaseForTesting(m_startServer.base());
        QVERIFY(::Hoofdscherm());
        // The start-up check has ended before any test runs a check of its
        // own, whichever tests are chosen.
        QTRY_VERIFY_WITH_TIMEOUT(::Hoofdscherm()->ThreadUpdate()->isFinished(), 15000);
    }

    void cleanupTestCase()
    {
        closeAll();
        // The handlers point at m_browser, a member of this object, so they are taken away while
        // it still exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void cleanup()
    {
        // Runs after a failed row as well, so the next one does not inherit its windows, addresses
        // or settings.
        closeAll();
        m_browser.urls.clear();
        // An empty function takes out the fetcher a test put in, such as the one that throws in
        // threadHandOff.
        UpdateCheck::setFetcherForTesting({});
        // An abort stays in force for checks that start later, as the second row of abortCheck
        // shows. Without this call the following tests would see their checks end at once.
        UpdateCheck::allowAgainForTesting();
        Settings::setUpdateTimeoutForTesting(0ms);
        Settings::setServerBaseForTesting(m_startServer.base());
        setPictureFolder(QString());
        // The cache goes together with the folder: pictures loaded from a test's folder would
        // otherwise still be handed out after the folder is set back.
        clearPictureCache();
    }

    // At start the main window asks the server once; a newer version shows
    // its notice, as plain text, on the timer's next tick, and the timer
    // stops.
    void startupCheckShowsNotice()
    {
        ui::Hoofdscherm *main = ::Hoofdscherm();
        QTRY_COMPARE_WITH_TIMEOUT(openNotices().size(), 1, 15000);
        // Comparing the whole list also proves that there was exactly one request.
        QCOMPARE(m_startServer.requestLines(), QList<QByteArray>{"GET /update/Kestrila.txt HTTP/1.1"});
        QVERIFY(main->ThreadUpdate()->isFinished());
        QVERIFY(!main->TimerUpdate()->isActive());
        // bUpdate is true for "up to date", so false here means that a newer version was found.
        QVERIFY(!bUpdate);
        QCOMPARE(sUpdate, QStringLiteral("Versie 0.2 is uit.\r\nNu met <b>meer</b>."));
        ui::Updatebeschikbaar *notice = openNotices().constFirst();
        QVERIFY(notice->isVisible());
        // The reply's "/n" became "\r\n" in sUpdate, and the text area has to take that pair as
        // one line break. Two breaks would give three blocks.
        QCOMPARE(notice->TAupdate()->document()->blockCount(), 2);
        QCOMPARE(notice->TAupdate()->document()->findBlockByNumber(1).text(), QStringLiteral("Nu met <b>meer</b>."));
        grabIfAsked(notice, QStringLiteral("Updatebeschikbaar.png"));
    }

    void parseReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("newer");
        // Tells whether the reply had a second field at all. An empty field still counts as one,
        // which the notice text alone could not show.
        QTest::addColumn<bool>("hasNotice");
        QTest::addColumn<QString>("notice");

        const QString v = QStringLiteral("0.1");
        QTest::newRow("equal") << QByteArray("0.1|x") << v << false << false << QString();
        // Versions are compared as text, character by character, and not as numbers. "0.10" starts
        // with the whole of "0.1" and is longer, so it sorts later. Against "0.9" in the last row
        // it sorts earlier, because '1' comes before '9'.
        QTest::newRow("0.10 sorts after 0.1") << QByteArray("0.10|x") << v << true << true << "x";
        QTest::newRow("0.09 sorts before 0.1") << QByteArray("0.09|x") << v << false << false << QString();
        QTest::newRow("0.01 sorts before 0.1") << QByteArray("0.01|x") << v << false << false << QString();
        QTest::newRow("0.2") << QByteArray("0.2|x") << v << true << true << "x";
        QTest::newRow("1.0") << QByteArray("1.0|x") << v << true << true << "x";
        QTest::newRow("0.1.1") << QByteArray("0.1.1|x") << v << true << true << "x";
        QTest::newRow("older") << QByteArray("0.0|x") << v << false << false << QString();
        // The version field is not trimmed. A blank sorts before '0', so a leading one makes any
        // version older than "0.1".
        QTest::newRow("leading blank") << QByteArray(" 0.2|x") << v << false << false << QString();
        // The line end stays part of the version and makes it longer than "0.1", hence newer.
        // Without a '|' there is no second field and so no notice.
        QTest::newRow("0.1 and a line end") << QByteArray("0.1\n") << v << true << false << QString();
        QTest::newRow("0.1 and a blank") << QByteArray("0.1 |x") << v << true << true << "x";
        // The mark is kept as a character and sorts after the digits, so even the program's own
        // version counts as newer behind it.
        QTest::newRow("byte-order mark before the version") << QByteArray("\xef\xbb\xbf" "0.1|x") << v << true
                                                            << true << "x";
        QTest::newRow("byte-order mark before the notice") << QByteArray("0.2|\xef\xbb\xbf" "x") << v << true
                                                           << true << QStringLiteral("\ufeffx");
        // This row and the next mark the difference between a missing and an empty second field:
        // both give an empty text, but only the empty field sets hasNotice.
        QTest::newRow("no second field") << QByteArray("0.2") << v << true << false << QString();
        QTest::newRow("empty second field") << QByteArray("0.2|") << v << true << true << QString();
        QTest::newRow("third field ignored") << QByteArray("0.2|twee|drie|vier") << v << true << true << "twee";
        QTest::newRow("slash n is a line break") << QByteArray("0.2|een/ntwee/n") << v << true << true
                                                 << "een\r\ntwee\r\n";
        // The C++ literal holds a backslash and an n, two characters that pass through unchanged.
        // Only the slash form is turned into a line break.
        QTest::newRow("backslash n is kept") << QByteArray("0.2|een\\ntwee") << v << true << true << "een\\ntwee";
        QTest::newRow("UTF-8") << QByteArray("0.2|Caf\xc3\xa9 \xe2\x82\xac 5") << v << true << true
                               << QStringLiteral("Caf\u00e9 \u20ac 5");
        QTest::newRow("markup stays text") << QByteArray("0.2|<b>x</b>") << v << true << true << "<b>x</b>";
        // An empty version sorts before any other text, so an empty reply is never taken for a
        // newer version.
        QTest::newRow("empty reply") << QByteArray() << v << false << false << QString();
        QTest::newRow("empty version field") << QByteArray("|x") << v << false << false << QString();
        QTest::newRow("0.10 sorts before 0.9") << QByteArray("0.10|x") << "0.9" << false << false << QString();
    }

    void parseReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, own);
        QFETCH(bool, newer);
        QFETCH(bool, hasNotice);
        QFETCH(QString, notice);
        // The program's own version goes in as an argument, so this test needs neither sVersie nor
        // a server.
        const UpdateReply reply = parseUpdateReply(body, own);
        QCOMPARE(reply.newer, newer);
        QCOMPARE(reply.hasNotice, hasNotice);
        QCOMPARE(reply.notice, notice);
    }

    // The check against a local server. Only a whole 2xx reply counts;
    // everything else is "up to date", leaves sUpdate alone and ends in
    // bounded time.
    void check_data()
    {
        QTest::addColumn<QByteArray>("response");    // to /update/Kestrila.txt; empty = silent
        QTest::addColumn<QByteArray>("moved");       // to /update/elders.txt
        QTest::addColumn<bool>("refused");           // nobody listens
        QTest::addColumn<int>("timeoutMs");          // 0 = the built-in 10 s
        QTest::addColumn<bool>("upToDate");
        QTest::addColumn<QString>("update");         // sUpdate afterwards

        // The same text that check() puts in sUpdate beforehand. A row that expects it proves that
        // the check left sUpdate alone.
        const QString before = QStringLiteral("vorige");
        const QByteArray none;
        QTest::newRow("newer") << TestServer::ok("0.2|Nieuw/nTweede regel") << none << false << 0 << false
                               << "Nieuw\r\nTweede regel";
        // Newer and without a notice are separate results: the check reports the newer version,
        // yet sUpdate keeps its former text because the reply has no second field.
        QTest::newRow("newer without notice") << TestServer::ok("0.2") << none << false << 0 << false << before;
        QTest::newRow("equal") << TestServer::ok("0.1|Niets") << none << false << 0 << true << before;
        // The limit itself is still accepted. "0.9|" takes 4 bytes, so 65536 - 4 = 65532 letters
        // make a body of exactly 65536 bytes.
        QTest::newRow("exactly 64 KiB")
            << TestServer::ok("0.9|" + QByteArray(64 * 1024 - 4, 'x')) << none << false << 0 << false
            << QString(64 * 1024 - 4, QLatin1Char('x'));
        // qCompress puts four bytes with the uncompressed length in front of its zlib stream.
        // mid(4) drops them, which leaves what HTTP calls deflate.
        QTest::newRow("compressed notice")
            << TestServer::status(200, "OK", qCompress(QByteArray("0.2|Ingepakt")).mid(4),
                                  "Content-Encoding: deflate\r\n")
            << none << false << 0 << false << "Ingepakt";
        // The body would count as a newer version if it were read, so the expected "up to date"
        // can come only from the status code. The 500 row works the same way.
        QTest::newRow("404 with a notice body")
            << TestServer::status(404, "Not Found", "0.9|x") << none << false << 0 << true << before;
        QTest::newRow("500 with a notice body")
            << TestServer::status(500, "Internal Server Error", "0.9|x") << none << false << 0 << true << before;
        // check() fills in the port of its second server for {OTHER}. That server offers 0.9, so a
        // redirect that was followed would show both in the result and in its connection count.
        QTest::newRow("redirect to another server")
            << TestServer::status(302, "Found", "", "Location: http://127.0.0.1:{OTHER}/update/Kestrila.txt\r\n")
            << none << false << 0 << true << before;
        QTest::newRow("redirect on the same server")
            << TestServer::status(302, "Found", "", "Location: /update/elders.txt\r\n")
            << TestServer::ok("0.3|Verhuisd") << false << 0 << false << "Verhuisd";
        // With 65536 letters after the 4 bytes of "0.9|" the body is 65540 bytes, 4 over the
        // limit.
        QTest::newRow("body over 64 KiB")
            << TestServer::ok("0.9|" + QByteArray(64 * 1024, 'x')) << none << false << 0 << true << before;
        // Without a Content-Length the size is not announced; the body ends when the connection
        // closes. The limit then has to be applied to the bytes as they come in.
        QTest::newRow("body over 64 KiB, no length")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n0.9|" + QByteArray(70000, 'x')) << none
            << false << 0 << true << before;
        // Announces 100 bytes and sends the 5 of "0.9|x". The part that did arrive reads as a
        // complete newer notice, so it must not be used.
        QTest::newRow("body cut short")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0.9|x") << none << false << 0 << true
            << before;
        // No answer ever comes, so the time limit has to end this check; 300 ms keeps the row
        // short.
        QTest::newRow("silent server") << none << none << false << 300 << true << before;
        QTest::newRow("refused") << none << none << true << 0 << true << before;
    }

    void check()
    {
        QFETCH(QByteArray, response);
        QFETCH(QByteArray, moved);
        QFETCH(bool, refused);
        QFETCH(int, timeoutMs);
        QFETCH(bool, upToDate);
        QFETCH(QString, update);

        TestServer server;
        TestServer other;
        QVERIFY(server.start());
        QVERIFY(other.start());
        other.setDefaultResponse(TestServer::ok("0.9|Andere server"));
        // The port is known only once the server has started, too late for the _data function.
        // Replies without the placeholder stay as they are.
        response.replace("{OTHER}", QByteArray::number(other.port()));
        server.setResponse("/update/Kestrila.txt", response);
        server.setResponse("/update/elders.txt", moved);
        QUrl base = server.base();
        if (refused) {
            // Starting a server for a moment yields a port number that was free on this machine,
            // which a fixed number could not promise.
            TestServer closed;
            QVERIFY(closed.start());
            base = closed.base();
        } // closed now: nobody listens at that port
        Settings::setServerBaseForTesting(base);
        Settings::setUpdateTimeoutForTesting(std::chrono::milliseconds(timeoutMs));
        sVersie = QStringLiteral("0.1");
        sUpdate = QStringLiteral("vorige");

        bool result = false;
        qint64 elapsed = 0;
        runCheck(&result, &elapsed);
        // A QFAIL inside runCheck does not end this function, and result and elapsed would still
        // hold their starting values.
        if (QTest::currentTestFailed())
            return;
        qInfo("%s: %s after %lld ms", QTest::currentDataTag(), result ? "up to date" : "newer", elapsed);

        QCOMPARE(result, upToDate);
        QCOMPARE(sUpdate, update);
        QCOMPARE(other.connectionCount(), 0);
        // value(0) gives an empty array when there was no request, so that case ends in a failed
        // comparison and not in an index out of range.
        if (!refused)
            QCOMPARE(server.requestLines().value(0), QByteArray("GET /update/Kestrila.txt HTTP/1.1"));
        // Stays below the built-in limit of 10 s, so a row without a time limit of its own passes
        // only if the check ended by the server's answer or refusal, not by running out of time.
        QVERIFY(elapsed < 8000);
    }

    // The request carries nothing of the program's own: header for header
    // what a bare GET of the same address with the same client sends.
    void requestHeaders()
    {
        TestServer server;
        QVERIFY(server.start());
        // The reply carries the program's own version, so the check succeeds and finds nothing
        // newer. Its headers are taken right away, before the second request replaces them as the
        // last one.
        QVERIFY(testsupport::runCheckAgainst(server, TestServer::ok("0.1|"), 15000).upToDate);
        const QList<QByteArray> ours = headerLines(server.lastRequest());

        QNetworkAccessManager bare;
        // The address comes from the same setting the check uses, so the Host lines of the two
        // requests can be equal. reply is declared after bare and is therefore destroyed before
        // it.
        std::unique_ptr<QNetworkReply> reply(bare.get(QNetworkRequest(Settings::updateNoticeUrl())));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        // Two requests in the list mean that lastRequest now holds the bare one; otherwise the
        // next line could compare the check's request with itself.
        QCOMPARE(server.requestLines().size(), 2);
        QCOMPARE(ours, headerLines(server.lastRequest()));
        // Equality alone would also hold if both requests carried caching headers, so their
        // absence is checked separately. Names are put in lower case because HTTP ignores their
        // case.
        for (const QByteArray &line : ours) {
            const QByteArray name = line.left(line.indexOf(':')).toLower();
            QVERIFY2(name != "cache-control" && name != "pragma", line.constData());
        }
    }

    // Quitting: AbortUpdateCheck ends a pending check at once, whether it
    // is waiting for the server or has not sent its request yet.
    void abortCheck_data()
    {
        QTest::addColumn<bool>("waiting");
        QTest::newRow("while waiting for the server") << true;
        QTest::newRow("before the request") << false;
    }

    void abortCheck()
    {
        QFETCH(bool, waiting);
        TestServer silent;
        QVERIFY(silent.start());
        Settings::setServerBaseForTesting(silent.base());
        // Far longer than the 10 s this test waits for the thread, so a check that ends in time
        // was ended by the abort and not by its own time limit.
        Settings::setUpdateTimeoutForTesting(60s);
        sVersie = QStringLiteral("0.1");

        // Written on the check's thread and read here, hence atomic. It is declared before the
        // thread that holds a reference to it, so it outlives that object.
        std::atomic<bool> result{false};
        std::unique_ptr<QThread> thread(QThread::create([&result] { result = Functies::Uptodate(); }));
        // Here the abort comes before the thread has even started, and it has to hold for the
        // check that begins afterwards.
        if (!waiting)
            Functies::AbortUpdateCheck();
        thread->start();
        if (waiting) {
            // Waits until the request has reached the server, so the abort really hits a check
            // that is waiting for its answer.
            QTRY_COMPARE_WITH_TIMEOUT(silent.requestLines().size(), 1, 10000);
            Functies::AbortUpdateCheck();
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY(thread->wait(10000));
        qInfo("%s: ended %lld ms after the abort", QTest::currentDataTag(), clock.elapsed());
        // An aborted check reports "up to date", so no notice follows while the program is
        // quitting.
        QVERIFY(result);
        QVERIFY(clock.elapsed() < 5000);
        // The server notices the closed connection a little after the thread has ended, hence the
        // polling. In the other row there must never have been a connection.
        if (waiting)
            QTRY_COMPARE_WITH_TIMEOUT(silent.openConnections(), 0, 5000);
        else
            QCOMPARE(silent.connectionCount(), 0);
    }

    // The thread body hands its result over whatever the check does, a
    // failure by exception included.
    void threadHandOff_data()
    {
        QTest::addColumn<int>("fetch"); // 0 newer, 1 equal, 2 throws
        QTest::addColumn<bool>("upToDate");
        QTest::addColumn<QString>("update");
        QTest::newRow("newer") << 0 << false << "een\r\ntwee";
        QTest::newRow("equal") << 1 << true << "vorige";
        QTest::newRow("the check throws") << 2 << true << "vorige";
    }

    void threadHandOff()
    {
        QFETCH(int, fetch);
        QFETCH(bool, upToDate);
        QFETCH(QString, update);
        ui::Hoofdscherm *main = ::Hoofdscherm();
        // The start-up check writes the same globals, so its thread has to be done before the test
        // sets them.
        QTRY_VERIFY_WITH_TIMEOUT(main->ThreadUpdate()->isFinished(), 15000);
        // Takes the place of the network: the address and the time limit are ignored and the row
        // decides the outcome. It runs on the check's thread, so the exception is thrown there.
        UpdateCheck::setFetcherForTesting([fetch](const QUrl &, std::chrono::milliseconds) -> QByteArray {
            if (fetch == 2)
                throw std::runtime_error("kapot");
            return fetch == 0 ? QByteArray("0.2|een/ntwee") : QByteArray("0.1|x");
        });
        sVersie = QStringLiteral("0.1");
        sUpdate = QStringLiteral("vorige");
        // Starts as the opposite of the expected value, so the comparison below passes only if the
        // thread body wrote it. Clearing bUpdateklaar serves the same end.
        bUpdate = !upToDate;
        bUpdateklaar.store(false);
        // Runs the body on a new thread, since the program's own thread has already finished its
        // work.
        std::unique_ptr<QThread> thread(QThread::create([main] { main->ThreadUpdate_Run(); }));
        thread->start();
        // bUpdate and sUpdate are read only after the thread has ended, so the two sides never
        // touch them at the same time.
        QVERIFY(thread->wait(10000));
        QVERIFY(bUpdateklaar.load(std::memory_order_acquire));
        QCOMPARE(bUpdate, upToDate);
        QCOMPARE(sUpdate, update);
    }

    // The timer waits for the hand-off, shows the notice only for a newer
    // version, and stops itself once the result is in.
    void timerHandOff_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("upToDate");
        QTest::addColumn<int>("notices");
        QTest::addColumn<bool>("timerRuns");
        QTest::newRow("not ready") << false << false << 0 << true;
        QTest::newRow("ready, up to date") << true << true << 0 << false;
        QTest::newRow("ready, newer") << true << false << 1 << false;
    }

    void timerHandOff()
    {
        QFETCH(bool, ready);
        QFETCH(bool, upToDate);
        QFETCH(int, notices);
        QFETCH(bool, timerRuns);
        ui::Hoofdscherm *main = ::Hoofdscherm();
        QTRY_VERIFY_WITH_TIMEOUT(main->ThreadUpdate()->isFinished(), 15000);
        // A notice left from before would spoil the count below.
        QVERIFY(openNotices().isEmpty());

        // Holds a tag and an entity, which the notice must show letter for letter and not
        // interpret.
        const QString text = QStringLiteral("Regel 1 <i>schuin</i>\r\nRegel 2 &amp;");
        sUpdate = text;
        bUpdate = upToDate;
        // The flag is stored last, with release order, because it announces that sUpdate and
        // bUpdate are complete. Set earlier, it could announce values that are not written yet.
        bUpdateklaar.store(ready, std::memory_order_release);
        // The timer is started so that isActive can show whether the action stopped it. The action
        // is then called directly; no events are handled in between, so a tick of the timer itself
        // cannot add a notice.
        main->TimerUpdate()->start();
        main->TimerUpdate_Action();

        QCOMPARE(main->TimerUpdate()->isActive(), timerRuns);
        QCOMPARE(openNotices().size(), notices);
        if (notices == 1) {
            ui::Updatebeschikbaar *notice = openNotices().constFirst();
            QVERIFY(notice->isVisible());
            // toPlainText gives a single "\n" for each line break, so the "\r\n" of sUpdate comes
            // back as one character.
            QCOMPARE(notice->TAupdate()->toPlainText(), QStringLiteral("Regel 1 <i>schuin</i>\nRegel 2 &amp;"));
            QCOMPARE(notice->TAupdate()->document()->blockCount(), 2);
        }
        // In the "not ready" row the timer still runs; left on, it could act during a later test.
        main->TimerUpdate()->stop();
    }

    // "Ga naar website" opens the product page once per press and leaves
    // the notice open; "Annuleren" closes the notice and nothing else.
    void noticeButtons_data()
    {
        QTest::addColumn<QString>("presses"); // 1 = Button1, 2 = Button2
        QTest::addColumn<int>("opened");
        QTest::addColumn<bool>("stillOpen");
        QTest::newRow("website once") << "1" << 1 << true;
        QTest::newRow("website twice") << "11" << 2 << true;
        QTest::newRow("cancel") << "2" << 0 << false;
        QTest::newRow("website, then cancel") << "12" << 1 << false;
    }

    void noticeButtons()
    {
        QFETCH(QString, presses);
        QFETCH(int, opened);
        QFETCH(bool, stillOpen);
        ::info(); // another window of the program, which cancelling leaves alone
        // Guarded, because "Annuleren" leads to the deletion of the window and the checks below
        // still ask about it.
        QPointer<ui::Updatebeschikbaar> notice = ::Updatebeschikbaar();
        for (QChar press : presses)
            QTest::mouseClick(press == QLatin1Char('1') ? notice->Button1() : notice->Button2(), Qt::LeftButton);
        // Delivers a pending deletion now, so the checks see the state after the closing has been
        // completed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(m_browser.urls.size(), opened);
        for (const QUrl &url : std::as_const(m_browser.urls))
            QCOMPARE(url, QUrl(m_startServer.base().toString() + QStringLiteral("/software/kestrila")));
        // Counts as open only if the window still exists and is not closed; the test for null
        // comes first because isClosed may not be called on a deleted window.
        QCOMPARE(!notice.isNull() && !notice->isClosed(), stillOpen);
        QVERIFY(!::Hoofdscherm()->isClosed());
        QVERIFY(::Hoofdscherm()->isVisible());
        // Looks through the existing windows and does not call ::info(), since that accessor opens
        // a new window when there is none and would hide an unwanted closing.
        bool aboutOpen = false;
        for (QWidget *window : QApplication::topLevelWidgets())
            aboutOpen |= qobject_cast<ui::info *>(window) && window->isVisible();
        QVERIFY(aboutOpen);
    }

    // The notice's controls stand where they belong and stay there when the
    // window is resized; its texts are plain text.
    void noticeLayout()
    {
        ui::Updatebeschikbaar *notice = ::Updatebeschikbaar();
        QCOMPARE(notice->windowTitle(), QStringLiteral("Nieuwe versie"));
        QCOMPARE(notice->size(), QSize(486, 329));
        QCOMPARE(notice->minimumSize(), QSize(64, 64));
        QCOMPARE(notice->Label1()->textFormat(), Qt::PlainText);
        QCOMPARE(notice->Label1()->text(), QStringLiteral("Een nieuwe versie van Kestrila is beschikbaar!"));
        QCOMPARE(notice->Button1()->text(), QStringLiteral("Ga naar website"));
        QCOMPARE(notice->Button2()->text(), QStringLiteral("Annuleren"));
        // Neither button may react to Enter by being a default button, so an Enter elsewhere in
        // the window does not open the website or close the notice.
        QVERIFY(!notice->Button1()->isDefault() && !notice->Button1()->autoDefault());
        QVERIFY(!notice->Button2()->isDefault() && !notice->Button2()->autoDefault());
        // The rectangles stand in the same order as the controls in the next list; the two are
        // matched by index.
        const QList<QRect> expected = {{20, 20, 419, 30}, {141, 241, 203, 32}, {141, 277, 203, 32}, {33, 55, 418, 164}};
        const QList<QWidget *> controls = {notice->Label1(), notice->Button1(), notice->Button2(), notice->TAupdate()};
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), expected[i]);
        notice->resize(700, 500);
        QCOMPARE(notice->size(), QSize(700, 500));
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls[i]->geometry(), expected[i]);
        notice->TAupdate()->setPlainText(QStringLiteral("<b>x</b>"));
        QCOMPARE(notice->TAupdate()->document()->firstBlock().text(), QStringLiteral("<b>x</b>"));
    }

    void noticeScrollBar_data() { testsupport::addScrollBarTexts(); }

    // The notice's text area always shows its vertical scroll bar, needed or
    // not, and never a horizontal one: long lines wrap.
    void noticeScrollBar()
    {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        // The notice stays open until cleanup, so the pointer to its text area holds for the whole
        // test.
        QPlainTextEdit *area = ::Updatebeschikbaar()->TAupdate();
        const QStringList problems = testsupport::scrollBarProblems(area, text, scrolls);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        QCOMPARE(area->geometry(), QRect(33, 55, 418, 164));
    }

    void quitShortcut_data()
    {
        QTest::addColumn<bool>("about");  // the About window, else the update notice
        QTest::addColumn<QString>("focus"); // the control given the focus first, "" none
        QTest::newRow("About window") << true << "";
        QTest::newRow("About window, focus on OK") << true << "OKknop";
        QTest::newRow("notice") << false << "";
        QTest::newRow("notice, focus in the text") << false << "TAupdate";
        QTest::newRow("notice, focus on a button") << false << "Button2";
    }

    // "Einde" (Ctrl+Q) works in the About window and in the notice too: one
    // press in the active window triggers the menu item once. The quit it
    // asks for is queued; with no event loop running it ends nothing, and
    // event loops still run afterwards.
    void quitShortcut()
    {
        QFETCH(bool, about);
        QFETCH(QString, focus);
        QAction *quit = ::MainMenuBar()->findChild<QAction *>(QStringLiteral("FileQuit"));
        QVERIFY(quit);
        QCOMPARE(quit->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Q));

        // The two accessors return different types, and the conditional operator needs one common
        // type, hence the casts to the shared base class.
        QPointer<platform::Window> window = about ? static_cast<platform::Window *>(::info())
                                                  : static_cast<platform::Window *>(::Updatebeschikbaar());
        if (!about)
            ::Updatebeschikbaar()->TAupdate()->setPlainText(QStringLiteral("Versie 0.2 is uit."));
        // Shortcuts and keyboard focus work in the active window only, so the window has to be
        // exposed and active before a key is sent.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::activeWindow(), window.data());
        if (!focus.isEmpty()) {
            // Found by object name, so the names in the rows have to match those of the controls.
            QWidget *control = window->findChild<QWidget *>(focus);
            QVERIFY(control);
            control->setFocus();
            QTRY_VERIFY_WITH_TIMEOUT(control->hasFocus(), 5000);
        }
        const QString textBefore = about ? QString() : ::Updatebeschikbaar()->TAupdate()->toPlainText();
        // Both spies have to exist before the key press, as they record only what is emitted after
        // their creation.
        QSignalSpy triggered(quit, &QAction::triggered);
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);

        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);

        QCOMPARE(triggered.count(), 1);
        if (!about) // the key is no text for the text area
            QCOMPARE(::Updatebeschikbaar()->TAupdate()->toPlainText(), textBefore);
        // The queued quit is delivered now, and does nothing.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // aboutToQuit would be emitted if the application were really ending.
        QCOMPARE(quitting.count(), 0);
        QVERIFY(window);
        QVERIFY(!window->isClosed());
        QVERIFY(window->isVisible());
        QVERIFY(::Hoofdscherm()->isVisible());
        // A quit that still lingered would end this loop early with another result. Returning 7,
        // the code given by the timer, shows that the loop ran until it was told to stop.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
        QCOMPARE(loop.exec(), 7);
        QCOMPARE(triggered.count(), 1);
    }

    void noticeSelectionOnlyWithFocus_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("default palette") << false;
        QTest::newRow("dark application palette") << true;
    }

    // The notice's text area shows black text on white, whatever the
    // desktop's colours, and draws its selection only while it has the
    // focus: the Tab key moves the focus to a button and the selection is
    // no longer drawn, yet kept; with the focus back it is drawn again.
    void noticeSelectionOnlyWithFocus()
    {
        QFETCH(bool, dark);
        // Made before the palette is changed and alive until the function returns, early returns
        // by a failed QVERIFY included.
        const PaletteGuard restore;
        if (dark)
            QApplication::setPalette(darkPalette());
        // Opened after the palette was changed, so the window is built under the dark colours.
        ui::Updatebeschikbaar *notice = ::Updatebeschikbaar();
        QPlainTextEdit *area = notice->TAupdate();
        area->setPlainText(QStringLiteral("Versie 0.2 is uit.\r\nNu met meer."));
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        notice->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(notice));
        QVERIFY(!area->hasFocus());
        area->selectAll();
        const QString selected = area->textCursor().selectedText();
        QVERIFY(!selected.isEmpty());

        // Problems are gathered and reported together at the end, so one run shows the faults of
        // each stage and not just the first.
        QStringList problems = textAreaProblems(area, false, "before any focus");

        area->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(area->hasFocus(), 5000);
        problems += textAreaProblems(area, true, "focused");
        // Taken while the area has the focus, because this is the colour to look for afterwards,
        // when the selection must be gone from the picture.
        const QColor drawn = area->palette().color(QPalette::Active, QPalette::Highlight);
        if (pixelsOfColour(area->grab().toImage(), drawn) == 0)
            problems << QStringLiteral("focused: no selection in the picture");

        // Tab has to move the focus and not type a tab, which would replace the selected text. The
        // comparison of the selection below would notice that.
        QTest::keyClick(area, Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(!area->hasFocus(), 5000);
        QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget()));
        problems += textAreaProblems(area, false, "focus on a button");
        if (pixelsOfColour(area->grab().toImage(), drawn) != 0)
            problems << QStringLiteral("focus on a button: the selection is in the picture");
        QVERIFY(area->textCursor().hasSelection());
        QCOMPARE(area->textCursor().selectedText(), selected);

        area->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(area->hasFocus(), 5000);
        problems += textAreaProblems(area, true, "focused again");
        QVERIFY(area->textCursor().hasSelection());
        QCOMPARE(area->textCursor().selectedText(), selected);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void emptyNoticeText_data()
    {
        QTest::addColumn<QByteArray>("reply"); // from the server; empty: the accessor's fresh notice
        QTest::addColumn<QString>("before");   // sUpdate before the check
        QTest::newRow("a fresh notice") << QByteArray() << QString();
        QTest::newRow("newer, empty notice field") << QByteArray("0.2|") << QStringLiteral("vorige");
        QTest::newRow("newer, no notice field, none before") << QByteArray("0.2") << QString();
    }

    // An empty notice text: the notice opens with an empty text area, and
    // its heading and both buttons show, usable, at their places.
    void emptyNoticeText()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, before);
        ui::Hoofdscherm *main = ::Hoofdscherm();
        QTRY_VERIFY_WITH_TIMEOUT(main->ThreadUpdate()->isFinished(), 15000);
        QVERIFY(openNotices().isEmpty());
        if (reply.isEmpty()) {
            ::Updatebeschikbaar();
        } else {
            UpdateCheck::setFetcherForTesting([reply](const QUrl &, std::chrono::milliseconds) { return reply; });
            sVersie = QStringLiteral("0.1");
            // "0.2|" has an empty notice that replaces this text, while "0.2" has none and leaves
            // it as it is. For both to end with an empty sUpdate, only the first row may start
            // with a text.
            sUpdate = before;
            // Set to "up to date" first, so that the false checked below must come from the thread
            // body.
            bUpdate = true;
            bUpdateklaar.store(false);
            std::unique_ptr<QThread> thread(QThread::create([main] { main->ThreadUpdate_Run(); }));
            thread->start();
            QVERIFY(thread->wait(10000));
            QVERIFY(bUpdateklaar.load(std::memory_order_acquire));
            QVERIFY(!bUpdate);
            QCOMPARE(sUpdate, QString());
            main->TimerUpdate()->start();
            main->TimerUpdate_Action();
            QVERIFY(!main->TimerUpdate()->isActive());
        }

        QCOMPARE(openNotices().size(), 1);
        ui::Updatebeschikbaar *notice = openNotices().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(notice));
        QCOMPARE(notice->TAupdate()->toPlainText(), QString());
        // An empty text document still has one block, so 1 is the count for no text.
        QCOMPARE(notice->TAupdate()->document()->blockCount(), 1);
        QCOMPARE(notice->Label1()->text(), QStringLiteral("Een nieuwe versie van Kestrila is beschikbaar!"));
        QCOMPARE(notice->Button1()->text(), QStringLiteral("Ga naar website"));
        QCOMPARE(notice->Button2()->text(), QStringLiteral("Annuleren"));
        const QList<QWidget *> controls = {notice->Label1(), notice->Button1(), notice->Button2(), notice->TAupdate()};
        const QList<QRect> places = {{20, 20, 419, 30}, {141, 241, 203, 32}, {141, 277, 203, 32}, {33, 55, 418, 164}};
        for (int i = 0; i < controls.size(); ++i) {
            QVERIFY2(controls[i]->isVisible(), qPrintable(controls[i]->objectName()));
            QVERIFY2(controls[i]->isEnabled(), qPrintable(controls[i]->objectName()));
            QCOMPARE(controls[i]->geometry(), places[i]);
            QVERIFY(notice->rect().contains(controls[i]->geometry()));
        }
        // Both buttons still do their work.
        QTest::mouseClick(notice->Button1(), Qt::LeftButton);
        QCOMPARE(m_browser.urls.size(), 1);
        // Guarded, as pressing the second button may delete the window. Either a deleted or a
        // closed one passes.
        QPointer<ui::Updatebeschikbaar> open = notice;
        QTest::mouseClick(notice->Button2(), Qt::LeftButton);
        QVERIFY(open.isNull() || open->isClosed());
    }

    void logoRect_data()
    {
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        // A picture that fits keeps its size and is centred: (289 - 189) / 2 = 50 across and (297
        // - 97) / 2 = 100 down.
        QTest::newRow("fits") << QSize(289, 297) << QSize(189, 97) << QRect(50, 100, 189, 97);
        QTest::newRow("exactly the canvas") << QSize(289, 297) << QSize(289, 297) << QRect(0, 0, 289, 297);
        // Too wide, so it shrinks in proportion until the width fits: 578 x 194 halves to 289 x
        // 97, and (297 - 97) / 2 = 100 is left above it.
        QTest::newRow("too wide") << QSize(289, 297) << QSize(578, 194) << QRect(0, 100, 289, 97);
        // Scaled by 98 / 100 to 98 x 49; (79 - 49) / 2 = 15 is the space above.
        QTest::newRow("maker, too wide") << QSize(98, 79) << QSize(100, 50) << QRect(0, 15, 98, 49);
        // Here the height decides: 158 halves to 79 and 48 to 24, which leaves (98 - 24) / 2 = 37
        // at the left.
        QTest::newRow("maker, too tall") << QSize(98, 79) << QSize(48, 158) << QRect(37, 0, 24, 79);
        QTest::newRow("maker, both") << QSize(98, 79) << QSize(196, 158) << QRect(0, 0, 98, 79);
        // Half pixels round up: (289 - 240) / 2 = 24.5 becomes 25 and (297 - 240) / 2 = 28.5
        // becomes 29.
        QTest::newRow("product logo") << QSize(289, 297) << QSize(240, 240) << QRect(25, 29, 240, 240);
    }

    void logoRect()
    {
        QFETCH(QSize, canvas);
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QCOMPARE(ui::logoRect(canvas, picture), drawn);
    }

    void centredOver_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QPoint>("at");
        // The offset is (1026 - 576) / 2 = 225 across and (768 - 350) / 2 = 209 down, added to the
        // corner of the main area: 100 + 225 = 325 and 50 + 209 = 259.
        QTest::newRow("main at 100,50") << QRect(100, 50, 1026, 768) << QPoint(325, 259);
        QTest::newRow("main at 0,0") << QRect(0, 0, 1026, 768) << QPoint(225, 209);
        // The place is not pulled back onto the screen: -500 + 225 = -275 and -300 + 209 = -91.
        QTest::newRow("off screen") << QRect(-500, -300, 1026, 768) << QPoint(-275, -91);
        // (1027 - 576) / 2 = 225.5 rounds up to 226, and (769 - 350) / 2 = 209.5 to 210.
        QTest::newRow("half pixel") << QRect(0, 0, 1027, 769) << QPoint(226, 210);
    }

    void centredOver()
    {
        QFETCH(QRect, main);
        QFETCH(QPoint, at);
        QCOMPARE(ui::centredOver(main, QSize(576, 350)), at);
    }

    // The About window opens centred over the main window's content area,
    // comes forward again where it is, and OK ends it.
    void aboutWindowPlacement()
    {
        ui::Hoofdscherm *main = ::Hoofdscherm();
        main->move(100, 50);
        // Lets the move take effect before the position of the content area is read.
        QCoreApplication::processEvents();
        const QWidget *area = main->contentArea();
        QCOMPARE(area->size(), QSize(1026, 768));
        const QPoint areaAt = area->mapToGlobal(QPoint(0, 0));

        QVERIFY(!main->_MENUinfo_Action());
        QPointer<ui::info> about = ::info();
        QCOMPARE(about->size(), QSize(576, 350));
        // geometry leaves out the window frame, so it can be compared with the mapped corner of
        // the content area. The offset is the one from centredOver.
        QCOMPARE(about->geometry().topLeft(), areaAt + QPoint(225, 209));
        QVERIFY(about->isVisible());
        QVERIFY(about->windowFlags() & Qt::Tool);
        QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(about->windowTitle(), QStringLiteral("Kestrila 0.1"));
        QCOMPARE(about->Label1()->text(), QStringLiteral("Kestrila 0.1"));
        QCOMPARE(about->Label1()->parentWidget(), about->Rectangle1());
        grabIfAsked(about, QStringLiteral("info.png"));

        // pos and move both count from the window frame, so adding to pos shifts the window by
        // exactly 30 and 40.
        about->move(about->pos() + QPoint(30, 40));
        const QPoint movedTo = about->geometry().topLeft();
        QVERIFY(!main->_MENUinfo_Action());
        QCOMPARE(::info(), about.data());
        QCOMPARE(about->geometry().topLeft(), movedTo);

        // Neither Escape nor Return may end the window; it stays until OK is pressed.
        QTest::keyClick(about, Qt::Key_Escape);
        QTest::keyClick(about, Qt::Key_Return);
        QVERIFY(!about->isClosed());
        QTest::mouseClick(about->OKknop(), Qt::LeftButton);
        QVERIFY(about->isClosed());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about.isNull());
        // The earlier window is gone, so this one is new: it opens centred again and not where the
        // former one had been moved to.
        QCOMPARE(::info()->geometry().topLeft(), areaAt + QPoint(225, 209));
    }

    // What the About window paints: the red banner with its black border
    // and yellow name, white around, and the two logos when their files are
    // there.
    void aboutWindowPainting_data()
    {
        QTest::addColumn<bool>("logos");
        QTest::newRow("logos present") << true;
        QTest::newRow("logos missing") << false;
    }

    void aboutWindowPainting()
    {
        QFETCH(bool, logos);
        if (!logos)
            setPictureFolder(m_emptyFolder.path());
        // Logos loaded by an earlier test would otherwise still be painted in the row without
        // files, and the folder would not be consulted.
        clearPictureCache();
        ui::info *about = ::info();
        const QImage image = about->grab().toImage();
        QCOMPARE(image.size(), QSize(576, 350));
        QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, 0x000000u);
        // Row 52 is the last of the banner, which is 53 pixels high, and column 575 the last of
        // the window, so this is the corner of the border opposite to (0, 0).
        QCOMPARE(image.pixel(575, 52) & 0xFFFFFF, 0x000000u);
        QCOMPARE(image.pixel(4, 26) & 0xFFFFFF, 0xC00000u);
        QVERIFY(pixelsNear(image, QRect(11, 7, 565, 36), qRgb(0xFF, 0xFF, 0x80), 8) > 50);
        QCOMPARE(image.pixel(300, 100) & 0xFFFFFF, 0xFFFFFFu);
        // The canvas of the product logo, 289 x 297, starts right below the banner at row 53. The
        // maker's canvas, 98 x 79, stands at 384,62. These sizes are the ones used in
        // logoRect_data.
        const int product = nonWhitePixels(image, QRect(0, 53, 289, 297));
        const int maker = nonWhitePixels(image, QRect(384, 62, 98, 79));
        // The bounds are low on purpose of being independent of the exact artwork; without files
        // both canvases must be purely white.
        if (logos) {
            QVERIFY(product > 10000);
            QVERIFY(maker > 500);
        } else {
            QCOMPARE(product, 0);
            QCOMPARE(maker, 0);
        }
        grabIfAsked(about, QStringLiteral("info-%1.png").arg(logos ? "logos" : "no-logos"));
    }

    // The link: moving over it turns it translucent red, leaving it black; a
    // press opens the home page and is not claimed.
    void link_data()
    {
        QTest::addColumn<QString>("events"); // m move, l leave, p press
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("opened");
        // The fourth value is the opacity: 255 - 0xA4 = 255 - 164 = 91, so roughly a third.
        const QColor red(255, 0, 0, 255 - 0xA4);
        QTest::newRow("at creation") << "" << QColor(Qt::black) << 0;
        QTest::newRow("move") << "m" << red << 0;
        QTest::newRow("move, leave") << "ml" << QColor(Qt::black) << 0;
        QTest::newRow("move, press") << "mp" << red << 1;
        QTest::newRow("move, press, press, leave") << "mppl" << QColor(Qt::black) << 2;
        QTest::newRow("press without a move") << "p" << QColor(Qt::black) << 1;
    }

    void link()
    {
        QFETCH(QString, events);
        QFETCH(QColor, colour);
        QFETCH(int, opened);
        ui::info *about = ::info();
        QLabel *label = about->Label2();
        QCOMPARE(shownText(label), QStringLiteral("Basisopties zijn gratis. Voor meer informatie over de maker en "
                                                  "voor andere programma's kijk op %1.")
                                       .arg(m_startServer.base().toString()));
        // Without mouse tracking a widget gets move events only while a button is held, and
        // hovering would not change the colour.
        QVERIFY(label->hasMouseTracking());
        for (QChar e : events) {
            if (e == QLatin1Char('m')) {
                sendMouse(label, QEvent::MouseMove, QPoint(20, 30));
            } else if (e == QLatin1Char('p')) {
                // Starts as true, so the false checked below has to come from the event.
                bool accepted = true;
                sendMouse(label, QEvent::MouseButtonPress, QPoint(20, 30), &accepted);
                QVERIFY(!accepted);
                // The release completes the click. It must not open a second page, which the count
                // of opened addresses checks: one for each 'p'.
                sendMouse(label, QEvent::MouseButtonRelease, QPoint(20, 30));
            } else {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(label, &leave);
            }
        }
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QCOMPARE(m_browser.urls.size(), opened);
        for (const QUrl &url : std::as_const(m_browser.urls))
            QCOMPARE(url, QUrl(m_startServer.base().toString() + QLatin1Char('/')));
        QVERIFY(!about->isClosed());
    }

    void linkAddressOnOneLine_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("the maker's address") << "http://www.kestrila.example";
        QTest::newRow("a longer host with a hyphen") << "http://www.kestrila-software.example";
        QTest::newRow("a short host") << "http://k.example";
        QTest::newRow("a local server") << "http://127.0.0.1:47615";
    }

    // The link text wraps before the web address, never inside it: laid out
    // at the label's width in its font, the last line holds the whole
    // address with its full stop, and the text fits the label's height.
    void linkAddressOnOneLine()
    {
        QFETCH(QString, server);
        // The address is part of the label's text, so it is set before the window is created on
        // the next line.
        Settings::setServerBaseForTesting(QUrl(server));
        QLabel *label = ::info()->Label2();
        const QString address = server + QLatin1Char('.');
        QVERIFY2(shownText(label).endsWith(QStringLiteral(" kijk op ") + address), qPrintable(shownText(label)));

        const QStringList lines = wrappedLines(label);
        // With a single line there would be no wrapping to test.
        QVERIFY(lines.size() > 1);
        // The address stands alone on the last line or follows a blank. A break inside it, for
        // instance after the hyphen in the second row, would leave only its tail there.
        QVERIFY2(lines.last() == address || lines.last().endsWith(QLatin1Char(' ') + address),
                 qPrintable(lines.join(QLatin1String(" | "))));
        QVERIFY(lines.size() * label->fontMetrics().lineSpacing() <= label->contentsRect().height());
    }

    // The four pictures are part of the program.
    void resourcePictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("toolbar icon") << "Actions-document-save-icon.png" << QSize(32, 32) << true;
        QTest::newRow("copy icon") << "Actions-edit-paste-icon (1).png" << QSize(36, 36) << true;
        QTest::newRow("product logo") << "Kestrila.png" << QSize(240, 240) << true;
        // JPEG has no alpha channel, so this picture is the one row without transparency.
        QTest::newRow("maker's logo") << "Morvane.jpg" << QSize(96, 72) << false;
    }

    void resourcePictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        // The ":/" path looks in the resources built into the program, so this holds whatever
        // picture folder is set.
        QVERIFY(QFile::exists(QStringLiteral(":/pictures/") + name));
        const QImage picture = loadPicture(name);
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.hasAlphaChannel(), alpha);
        if (alpha) {
            QCOMPARE(qAlpha(picture.pixel(0, 0)), 0); // a transparent corner
        }
    }

    // A loaded logo is read once; a missing one is tried again at the next
    // request, and found once it is there.
    void pictureCacheAndRetry()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        setPictureFolder(folder.path());
        clearPictureCache();
        const QString name = QStringLiteral("Morvane.jpg");
        // The count runs on from earlier tests, so only the difference from this starting value is
        // used.
        const int start = pictureLoadCount(name);
        QVERIFY(Morvane().isNull());
        QVERIFY(Morvane().isNull());
        // Two requests, two attempts: a failed load is not remembered.
        QCOMPARE(pictureLoadCount(name) - start, 2);

        QImage logo(100, 50, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        // JPEG changes colours slightly, which does not matter here: the test looks only at the
        // size and at pixels that are not white.
        QVERIFY(logo.save(QDir(folder.path()).filePath(name), "JPG"));
        QCOMPARE(Morvane().size(), QSize(100, 50));
        QCOMPARE(Morvane().size(), QSize(100, 50));
        // The first request after the file appeared loads it and the second is served from the
        // cache, so 2 + 1 = 3.
        QCOMPARE(pictureLoadCount(name) - start, 3);

        // Drawn at 0,15 scaled to 98 x 49 on the maker's canvas.
        ui::info *about = ::info();
        const QImage image = about->grab().toImage();
        // The picture has one dark colour, so each of the 98 * 49 pixels of its place has to
        // differ from white. The next check covers the 14 rows from 62 to 75 above it, which must
        // have stayed white.
        QCOMPARE(nonWhitePixels(image, QRect(384, 62 + 15, 98, 49)), 98 * 49);
        QCOMPARE(nonWhitePixels(image, QRect(384, 62, 98, 14)), 0);
    }
};

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin when the application object is created, so the variable has
    // to be set before that. A value already given is kept, so the test can also run on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::App app(argc, argv);
    // A proxy from the system's settings could stand between the program and the local servers.
    // This has to come before qExec, since initTestCase already sets off the first request.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // Its servers, handlers and folder need the application, so it is created after app and
    // destroyed before it.
    AboutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "about_test.moc"
