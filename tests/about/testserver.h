#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1 for the update check's tests. It answers
// each request with a canned response chosen by the request's path (the
// bytes are sent as they are, so broken replies can be made), or keeps
// silent. Lives on the test's thread.
class TestServer : public QObject
{
    Q_OBJECT
public:
    explicit TestServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 at a free port.
    bool start();
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>"
    QUrl base() const;

    // The response for a path; a path without one gets the default response.
    // An empty response keeps the server silent: the request is read and
    // never answered.
    void setResponse(const QByteArray &path, const QByteArray &raw);
    void setDefaultResponse(const QByteArray &raw);
    // Close the connection after answering (default true).
    void setCloseAfterAnswer(bool close) { m_closeAfterAnswer = close; }

    // The request lines received ("GET /path HTTP/1.1"), in order.
    QList<QByteArray> requestLines() const { return m_requestLines; }
    // The raw header block of the last request.
    QByteArray lastRequest() const { return m_lastRequest; }
    int connectionCount() const { return m_connections; }
    // Connections the client still holds open.
    int openConnections() const;

    // A complete "200 OK" response with a correct Content-Length.
    static QByteArray ok(const QByteArray &body);
    static QByteArray status(int code, const QByteArray &reason, const QByteArray &body,
                             const QByteArray &extraHeaders = QByteArray());

private:
    void accept();
    void readFrom(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_responses;
    QByteArray m_default;
    bool m_closeAfterAnswer = true;
    QList<QByteArray> m_requestLines;
    QByteArray m_lastRequest;
    int m_connections = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
