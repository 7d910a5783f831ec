#pragma once

#include "servermanager/serverlimits.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <optional>
#include <unordered_map>
#include <utility>

namespace LanHttpServer {

// The stages of a connection's life, each with its time limit.
enum class Stage {
    ReadingHead, // its head comes in: whole within headDeadlineMs, never idleTimeoutMs silent
    Waiting,     // its request is in, with no place yet: maxWaitMs, then 503
    Handled,     // a handler has its request: idleTimeoutMs, then 503
    Sending,     // its reply goes out: idleTimeoutMs without a byte moving
    Lingering    // its reply is out, and the client may still send: lingerMs
};
using StageCounts = std::array<std::atomic<int>, 5>;

// Each connection's stage and the time it may stay there, for every
// connection of a server, on the server thread: one timer looks at them all
// and tells the owner of one whose time has run out. The limits are the
// server's, read once.
class ConnectionClock : public QObject
{
public:
    class Owner
    {
    public:
        // The connection is out of the clock by the time this is called.
        virtual void stageExpired(qintptr id, Stage stage) = 0;

    protected:
        ~Owner() = default;
    };

    // counts, when given, is kept up to date with how many connections are
    // in each stage, for readers on other threads.
    explicit ConnectionClock(const ServerLimits &limits, StageCounts *counts = nullptr);
    ~ConnectionClock() override;

    // The connection (an owner's, by its id) enters its first or next
    // stage: its time there counts from now.
    void enter(Owner *owner, qintptr id, Stage stage);
    // Bytes moved: a stage limited by silence counts again from now.
    void progress(const Owner *owner, qintptr id);
    void leave(const Owner *owner, qintptr id);
    // Nothing when the clock does not hold the connection.
    std::optional<Stage> stageOf(const Owner *owner, qintptr id) const;

private:
    using Key = std::pair<const Owner *, qintptr>;
    struct KeyHash
    {
        size_t operator()(const Key &key) const { return std::hash<const void *>()(key.first) ^ (size_t(key.second) * 31); }
    };
    struct Entry
    {
        Owner *owner;
        Stage stage;
        qint64 since;
        qint64 lastProgress;
    };

    qint64 deadline(const Entry &entry) const;
    void count(Stage stage, int delta);
    void sweep();

    ServerLimits m_limits;
    StageCounts *m_counts;
    QElapsedTimer m_clock;
    QTimer m_sweep;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
};

} // namespace LanHttpServer
