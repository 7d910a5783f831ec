/*
 * Runs libcurl's multi interface from a Qt event loop: the socket callback turns each socket
 * libcurl wants watched into read or write QSocketNotifiers, the timer callback arms one
 * single-shot QTimer, and both kinds of event end in act(), which passes the event to
 * curl_multi_socket_action and then collects finished transfers. Running transfers are held in
 * m_running by their easy handle. A finished hop either starts the transfer's next hop or is
 * reported through the ended callback. A deadline timer runs while anything runs, and once nothing
 * does, an idle timer replaces the multi handle to close cached connections.
 */
#include "dataproc/curldriver.h"

#include "dataproc/curltransfer.h"

#include <QSocketNotifier>
#include <QTimer>

namespace online {

CurlDriver::CurlDriver(Report ended, Report progressed)
    : m_ended(std::move(ended))
    , m_progressed(std::move(progressed))
    , m_timer(new QTimer(this))
    , m_idleTimer(new QTimer(this))
    , m_deadlineTimer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    // A time-out is handed to libcurl as CURL_SOCKET_TIMEOUT with no events, which lets it run its
    // own timers.
    connect(m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &CurlDriver::closeIdleConnections);
    m_deadlineTimer->setInterval(kDeadlineCheckMs);
    connect(m_deadlineTimer, &QTimer::timeout, this, &CurlDriver::checkDeadlines);
    // Creates the multi handle; closeIdleConnections calls it again to make a fresh one.
    setUp();
}

CurlDriver::~CurlDriver()
{
    // Their owners hear nothing more: the application is going.
    for (auto it = m_running.cbegin(); it != m_running.cend(); ++it) {
        // Each handle leaves the multi handle before cleanup; the ended callback is not called, so
        // owners hear nothing.
        curl_multi_remove_handle(m_multi, it.key());
        it.value()->releaseHandle();
    }
    m_running.clear();
    curl_multi_cleanup(m_multi);
}

void CurlDriver::setUp()
{
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlDriver::socketCallback);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlDriver::timerCallback);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
    curl_multi_setopt(m_multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxTotalConnections);
    curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
}

void CurlDriver::closeIdleConnections()
{
    // Cleaning up with transfers still inside would drop them, so the close waits until none run.
    if (!m_running.isEmpty())
        return;
    // libcurl has no call that empties its connection cache: a new multi
    // handle takes the place of the old one, which closes them all.
    curl_multi_cleanup(m_multi);
    // The old handle's sockets go with it, so their notifiers are dropped here rather than left
    // watching.
    const QList<curl_socket_t> sockets = m_watches.keys();
    for (const curl_socket_t socket : sockets)
        forget(socket);
    // A pending time-out belonged to the old handle.
    m_timer->stop();
    setUp();
}

void CurlDriver::add(const std::shared_ptr<CurlTransfer> &transfer)
{
    // Given up before it began.
    if (transfer->isCancelled())
        return;
    transfer->setProgressReport(m_progressed);
    startHop(transfer);
}

void CurlDriver::startHop(const std::shared_ptr<CurlTransfer> &transfer)
{
    CURL *easy = transfer->beginHop();
    // With no handle to run, the transfer is reported ended at once.
    if (!easy) {
        end(transfer);
        return;
    }
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        transfer->endWith(QStringLiteral("libcurl refused the request"));
        end(transfer);
        return;
    }
    // A new transfer keeps the idle connections open for reuse.
    m_idleTimer->stop();
    m_running.insert(easy, transfer);
    if (!m_deadlineTimer->isActive())
        m_deadlineTimer->start();
}

void CurlDriver::cancel(const std::shared_ptr<CurlTransfer> &transfer)
{
    CURL *easy = transfer->handle();
    // A transfer not running here under this handle is left alone, so cancelling after it ended
    // does nothing.
    if (!easy || m_running.value(easy) != transfer)
        return;
    takeOut(easy);
    transfer->releaseHandle();
}

