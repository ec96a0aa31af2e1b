#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

// Ways in which a server (or the name server before it) never finishes.
enum class Misbehaviour {
    EndlessHeader,   // header lines without end
    EndlessChunked,  // a chunked body without end
    SlowDrip,        // a byte now and then of a body that never completes
    Silent,          // reads the request, never answers
    NameServerSilent // silent, behind a name that is never resolved (HangingResolver)
};

// Makes the helper programs started while it lives look names under
// ".invalid" up with a name server that never answers.
class HangingResolver
{
public:
    HangingResolver();
    ~HangingResolver();

private:
    QByteArray m_preload;
    QByteArray m_asan;
};

// The ways of misbehaving, with short names for test rows.
struct MisbehaviourRow
{
    const char *name;
    Misbehaviour kind;
};
inline const MisbehaviourRow kMisbehaviours[] = {
    {"endless-header", Misbehaviour::EndlessHeader},
    {"endless-chunked", Misbehaviour::EndlessChunked},
    {"slow-drip", Misbehaviour::SlowDrip},
    {"silent", Misbehaviour::Silent},
    {"name-server-silent", Misbehaviour::NameServerSilent},
};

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
    // For a path: sends head, then piece after piece for as long as the
    // client stays, one every intervalMs (0: as fast as the client reads),
    // never holding more than a little unsent.
    void setStream(const QByteArray &path, const QByteArray &head, const QByteArray &piece, int intervalMs);
    // For a path: misbehaves in that way. An endless header or body comes
    // as fast as the client reads it, or a piece every intervalMs.
    void misbehave(const QByteArray &path, Misbehaviour kind, int intervalMs = 0);
    // The address to ask for a misbehaviour: base(), or for NameServerSilent
    // a name under ".invalid" with the same port, which only a hanging
    // resolver is given.
    static QUrl baseFor(const QUrl &base, Misbehaviour kind);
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
    struct Stream
    {
        QByteArray head;
        QByteArray piece;
        int intervalMs = 0;
    };
    void accept();
    void startStream(QTcpSocket *socket, const Stream &stream);
    void readFrom(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_responses;
    QHash<QByteArray, Stream> m_streams;
    QByteArray m_default;
    bool m_closeAfterAnswer = true;
    QList<QByteArray> m_requestLines;
    QByteArray m_lastRequest;
    int m_connections = 0;
    QList<QPointer<QTcpSocket>> m_sockets;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
