#pragma once

#include "servermanager/serverlimits.h"

#include <QHostAddress>
#include <QList>

namespace LanHttpServer {

// Whether a request from an address may be served now.
struct Admission
{
    enum Verdict {
        Granted,
        PeerFull,  // its address has used its share: it waits for one of those
        ServerFull // every place is taken: it waits for any
    };
};

// The decision on the addresses of the requests being served (null for a
// local socket, which shares no address with another). Only a connection
// whose reply is not out yet holds a place, and one is never ended for
// another.
Admission::Verdict admissionFor(const QList<QHostAddress> &served, const QHostAddress &peer, const ServerLimits &limits);

} // namespace LanHttpServer
