/*
 * Accepts connections on a named local socket and turns each into a Session, up to the limits'
 * maxConnections served at once. listen records the name that createServer listens on. Each
 * newConnection signal runs acceptPending directly on the server's thread; connections beyond the
 * cap stay pending in the server's own queue.
 */
#include "servermanager/localservermanage.h"

#include "servermanager/session.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace LanHttpServer {

LocalServerManage::LocalServerManage(int handleMaxThreadCount, QObject *parent)
    : AbstractManage(handleMaxThreadCount, parent)
{
}

LocalServerManage::~LocalServerManage()
{
    if (isListening())
        close();
}

bool LocalServerManage::listen(const QString &name)
{
    // Stored before begin() so that createServer can read it.
    listenName = name;
    return begin();
}

QObject *LocalServerManage::createServer()
{
    auto *localServer = new QLocalServer;
    connect(localServer, &QLocalServer::newConnection, localServer, [this] { acceptPending(); }, Qt::DirectConnection);
    // On failure the new server is deleted and null returned, so nothing is left listening.
    if (!localServer->listen(listenName)) {
        delete localServer;
        return nullptr;
    }
    return localServer;
}

// A local server has no pause: at the cap, connections wait in its own
// queue, which stops accepting once full.
void LocalServerManage::acceptPending()
{
    auto *localServer = static_cast<QLocalServer *>(m_server.data());
    if (!localServer)
        return;
    const ServerLimits limits = this->limits();
    // The cap is re-read on each pass, and the loop stops once it is reached; what is left stays
    // pending until acceptPending runs again.
    while (sessionCount() < limits.maxConnections && localServer->hasPendingConnections()) {
        QLocalSocket *socket = localServer->nextPendingConnection();
        if (!socket)
            break;
        auto *session = new Session(QPointer<QIODevice>(socket), limits, clock());
        adoptSession(session);
        session->start();
    }
}

} // namespace LanHttpServer
