#pragma once

#include <QHash>
#include <QObject>

#include <curl/curl.h>

#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace online {

class CurlTransfer;

// libcurl's multi interface, run by the event loop of the client's own
// thread (online::CurlMulti makes it there): the sockets libcurl asks to
// watch become QSocketNotifiers and its one time-out a QTimer, all of that
// thread. All transfers share one connection cache, so requests to one host
// reuse its connections (keep-alive) instead of opening one each. Nothing
// here is ever touched from another thread: the window's thread reaches it
// only by queued calls.
class CurlDriver : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const std::shared_ptr<CurlTransfer> &transfer)>;

    // Connections to one host at once (the guide's pictures take up to four,
    // the service's JSON requests the rest), in all, and kept open for reuse
    // once idle.
    static constexpr long kMaxHostConnections = 6;
    static constexpr long kMaxTotalConnections = 12;
    static constexpr long kMaxIdleConnections = 8;
    // Idle connections are closed once no transfer has run for this long:
    // long enough for a burst (the guide's pictures) to share them, short
    // enough that the program holds nothing open on a server for nothing.
    static constexpr int kIdleCloseMs = 5000;
    // How often the running transfers' deadlines are looked at while libcurl
    // has nothing to do (a silent peer): well within the second a request
    // may run past its deadline.
    static constexpr int kDeadlineCheckMs = 200;

    // ended: a transfer has ended, its handle released (not for one
    // cancelled). progressed: body bytes arrived.
    CurlDriver(Report ended, Report progressed);
    ~CurlDriver() override;

    // Starts the transfer, unless it was cancelled meanwhile.
    void add(const std::shared_ptr<CurlTransfer> &transfer);
    // Takes it out unheard, when it still runs.
    void cancel(const std::shared_ptr<CurlTransfer> &transfer);

private:
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    static int socketCallback(CURL *easy, curl_socket_t socket, int what, void *self, void *socketData);
    static int timerCallback(CURLM *multi, long timeoutMs, void *self);
    void watch(curl_socket_t socket, int what);
    void forget(curl_socket_t socket);
    void act(curl_socket_t socket, int events);
    void collectDone();
    void checkDeadlines();
    void end(const std::shared_ptr<CurlTransfer> &transfer);
    void startHop(const std::shared_ptr<CurlTransfer> &transfer);
    void takeOut(CURL *easy);
    void setUp();
    void closeIdleConnections();

    Report m_ended;
    Report m_progressed;
    CURLM *m_multi = nullptr;
    QTimer *m_timer;
    QTimer *m_idleTimer;
    QTimer *m_deadlineTimer;
    QHash<curl_socket_t, Watch> m_watches;
    QHash<CURL *, std::shared_ptr<CurlTransfer>> m_running;
};

} // namespace online
