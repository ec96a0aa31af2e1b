/*
 * Plays a badly behaved update server on the loopback address and can swap the loader's
 * environment for a resolver that hangs. A test registers replies per path first; accept() then
 * hands each connection to readFrom(), which cuts the bytes into requests and answers with a
 * stream, a fixed response or silence. All of it runs from signals, so nothing is answered unless
 * the test's event loop turns.
 */
#include "testserver.h"

#include <QHostAddress>

namespace {

// qgetenv() gives an empty array for an unset variable too, so an empty old value is restored by
// unsetting.
void restoreVariable(const char *name, const QByteArray &value)
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

// The old values are read before the body overwrites them. The loader reads LD_PRELOAD when a
// program starts, so the running test itself is not affected.
HangingResolver::HangingResolver() : m_preload(qgetenv("LD_PRELOAD")), m_asan(qgetenv("ASAN_OPTIONS"))
{
    qputenv("LD_PRELOAD", QByteArray(KESTRILA_HANGING_RESOLVER));
    // Under AddressSanitizer the helper must accept a library loaded before its runtime.
    qputenv("ASAN_OPTIONS", m_asan + (m_asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
}

HangingResolver::~HangingResolver()
{
    restoreVariable("LD_PRELOAD", m_preload);
    restoreVariable("ASAN_OPTIONS", m_asan);
}

TestServer::TestServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestServer::accept);
}

bool TestServer::start()
{
    return m_server.listen(QHostAddress(QHostAddress::LocalHost), 0);
}

QUrl TestServer::base() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void TestServer::setResponse(const QByteArray &path, const QByteArray &raw)
{
    m_responses.insert(path, raw);
}

void TestServer::setStream(const QByteArray &path, const QByteArray &head, const QByteArray &piece, int intervalMs)
{
    m_streams.insert(path, Stream{head, piece, intervalMs});
}

void TestServer::misbehave(const QByteArray &path, Misbehaviour kind, int intervalMs)
{
    switch (kind) {
    case Misbehaviour::EndlessHeader:
        setStream(path, "HTTP/1.1 200 OK\r\n", "X-Vulling: " + QByteArray(1000, 'a') + "\r\n", intervalMs);
        break;
    // Chunk sizes are hexadecimal: 1000 announces the 4096 bytes that follow. The closing chunk of
    // size 0 is never sent.
    case Misbehaviour::EndlessChunked:
        setStream(path, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                  "1000\r\n" + QByteArray(4096, 'x') + "\r\n", intervalMs);
        break;
    // The head holds 4 of the 1000 announced bytes; the other 996, one per 400 ms, would take over
    // six minutes. intervalMs is not used here.
    case Misbehaviour::SlowDrip:
        setStream(path, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0.9|", "x", 400);
        break;
    // The stored empty entry wins over m_default, so the path stays silent even when a default
    // response is set.
    case Misbehaviour::Silent:
    case Misbehaviour::NameServerSilent:
        setResponse(path, QByteArray());
        break;
    }
}

QUrl TestServer::baseFor(const QUrl &base, Misbehaviour kind)
{
    QUrl address = base;
    if (kind == Misbehaviour::NameServerSilent)
        address.setHost(QStringLiteral("kestrila-update.invalid"));
    return address;
}

void TestServer::startStream(QTcpSocket *socket, const Stream &stream)
{
    constexpr qint64 kMostUnsent = 64 * 1024;
    socket->write(stream.head);
    auto *timer = new QTimer(socket); // goes with the connection
    timer->setInterval(qMax(stream.intervalMs, 1));
    connect(timer, &QTimer::timeout, socket, [socket, stream] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        // With intervalMs 0 and nothing queued, a 4104-byte chunk is written 16 times (65664
        // bytes) before the limit stops the loop. A client that stops reading thus stops the
        // refill.
        while (socket->bytesToWrite() < kMostUnsent) {
            socket->write(stream.piece);
            if (stream.intervalMs > 0)
                break;
        }
    });
    timer->start();
}

void TestServer::setDefaultResponse(const QByteArray &raw)
{
    m_default = raw;
}

int TestServer::openConnections() const
{
    int open = 0;
    // Deleted sockets stay in the list as null pointers and are skipped.
    for (const QPointer<QTcpSocket> &socket : m_sockets) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

QByteArray TestServer::ok(const QByteArray &body)
{
    return status(200, "OK", body);
}

// Content-Length counts bytes: a euro sign in UTF-8 adds 3. Headers in extraHeaders must each end
// in CRLF, since the blank line follows directly.
QByteArray TestServer::status(int code, const QByteArray &reason, const QByteArray &body,
                              const QByteArray &extraHeaders)
{
    return "HTTP/1.1 " + QByteArray::number(code) + ' ' + reason + "\r\n"
           + "Content-Type: text/plain; charset=utf-8\r\n"
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders
           + "\r\n" + body;
}

void TestServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_sockets.append(socket);
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffer is keyed by address, which a later socket may get again; it must not
            // inherit old bytes.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may bring half a request or several, so complete header blocks are taken off the
    // front and the rest waits for the next readyRead.
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end + 4);
        buffer.remove(0, end + 4);
        m_lastRequest = head;
        const QByteArray line = head.left(head.indexOf("\r\n"));
        m_requestLines.append(line);
        const QList<QByteArray> parts = line.split(' ');
        const QByteArray path = parts.value(1);
        if (m_streams.contains(path)) {
            startStream(socket, m_streams.value(path));
            continue;
        }
        const QByteArray answer = m_responses.value(path, m_default);
        if (answer.isEmpty())
            continue; // silent
        socket->write(answer);
        if (m_closeAfterAnswer)
            socket->disconnectFromHost(); // after the bytes have gone
    }
}
