#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class QTcpServer;

// Peers that do their worst as fast as loopback takes it, each on 127.0.0.1
// (a free port) and on a thread of its own: a client that is stuck reading
// them on the test's thread cannot slow them down, as it would a stand-in
// on that thread, so what they do to the client is what a real one does.
class PeerThread : public QThread
{
public:
    using MakeServer = std::function<QTcpServer *()>;

    // The server is made, and lives, on the thread; false when it does not
    // listen.
    bool begin(MakeServer make);
    ~PeerThread() override;

    quint16 port() const { return m_port; }

protected:
    void run() override;

private:
    MakeServer m_make;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_ready{false};
};

// What a peer has seen and sent, read by the test while it runs.
struct PeerCounts
{
    std::atomic<int> connections{0};
    std::atomic<qint64> sent{0};
};

// An http proxy that answers every request, CONNECT included, with "407
// Proxy Authentication Required" and a body that never ends: one announced
// by a length of a trillion bytes, or an endless chunked one.
class HostileConnectProxy
{
public:
    enum class Body { Length, Chunked };

    explicit HostileConnectProxy(Body body);

    bool isListening() const { return m_thread.port() != 0; }
    // "http://127.0.0.1:port", as https_proxy names it.
    QString url() const;
    const PeerCounts &counts() const { return *m_counts; }

private:
    std::shared_ptr<PeerCounts> m_counts = std::make_shared<PeerCounts>();
    PeerThread m_thread;
};

// An https service that speaks HTTP/2 when the client offers it (ALPN),
// answers the first request's head with a 200 head and then floods that
// stream with frames that carry nothing: empty DATA frames, or frames of a
// type HTTP/2 does not define (which a client must ignore). Over HTTP/1.1 it
// floods the same frames, which are no HTTP/1.1 reply at all.
class Http2Flood
{
public:
    enum class Frames { EmptyData, UnknownType };

    Http2Flood(Frames frames, const QSslCertificate &certificate, const QSslKey &key);

    bool isListening() const { return m_thread.port() != 0; }
    QString url(const QByteArray &path) const;
    const PeerCounts &counts() const { return m_shared->counts; }
    // The protocols the clients and this service agreed on, one per
    // connection ("h2", or empty when none was).
    QList<QByteArray> negotiated() const;

    struct Shared
    {
        PeerCounts counts;
        QMutex mutex;
        QList<QByteArray> negotiated;
    };

private:
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    PeerThread m_thread;
};

// A SOCKS5 proxy that notes every command it is given (CONNECT, BIND or UDP
// ASSOCIATE, with the address), and then refuses it ("connection not
// allowed"), or one that takes connections and never says a word.
class FakeSocksProxy
{
public:
    enum class Mode { Refuse, Silent };

    struct Command
    {
        int command = 0; // 1 CONNECT, 2 BIND, 3 UDP ASSOCIATE
        QByteArray host;
        quint16 port = 0;
    };

    explicit FakeSocksProxy(Mode mode);

    bool isListening() const { return m_thread.port() != 0; }
    // "socks5://127.0.0.1:port", as all_proxy names it.
    QString url() const;
    int connections() const { return m_shared->counts.connections; }
    QList<Command> commands() const;

    struct Shared
    {
        PeerCounts counts;
        QMutex mutex;
        QList<Command> commands;
    };

private:
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    PeerThread m_thread;
};
