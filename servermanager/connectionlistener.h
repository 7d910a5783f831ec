#pragma once

#include "servermanager/headreader.h"

#include <QHostAddress>
#include <QTcpServer>

namespace LanHttpServer {

// The listening socket of the TCP server, on the server thread. Every
// connection is taken from the system at once and handed to a HeadReader,
// which reads its request without a handler: connections that have sent
// nothing, however many, never keep a request out.
class ConnectionListener : public QTcpServer
{
public:
    ConnectionListener(const ServerLimits &limits, int maxHeadConnections, ConnectionClock &clock, HeadReader::Hooks hooks);

    // False when requests cannot be read (the system gave no way to watch
    // the connections).
    bool isReady() const { return m_heads.isValid(); }
    HeadReader &heads() { return m_heads; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    HeadReader m_heads;
};

// The peer of an accepted connection as it is counted and logged: an IPv4
// client of the dual-stack listener arrives as an IPv4-mapped IPv6 address
// and is given its plain IPv4 address.
QHostAddress plainPeerAddress(const QHostAddress &address);

} // namespace LanHttpServer
