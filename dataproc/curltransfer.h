#pragma once

#include "dataproc/replyhead.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace online {

class WebRequest;

// One request as the client's thread (online::CurlDriver) runs it: its easy
// handle, made, used and cleaned up on that thread alone; the hops of its
// redirects, each checked; the bounds on the head and the body, checked as
// the bytes arrive; and its deadline, checked inside libcurl's own loops.
// The window's thread (online::WebRequest) sets it up before it starts,
// may cancel it at any time, and reads its result once it has been told
// that it ended: the report is a queued event, which orders everything
// written here before it.
class CurlTransfer : public std::enable_shared_from_this<CurlTransfer>
{
public:
    using Clock = std::chrono::steady_clock;
    using ProgressReport = std::function<void(const std::shared_ptr<CurlTransfer> &transfer)>;

    static constexpr int kMaxRedirects = 5;
    // The heads of one exchange (interim ones included), all together.
    static constexpr qint64 kMaxHeadBytes = 64 * 1024;
    // A CA bundle is a few hundred KiB; a larger file is no bundle of ours
    // to read.
    static constexpr qint64 kMaxCaFileBytes = 8 * 1024 * 1024;

    struct Setup
    {
        QByteArray method;
        QUrl url;
        QByteArray postBody;
        qint64 cap = 0;
        bool follow = true;
        Sink sink;
        HeadCheck headCheck;
        // From the start, redirects included; 0 for none.
        int timeoutMs = 0;
        // The longest the body may go without a byte, from the start or
        // its last byte; 0 for no limit.
        int stallMs = 0;
        // The environment as it was when the request started.
        QByteArray httpProxy;
        QByteArray httpsProxy;
        QByteArray noProxy;
        QByteArray caFile;
        QByteArray caPath;
    };

    // On the window's thread; the clocks start here.
    explicit CurlTransfer(Setup setup);
    ~CurlTransfer();

    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    // The client's thread. The handle for the current hop, set up afresh;
    // null when the request ends before it (its error then says why).
    CURL *beginHop();
    enum class Next { Ended, AnotherHop };
    // After the hop's handle has left the multi handle: the request ended,
    // or a redirect is to be followed with beginHop().
    Next hopEnded(CURLcode result);
    // Ends it for a reason of the client's own (its deadline passed while
    // libcurl was not running it, or the client stops).
    void endWith(const QString &error);
    // Why it must end now; empty while it may go on.
    QString overdue(Clock::time_point now) const;
    // Called as body bytes arrive, when no report of them is on its way.
    void setProgressReport(ProgressReport report) { m_progressReport = std::move(report); }
    CURL *handle() const { return m_easy; }
    // Cleans the handle up, once it has left the multi handle for good.
    void releaseHandle();

    // Any thread.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    qint64 received() const { return m_receivedNow; }
    qint64 announced() const { return m_announcedNow; }
    // True for the one caller that is to report progress now; the report
    // gives its turn back with progressReported().
    bool claimProgressReport() { return !m_progressQueued.exchange(true); }
    void progressReported() { m_progressQueued = false; }
    // Whether the client stops: every transfer still running gives up.
    static void setClientStopping(bool stopping);

    // The window's thread: the request that hears of it (none once it gave
    // the transfer up).
    WebRequest *owner() const { return m_owner; }
    void setOwner(WebRequest *owner) { m_owner = owner; }

    // The window's thread, once told that it ended.
    int status() const { return m_status; }
    QString error() const { return m_error; }
    QByteArray takeBody() { return std::move(m_body); }
    QUrl finalUrl() const { return m_currentUrl; }
    int redirects() const { return m_redirects; }

private:
    static size_t headerCallback(char *data, size_t size, size_t count, void *self);
    static size_t writeCallback(char *data, size_t size, size_t count, void *self);
    static int progressCallback(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    size_t headerLine(const char *data, size_t size);
    size_t bodyBytes(const char *data, size_t size);
    bool headEnded();
    ReplyHead head() const;
    bool setUpTls(CURL *easy);
    bool followRedirect();
    void setError(const QString &error);

    const Setup m_setup;
    const Clock::time_point m_started;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_progressQueued{false};
    std::atomic<qint64> m_receivedNow{0};
    std::atomic<qint64> m_announcedNow{-1};
    WebRequest *m_owner = nullptr;

    // The client's thread, until the end is reported.
    CURL *m_easy = nullptr;
    char m_curlError[CURL_ERROR_SIZE] = {};
    QByteArray m_method;
    QByteArray m_postBody;
    QUrl m_currentUrl;
    int m_redirects = 0;
    bool m_caRead = false;
    QByteArray m_caBundle;
    QString m_caProblem;
    ProgressReport m_progressReport;
    Clock::time_point m_lastByte;

    // The head being read: its fields that decide how the body is taken.
    QList<QByteArray> m_lengths;
    QByteArray m_transferEncoding;
    QByteArray m_contentEncoding;
    bool m_hasLocation = false;
    bool m_inRedirect = false;
    bool m_headDone = false;

    int m_status = 0;
    qint64 m_headBytes = 0;
    qint64 m_received = 0;
    qint64 m_discarded = 0;
    QByteArray m_body;
    QString m_error;
};

} // namespace online
