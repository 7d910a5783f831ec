#pragma once

#include "platform/socketwatch.h"
#include "servermanager/connectionclock.h"
#include "servermanager/httprequest.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <array>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

class QSocketNotifier;

namespace LanHttpServer {

// The connections of the TCP server that hold no place among those served,
// on the server thread: those whose request head is coming in, those whose
// request is in and waits for a place (in the order they came, at most
// maxWaitingPerPeer per address and maxWaiting in all), and those whose
// reply or refusal is out and that linger until their client closes. Each
// holds a descriptor and the bytes it has sent, no handler and no object of
// its own; all are watched through one descriptor, so that thousands of
// them cost the server thread nothing until one of them sends something,
// and one that closes while it waits leaves the line at once.
//
// An oversized or malformed head is answered with its error status here.
// Beyond the number of connections given, or beyond the bytes they may hold
// all together, the oldest of the address that holds the most is closed to
// make room; a connection whose request is in never is.
class HeadReader : public QObject, private ConnectionClock::Owner
{
public:
    struct Hooks
    {
        // Makes room under the caps for a request from the peer.
        std::function<Admission::Verdict(const QHostAddress &peer)> makeRoom;
        // A request got its place: its descriptor is no longer held here.
        std::function<void(qintptr descriptor, const Request &request)> serve;
        // Logs a connection closed or refused here (which a flood would
        // write once per connection).
        std::function<void(const char *what, const QHostAddress &peer)> log;
    };

    HeadReader(const ServerLimits &limits, int maxConnections, ConnectionClock &clock, Hooks hooks);
    // Closes every connection still held.
    ~HeadReader() override;

    // False when the system gave no way to watch the connections.
    bool isValid() const { return m_watch.isValid(); }

    // Takes an accepted connection (its descriptor set not to block).
    void add(qintptr descriptor, const QHostAddress &peer);
    // Takes a served connection whose reply is out and whose sending side is
    // shut, until its client closes.
    void linger(qintptr descriptor, const QHostAddress &peer);
    // A place may have come free: the waiting requests are looked at again
    // from the event loop (this may run inside a session's own calls).
    void admitSoon();

private:
    // The peer address as 16 bytes, IPv4 mapped: ordered, for the lines below.
    using PeerKey = std::array<quint8, 16>;

    struct Connection
    {
        QHostAddress peer;
        PeerKey key{};
        quint64 ticket = 0; // the order in which it joined its address's line
        QByteArray received;
        int expectedBytes = 0; // its request's size, once its head is in
        bool watched = false;
        // Its place in its address's line or, while it waits, in the line
        // of waiting requests.
        std::list<qintptr>::iterator place;
        std::unique_ptr<Request> request; // while it waits
    };

    void insert(qintptr descriptor, const QHostAddress &peer, Stage stage);
    void keepWatching(qintptr descriptor);
    void joinLine(qintptr descriptor, Connection &connection);
    void leaveLine(Connection &connection);
    void leaveWaiting(Connection &connection);
    // Forgets the connection without closing its descriptor.
    void release(qintptr descriptor);
    void close(qintptr descriptor, const char *why);
    void makeRoom(int newcomers);
    void forgetReceived(Connection &connection);
    void onReady();
    void readFrom(qintptr descriptor);
    void requestIn(qintptr descriptor, Request request);
    void admitWaiting();
    void drain(qintptr descriptor);
    void answer(qintptr descriptor, int status);
    void stageExpired(qintptr descriptor, Stage stage) override;
    void rank(const PeerKey &key, int delta);

    ServerLimits m_limits;
    int m_maxConnections;
    ConnectionClock &m_clock;
    Hooks m_hooks;
    platform::SocketWatch m_watch;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unordered_map<qintptr, Connection> m_connections;
    // Each address's connections that have not sent a whole request or
    // linger, oldest first, and how many there are in all.
    std::map<PeerKey, std::list<qintptr>> m_lines;
    int m_lined = 0;
    // The addresses by how many connections they hold, then by how long
    // their oldest has been held: the last one gives way first.
    std::set<std::tuple<int, qint64, PeerKey>> m_ranks;
    quint64 m_nextTicket = 0;
    // The bytes all connections hold, received and not yet handed on.
    qint64 m_heldBytes = 0;
    // The requests waiting for a place, oldest first.
    std::list<qintptr> m_waiting;
    QHash<QHostAddress, int> m_waitingPerPeer;
    bool m_admitScheduled = false;
};

} // namespace LanHttpServer
