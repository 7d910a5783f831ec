/*
 * Prepares each accepted socket and hands it, with its peer address, to the HeadReader that reads
 * its request.
 */
#include "servermanager/connectionlistener.h"

#include "platform/sockets.h"

namespace LanHttpServer {

ConnectionListener::ConnectionListener(const ServerLimits &limits, int maxHeadConnections, ConnectionClock &clock,
                                       HeadReader::Hooks hooks)
    : m_heads(limits, maxHeadConnections, clock, std::move(hooks))
{
}

void ConnectionListener::incomingConnection(qintptr descriptor)
{
    // A socket that cannot be prepared is closed here and never reaches the reader.
    if (!platform::prepareConnection(descriptor)) {
        platform::closeSocket(descriptor);
        return;
    }
    m_heads.add(descriptor, plainPeerAddress(platform::peerAddressOf(descriptor)));
}

QHostAddress plainPeerAddress(const QHostAddress &address)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4) : address;
}

} // namespace LanHttpServer
