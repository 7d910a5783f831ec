#include "servermanager/connectionclock.h"

#include <algorithm>
#include <vector>

namespace LanHttpServer {

namespace {

// How often the connections are looked at, as a part of the shortest limit:
// a connection goes at most that part of its limit late.
constexpr int kSweepsPerLimit = 4;
constexpr int kShortestSweepMs = 10;
constexpr int kLongestSweepMs = 250;

} // namespace

ConnectionClock::ConnectionClock(const ServerLimits &limits, StageCounts *counts)
    : m_limits(limits)
    , m_counts(counts)
{
    m_clock.start();
    const int shortest = std::min({m_limits.idleTimeoutMs, m_limits.headDeadlineMs, m_limits.lingerMs, m_limits.maxWaitMs});
    m_sweep.setInterval(qBound(kShortestSweepMs, shortest / kSweepsPerLimit, kLongestSweepMs));
    connect(&m_sweep, &QTimer::timeout, this, [this] { sweep(); });
}

ConnectionClock::~ConnectionClock()
{
    for (const auto &held : m_entries)
        count(held.second.stage, -1);
}

void ConnectionClock::enter(Owner *owner, qintptr id, Stage stage)
{
    const qint64 now = m_clock.elapsed();
    const auto inserted = m_entries.insert({Key(owner, id), Entry{owner, stage, now, now}});
    if (!inserted.second) {
        count(inserted.first->second.stage, -1);
        inserted.first->second = Entry{owner, stage, now, now};
    }
    count(stage, +1);
    // Left running while the server is busy: it stops only when a pass finds
    // no connection, not each time the last one goes.
    if (!m_sweep.isActive())
        m_sweep.start();
}

void ConnectionClock::progress(const Owner *owner, qintptr id)
{
    const auto held = m_entries.find(Key(owner, id));
    if (held != m_entries.end())
        held->second.lastProgress = m_clock.elapsed();
}

void ConnectionClock::leave(const Owner *owner, qintptr id)
{
    const auto held = m_entries.find(Key(owner, id));
    if (held == m_entries.end())
        return;
    count(held->second.stage, -1);
    m_entries.erase(held);
}

std::optional<Stage> ConnectionClock::stageOf(const Owner *owner, qintptr id) const
{
    const auto held = m_entries.find(Key(owner, id));
    if (held == m_entries.end())
        return std::nullopt;
    return held->second.stage;
}

qint64 ConnectionClock::deadline(const Entry &entry) const
{
    switch (entry.stage) {
    case Stage::ReadingHead:
        return qMin(entry.since + m_limits.headDeadlineMs, entry.lastProgress + m_limits.idleTimeoutMs);
    case Stage::Waiting:
        return entry.since + m_limits.maxWaitMs;
    case Stage::Handled:
        return entry.since + m_limits.idleTimeoutMs;
    case Stage::Sending:
        return entry.lastProgress + m_limits.idleTimeoutMs;
    case Stage::Lingering:
        break;
    }
    return entry.since + m_limits.lingerMs;
}

void ConnectionClock::count(Stage stage, int delta)
{
    if (m_counts)
        (*m_counts)[size_t(stage)] += delta;
}

void ConnectionClock::sweep()
{
    const qint64 now = m_clock.elapsed();
    std::vector<Key> expired;
    for (const auto &held : m_entries) {
        if (deadline(held.second) <= now)
            expired.push_back(held.first);
    }
    for (const Key &key : expired) {
        // An owner told before may have ended this one, or moved it on.
        const auto held = m_entries.find(key);
        if (held == m_entries.end() || deadline(held->second) > now)
            continue;
        const Entry entry = held->second;
        count(entry.stage, -1);
        m_entries.erase(held);
        entry.owner->stageExpired(key.second, entry.stage);
    }
    if (m_entries.empty())
        m_sweep.stop();
}

} // namespace LanHttpServer
