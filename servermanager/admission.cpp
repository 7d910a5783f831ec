/*
 * Judges a request against those being served: the peer's own share first, then the server-wide
 * cap.
 */
#include "servermanager/admission.h"

namespace LanHttpServer {

Admission::Verdict admissionFor(const QList<QHostAddress> &served, const QHostAddress &peer, const ServerLimits &limits)
{
    // A null peer, a local socket, has no share, so only the server cap applies to it.
    if (!peer.isNull() && served.count(peer) >= limits.maxConnectionsPerPeer)
        return Admission::PeerFull;
    return served.size() >= limits.maxConnections ? Admission::ServerFull : Admission::Granted;
}

} // namespace LanHttpServer