void CurlDriver::takeOut(CURL *easy)
{
    curl_multi_remove_handle(m_multi, easy);
    m_running.remove(easy);
    // When the last transfer leaves, deadline checks stop and the idle close is armed for
    // kIdleCloseMs.
    if (m_running.isEmpty()) {
        m_deadlineTimer->stop();
        m_idleTimer->start(kIdleCloseMs);
    }
}

void CurlDriver::end(const std::shared_ptr<CurlTransfer> &transfer)
{
    transfer->releaseHandle();
    m_ended(transfer);
}

void CurlDriver::checkDeadlines()
{
    const auto now = CurlTransfer::Clock::now();
    // A copy, since takeOut removes entries from m_running during the loop.
    const QList<std::shared_ptr<CurlTransfer>> running = m_running.values();
    for (const std::shared_ptr<CurlTransfer> &transfer : running) {
        const QString why = transfer->overdue(now);
        if (why.isEmpty())
            continue;
        // Taken out of the multi handle before the reason is set and the end reported.
        takeOut(transfer->handle());
        transfer->endWith(why);
        end(transfer);
    }
}

int CurlDriver::socketCallback(CURL *, curl_socket_t socket, int what, void *self, void *)
{
    auto *driver = static_cast<CurlDriver *>(self);
    if (what == CURL_POLL_REMOVE)
        driver->forget(socket);
    else
        driver->watch(socket, what);
    return 0;
}

int CurlDriver::timerCallback(CURLM *, long timeoutMs, void *self)
{
    auto *driver = static_cast<CurlDriver *>(self);
    // Never acted on from inside libcurl: the timer fires from the loop.
    if (timeoutMs < 0)
        driver->m_timer->stop();
    else
        driver->m_timer->start(int(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
    return 0;
}

void CurlDriver::watch(curl_socket_t socket, int what)
{
    Watch &watch = m_watches[socket];
    // CURL_POLL_INOUT wants both directions; a notifier is made once per direction and afterwards
    // only enabled or disabled.
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    const auto make = [this, socket](QSocketNotifier::Type type, int event) {
        auto *notifier = new QSocketNotifier(qintptr(socket), type, this);
        connect(notifier, &QSocketNotifier::activated, this,
                [this, socket, event](QSocketDescriptor, QSocketNotifier::Type) { act(socket, event); });
        return notifier;
    };
    if (wantRead && !watch.read)
        watch.read = make(QSocketNotifier::Read, CURL_CSELECT_IN);
    if (wantWrite && !watch.write)
        watch.write = make(QSocketNotifier::Write, CURL_CSELECT_OUT);
    if (watch.read)
        watch.read->setEnabled(wantRead);
    if (watch.write)
        watch.write->setEnabled(wantWrite);
}

void CurlDriver::forget(curl_socket_t socket)
{
    const Watch watch = m_watches.take(socket);
    // libcurl closes the socket right after this: the loop must not watch
    // it a moment longer, and a notifier may be the one whose signal runs.
    for (QSocketNotifier *notifier : {watch.read, watch.write}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->disconnect(this);
            notifier->deleteLater();
        }
    }
}

void CurlDriver::act(curl_socket_t socket, int events)
{
    int running = 0;
    // The running count goes unused; finished transfers are read from libcurl's message queue
    // instead.
    curl_multi_socket_action(m_multi, socket, events, &running);
    collectDone();
}

void CurlDriver::collectDone()
{
    int queued = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL *easy = message->easy_handle;
        const CURLcode result = message->data.result;
        // Looked up before takeOut removes it; a handle no longer in m_running gives null and is
        // only taken out.
        const std::shared_ptr<CurlTransfer> transfer = m_running.value(easy);
        takeOut(easy);
        if (!transfer)
            continue;
        // Another hop goes back through startHop, which adds the transfer's handle to the multi
        // handle again.
        if (transfer->hopEnded(result) == CurlTransfer::Next::AnotherHop)
            startHop(transfer);
        else
            end(transfer);
    }
}

} // namespace online
