#include "servermanager/tcpservermanage.h"

#include "platform/sockets.h"
#include "servermanager/headreader.h"
#include "servermanager/session.h"
#include "servermanager/tcpconnection.h"

#include <QDebug>
#include <QTcpServer>
#include <QTimer>

#include <limits>

namespace LanHttpServer {

namespace {

// After the system refused to accept (out of descriptors, for one), the
// server tries again this much later instead of going deaf for good.
constexpr int kAcceptRetryMs = 200;

// Connections the system completes before the server takes them. Qt asks
// for 50; a host that reconnects hundreds of connections as fast as they
// are ended keeps so short a queue full, and the headset's connection
// attempt, dropped, is tried again only a second later.
constexpr int kListenBacklog = 1024;

// Descriptors kept for the rest of the program when the server counts how
// many connections it may hold: nginx's control, the announcements, the log,
// Qt's own, and the files of every reply at once (each served connection
// sends at most one).
constexpr qint64 kReservedDescriptors = 256;
// However few descriptors the process may hold, so many connections may wait
// for their request.
constexpr int kFewestHeadConnections = 16;

// How many connections whose request is not in the server holds at most:
// the limit given, or what the descriptors the process may hold allow.
int headConnectionsFor(const ServerLimits &limits)
{
    if (limits.maxHeadConnections > 0)
        return limits.maxHeadConnections;
    const qint64 open = platform::openFileLimit();
    // Each served connection holds its socket and the file it sends; each
    // waiting request its socket.
    const qint64 others = kReservedDescriptors + 2LL * limits.maxConnections + limits.maxWaiting;
    return int(qBound<qint64>(kFewestHeadConnections, open - others, std::numeric_limits<int>::max()));
}

// The listening socket, on the server thread. Every connection is taken
// from the system at once and handed to a HeadReader, which reads its
// request without a handler: connections that have sent nothing, however
// many, never keep a request out. An IPv4 client of the dual-stack listener
// arrives as an IPv4-mapped IPv6 address and is counted and logged by its
// plain IPv4 address.
class ConnectionListener : public QTcpServer
{
public:
    ConnectionListener(const ServerLimits &limits, int maxHeads, ConnectionClock &clock, HeadReader::Hooks hooks)
        : m_heads(limits, maxHeads, clock, std::move(hooks))
    {
    }

    HeadReader &heads() { return m_heads; }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!platform::prepareConnection(descriptor)) {
            platform::closeSocket(descriptor);
            return;
        }
        bool isIpv4 = false;
        const QHostAddress peer = platform::peerAddressOf(descriptor);
        const quint32 ipv4 = peer.toIPv4Address(&isIpv4);
        m_heads.add(descriptor, isIpv4 ? QHostAddress(ipv4) : peer);
    }

private:
    HeadReader m_heads;
};

} // namespace

TcpServerManage::TcpServerManage(int handleMaxThreadCount, QObject *parent)
    : AbstractManage(handleMaxThreadCount, parent)
{
}

TcpServerManage::~TcpServerManage()
{
    if (isListening())
        close();
}

bool TcpServerManage::listen(const QHostAddress &address, quint16 port)
{
    listenAddress = address;
    listenPort = port;
    return begin();
}

quint16 TcpServerManage::serverPort() const
{
    QMutexLocker lock(&mutex);
    return m_server ? m_boundPort : 0;
}

QObject *TcpServerManage::createServer()
{
    HeadReader::Hooks hooks;
    hooks.makeRoom = [this](const QHostAddress &peer) { return makeRoomFor(peer); };
    hooks.serve = [this](qintptr descriptor, const Request &request) { serve(descriptor, request); };
    hooks.log = [this](const char *what, const QHostAddress &peer) { logTurnedAway(what, peer); };
    const ServerLimits limits = this->limits();
    auto *tcpServer = new ConnectionListener(limits, headConnectionsFor(limits), *clock(), std::move(hooks));
    if (!tcpServer->heads().isValid()) {
        qDebug() << "tcpServer_ listen false: connections cannot be watched";
        delete tcpServer;
        return nullptr;
    }
    connect(tcpServer, &QTcpServer::acceptError, tcpServer, [tcpServer](QAbstractSocket::SocketError) {
        qDebug() << "LanHttpServer::Manage: accept error:" << tcpServer->errorString();
        QTimer::singleShot(kAcceptRetryMs, tcpServer, [tcpServer] { tcpServer->resumeAccepting(); });
    }, Qt::DirectConnection);
    if (!tcpServer->listen(listenAddress, listenPort)) {
        qDebug() << "tcpServer_ listen false" << tcpServer->errorString();
        delete tcpServer;
        return nullptr;
    }
    if (!platform::setListenBacklog(tcpServer->socketDescriptor(), kListenBacklog))
        qDebug() << "LanHttpServer::Manage: listen backlog stays as Qt set it";
    QMutexLocker lock(&mutex);
    m_boundPort = tcpServer->serverPort();
    return tcpServer;
}

void TcpServerManage::acceptPending()
{
    if (auto *listener = static_cast<ConnectionListener *>(m_server.data()))
        listener->heads().admitSoon();
}

// The session carries the peer's plain address, as the headset's address is
// shown and logged, and counts against that address's cap. Once its reply is
// out, the head reader holds its connection until the client closes.
void TcpServerManage::serve(qintptr descriptor, const Request &request)
{
    auto *session = new Session(QPointer<QIODevice>(new TcpConnection(descriptor)), request.peerAddress, limits(), clock());
    QPointer<QObject> listener = m_server;
    session->setLingerHandler([listener](qintptr lingering, const QHostAddress &peer) {
        if (listener)
            static_cast<ConnectionListener *>(listener.data())->heads().linger(lingering, peer);
        else
            platform::closeSocket(lingering);
    });
    adoptSession(session);
    session->serve(request);
}

} // namespace LanHttpServer
