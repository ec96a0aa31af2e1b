/*
 * Accepts connections on the loopback address and answers each HTTP request with prepared bytes,
 * driven by socket signals, so it works only while its thread's event loop runs. accept() ties a
 * new socket to readFrom(), which gathers bytes per socket until a header block is complete,
 * records it and writes the reply. Replies are looked up when a request arrives, so they have to
 * be set before the client asks.
 */
#include "testserver.h"

#include <QHostAddress>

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
    // Only useful after start(): until the server listens, port() is 0.
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void TestServer::setResponse(const QByteArray &path, const QByteArray &raw)
{
    m_responses.insert(path, raw);
}

void TestServer::setDefaultResponse(const QByteArray &raw)
{
    m_default = raw;
}

int TestServer::openConnections() const
{
    int open = 0;
    // Entries are never removed; a deleted socket leaves a null QPointer, which is skipped.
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

// extraHeaders must end each of its lines with "\r\n", because the blank line follows it directly.
// The length counts bytes: the body "abc" gives Content-Length: 3.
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
            // The key is an address that a later socket may reuse; dropping the entry keeps old
            // bytes out of its first request.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // One read may hold several requests or part of one; an incomplete tail stays in the buffer
    // for the next readyRead. Requests must have no body, since its bytes would count as the next
    // header block.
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
        // "GET /a HTTP/1.1" looks up "/a", query string included. A path stored with an empty
        // response stays silent even when a default is set.
        const QByteArray answer = m_responses.value(path, m_default);
        if (answer.isEmpty())
            continue; // silent
        socket->write(answer);
        if (m_closeAfterAnswer)
            socket->disconnectFromHost(); // after the bytes have gone
    }
}
