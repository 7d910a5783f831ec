#include "servermanager/headreader.h"

#include "platform/sockets.h"
#include "servermanager/httpparser.h"
#include "servermanager/httpresponse.h"

#include <QSet>
#include <QSocketNotifier>

#include <cstring>
#include <utility>

namespace LanHttpServer {

namespace {

// A request with its body: what one connection may make the reader hold.
constexpr qint64 kMaxRequestBytes = kMaxHeadBytes + kMaxBodyBytes;
// What one read from the kernel takes at most, and how many reads one
// connection gets per wake-up before the others have their turn.
constexpr qint64 kReceiveBytes = 64 * 1024;
constexpr int kReadsPerWake = 4;
// The first bytes of a connection, in which a method must stand: another
// protocol's greeting is refused as soon as it arrives.
constexpr int kOpeningBytes = 32;
// Connections looked at per wake-up; more wake the loop again at once.
constexpr int kReadyAtOnce = 256;

// Whether a line of a head may have ended in the bytes received from `from`
// on: a LF came, or a CR that may or may not be followed by one, or the
// byte after such a CR.
bool lineMayHaveEnded(const QByteArray &received, int from)
{
    const char *fresh = received.constData() + from;
    const size_t count = size_t(received.size() - from);
    return std::memchr(fresh, '\n', count) || std::memchr(fresh, '\r', count)
        || (from > 0 && received.at(from - 1) == '\r');
}

} // namespace

HeadReader::HeadReader(const ServerLimits &limits, int maxConnections, ConnectionClock &clock, Hooks hooks)
    : m_limits(limits)
    , m_maxConnections(qMax(1, maxConnections))
    , m_clock(clock)
    , m_hooks(std::move(hooks))
{
    if (!m_watch.isValid())
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_watch.descriptor(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { onReady(); });
}

HeadReader::~HeadReader()
{
    m_notifier.reset();
    for (const auto &held : m_connections) {
        m_clock.leave(this, held.first);
        platform::closeSocket(held.first);
    }
}

void HeadReader::add(qintptr descriptor, const QHostAddress &peer)
{
    makeRoom(1);
    insert(descriptor, peer, Stage::ReadingHead);
    // A client sends its request right after connecting: it is often here
    // already, and such a connection is never watched at all.
    readFrom(descriptor);
    keepWatching(descriptor);
}

// As nginx does, a client that has sent nothing more is not waited for:
// closing with nothing unread sends the reply's end and no reset.
void HeadReader::linger(qintptr descriptor, const QHostAddress &peer)
{
    char first = 0;
    if (platform::receiveBytes(descriptor, &first, 1).status != platform::SocketIoResult::Done) {
        platform::closeSocket(descriptor);
        return;
    }
    makeRoom(1);
    insert(descriptor, peer, Stage::Lingering);
    drain(descriptor);
    keepWatching(descriptor);
}

void HeadReader::keepWatching(qintptr descriptor)
{
    const auto held = m_connections.find(descriptor);
    if (held == m_connections.end() || held->second.watched)
        return;
    held->second.watched = m_watch.add(descriptor);
    if (!held->second.watched)
        close(descriptor, "cannot watch a connection");
}

void HeadReader::insert(qintptr descriptor, const QHostAddress &peer, Stage stage)
{
    Connection &connection = m_connections[descriptor];
    connection.peer = peer;
    const Q_IPV6ADDR bytes = peer.toIPv6Address();
    std::memcpy(connection.key.data(), bytes.c, connection.key.size());
    joinLine(descriptor, connection);
    m_clock.enter(this, descriptor, stage);
}

void HeadReader::joinLine(qintptr descriptor, Connection &connection)
{
    rank(connection.key, -1);
    std::list<qintptr> &line = m_lines[connection.key];
    line.push_back(descriptor);
    connection.place = std::prev(line.end());
    connection.ticket = ++m_nextTicket;
    rank(connection.key, +1);
    ++m_lined;
}

void HeadReader::leaveLine(Connection &connection)
{
    rank(connection.key, -1);
    const auto line = m_lines.find(connection.key);
    line->second.erase(connection.place);
    if (line->second.empty())
        m_lines.erase(line);
    else
        rank(connection.key, +1);
    --m_lined;
}

void HeadReader::leaveWaiting(Connection &connection)
{
    m_waiting.erase(connection.place);
    if (--m_waitingPerPeer[connection.peer] <= 0)
        m_waitingPerPeer.remove(connection.peer);
    connection.request.reset();
}

// Takes the address's rank out of the order (before its line changes) or
// puts it back (after).
void HeadReader::rank(const PeerKey &key, int delta)
{
    const auto line = m_lines.find(key);
    if (line == m_lines.end() || line->second.empty())
        return;
    const quint64 oldest = m_connections.at(line->second.front()).ticket;
    const auto entry = std::make_tuple(int(line->second.size()), -qint64(oldest), key);
    if (delta < 0)
        m_ranks.erase(entry);
    else
        m_ranks.insert(entry);
}

void HeadReader::release(qintptr descriptor)
{
    const auto held = m_connections.find(descriptor);
    if (held == m_connections.end())
        return;
    Connection &connection = held->second;
    forgetReceived(connection);
    if (connection.request)
        leaveWaiting(connection);
    else
        leaveLine(connection);
    if (connection.watched)
        m_watch.remove(descriptor);
    m_clock.leave(this, descriptor);
    m_connections.erase(held);
}

void HeadReader::close(qintptr descriptor, const char *why)
{
    const auto held = m_connections.find(descriptor);
    if (held == m_connections.end())
        return;
    if (why && m_hooks.log)
        m_hooks.log(why, held->second.peer);
    release(descriptor);
    platform::closeSocket(descriptor);
}

// Room for the newcomers within the connections, and within the bytes they
// may hold together: of the address that holds the most, its oldest goes. A
// flood of slow heads is spread over many connections, and those of one
// address go before any other's.
void HeadReader::makeRoom(int newcomers)
{
    while ((m_lined + newcomers > m_maxConnections || m_heldBytes > m_limits.maxHeadBytes) && !m_ranks.empty()) {
        const PeerKey key = std::get<2>(*m_ranks.rbegin());
        close(m_lines.at(key).front(), m_lined + newcomers > m_maxConnections
                  ? "too many connections without a request: the oldest of the busiest address closed"
                  : "too many bytes held by connections without a request: the oldest of the busiest address closed");
    }
}

void HeadReader::forgetReceived(Connection &connection)
{
    m_heldBytes -= connection.received.size();
    connection.received = QByteArray();
}

void HeadReader::onReady()
{
    qintptr ready[kReadyAtOnce];
    const int count = m_watch.ready(ready, kReadyAtOnce);
    for (int i = 0; i < count; ++i) {
        // One closed meanwhile (and its number perhaps taken by another
        // file) is not this reader's any more.
        if (m_connections.count(ready[i]) == 0) {
            m_watch.remove(ready[i]);
            continue;
        }
        readFrom(ready[i]);
    }
}

void HeadReader::readFrom(qintptr descriptor)
{
    const auto held = m_connections.find(descriptor);
    if (held == m_connections.end())
        return;
    if (m_clock.stageOf(this, descriptor) != Stage::ReadingHead) {
        drain(descriptor);
        return;
    }
    Connection &connection = held->second;

    // Read into a scrap buffer first: most wake-ups of a connection that
    // sends nothing yet find nothing, and thousands of them must not each
    // hold a buffer of their own.
    char scrap[kReceiveBytes];
    const int before = connection.received.size();
    bool ended = false;
    for (int i = 0; i < kReadsPerWake; ++i) {
        const qint64 room = kMaxRequestBytes - connection.received.size();
        if (room <= 0)
            break;
        const qint64 want = qMin(room, kReceiveBytes);
        const platform::SocketIoResult result = platform::receiveBytes(descriptor, scrap, want);
        const bool done = result.status == platform::SocketIoResult::Done;
        if (done) {
            connection.received.append(scrap, int(result.bytes));
            m_heldBytes += result.bytes;
        }
        if (done && result.bytes == want)
            continue;
        if (result.status == platform::SocketIoResult::EndOfStream)
            ended = true;
        else if (result.status == platform::SocketIoResult::Failed) {
            close(descriptor, nullptr);
            return;
        }
        break;
    }

    const int size = connection.received.size();
    if (size > before) {
        m_clock.progress(this, descriptor);
        // The head is looked at again only when a line of it may have ended,
        // while its first bytes may still show it is no request at all, or,
        // once the head is whole, when the body it announced is in: a head
        // or body sent a byte at a time costs no more than one sent at once.
        // A body's bytes are not searched for line ends.
        const bool headWhole = connection.expectedBytes > 0;
        const bool lookAgain = headWhole
            ? size >= connection.expectedBytes
            : (before < kOpeningBytes || size > kMaxHeadBytes || lineMayHaveEnded(connection.received, before));
        if (lookAgain) {
            ParseResult result = parseRequest(connection.received);
            if (result.status == ParseResult::Complete) {
                requestIn(descriptor, std::move(result.request));
                return;
            }
            if (result.status == ParseResult::BadRequest) {
                const QByteArray what = "request refused with " + QByteArray::number(result.errorStatus) + ": "
                    + result.diagnostic.left(40);
                if (m_hooks.log)
                    m_hooks.log(what.constData(), connection.peer);
                answer(descriptor, result.errorStatus);
                return;
            }
            connection.expectedBytes = result.bytesExpected;
        }
        // The parser refuses anything larger before this; should it not, a
        // full buffer must still end, or the unread rest would wake the
        // reader for ever.
        if (size >= kMaxRequestBytes) {
            answer(descriptor, 431);
            return;
        }
    }
    if (ended) {
        close(descriptor, size > 0 ? "peer closed before its request was complete" : nullptr);
        return;
    }
    // This connection may be the one that goes.
    if (m_heldBytes > m_limits.maxHeadBytes)
        makeRoom(0);
}

// The request, read once, goes on with its connection: to a place at once,
// or into the line, where it is still watched and goes when its client does.
void HeadReader::requestIn(qintptr descriptor, Request request)
{
    // Those already waiting go first: a newcomer never takes a place that
    // came free for one of them. (A session served may end at once and have
    // its connection linger here, which may close others for room.)
    if (!m_waiting.empty())
        admitWaiting();
    const auto held = m_connections.find(descriptor);
    if (held == m_connections.end())
        return;
    Connection &connection = held->second;
    const QHostAddress peer = connection.peer;
    request.peerAddress = peer;
    if (!m_waitingPerPeer.contains(peer) && m_hooks.makeRoom(peer) == Admission::Granted) {
        release(descriptor);
        m_hooks.serve(descriptor, request);
        return;
    }
    if (m_waitingPerPeer.value(peer) >= m_limits.maxWaitingPerPeer || int(m_waiting.size()) >= m_limits.maxWaiting) {
        m_hooks.log("no place and too many waiting, request turned away", peer);
        answer(descriptor, 503);
        return;
    }
    leaveLine(connection);
    forgetReceived(connection);
    connection.request = std::make_unique<Request>(std::move(request));
    connection.place = m_waiting.insert(m_waiting.end(), descriptor);
    ++m_waitingPerPeer[peer];
    m_clock.enter(this, descriptor, Stage::Waiting);
}

void HeadReader::admitSoon()
{
    if (m_admitScheduled || m_waiting.empty())
        return;
    m_admitScheduled = true;
    QMetaObject::invokeMethod(this, [this] { admitWaiting(); }, Qt::QueuedConnection);
}

// Oldest first, but one address that has no room does not hold up another
// that has.
void HeadReader::admitWaiting()
{
    m_admitScheduled = false;
    QSet<QHostAddress> full;
    for (auto next = m_waiting.begin(); next != m_waiting.end();) {
        const qintptr descriptor = *next++;
        Connection &connection = m_connections.at(descriptor);
        if (full.contains(connection.peer))
            continue;
        const Admission::Verdict verdict = m_hooks.makeRoom(connection.peer);
        if (verdict == Admission::ServerFull)
            return;
        if (verdict == Admission::PeerFull) {
            full.insert(connection.peer);
            continue;
        }
        const Request request = std::move(*connection.request);
        release(descriptor);
        m_hooks.serve(descriptor, request);
    }
}

// What a client still sends after its request (or its refusal, or its
// reply) is read and dropped until it closes, so that closing does not
// reset the connection under what was sent to it. One that closes while its
// request waits has gone: it leaves the line.
void HeadReader::drain(qintptr descriptor)
{
    char scrap[kReceiveBytes];
    for (int i = 0; i < kReadsPerWake; ++i) {
        const platform::SocketIoResult result = platform::receiveBytes(descriptor, scrap, sizeof scrap);
        if (result.status == platform::SocketIoResult::Done)
            continue;
        if (result.status != platform::SocketIoResult::WouldBlock) {
            const bool waiting = m_connections.at(descriptor).request != nullptr;
            close(descriptor, waiting ? "peer closed while its request waited for a place" : nullptr);
        }
        return;
    }
}

void HeadReader::answer(qintptr descriptor, int status)
{
    Connection &connection = m_connections.at(descriptor);
    forgetReceived(connection);
    if (connection.request) {
        leaveWaiting(connection);
        joinLine(descriptor, connection);
    }
    m_clock.enter(this, descriptor, Stage::Lingering);
    const QByteArray reply = errorReply(status);
    // A reply this short goes into a fresh connection's buffer at once.
    const platform::SocketIoResult sent = platform::sendBytes(descriptor, reply.constData(), reply.size());
    if (sent.status != platform::SocketIoResult::Done || sent.bytes != reply.size()
        || !platform::shutdownSending(descriptor)) {
        close(descriptor, nullptr);
        return;
    }
    drain(descriptor);
}

void HeadReader::stageExpired(qintptr descriptor, Stage stage)
{
    const auto held = m_connections.find(descriptor);
    if (held == m_connections.end())
        return;
    if (stage == Stage::Waiting) {
        m_hooks.log("no place in time, waiting request turned away", held->second.peer);
        answer(descriptor, 503);
    } else if (stage == Stage::ReadingHead) {
        close(descriptor, held->second.received.isEmpty() ? "no request in time" : "request head too slow");
    } else {
        close(descriptor, nullptr);
    }
}

} // namespace LanHttpServer
