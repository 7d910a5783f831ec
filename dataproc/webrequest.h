#pragma once

#include "dataproc/replyhead.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

namespace online {

class CurlMulti;
class CurlTransfer;

// One request of the program to a web server (a form-encoded POST to the
// maker's service, or a GET of a picture or of the installer). It is made,
// started and answered on the window's thread; libcurl moves it on the
// client's own thread (online::CurlMulti, online::CurlTransfer), and its
// end and progress come back here as queued signals, so that nothing the
// peer sends, however fast or however slowly, holds the window.
//
// What it holds is bounded as the bytes arrive, not after the fact: the
// body's cap is checked in the write callback, and a reply announced or
// growing past it is given up there. No Accept-Encoding is sent, and a
// reply in a coding (other than chunked) is refused, so no body unfolds
// past the cap. Only http and https, over HTTP/1.1; https verified against
// the system's CA store (or the bundle SSL_CERT_FILE names) for the URL's
// host.
//
// Each request carries its own deadline: a time-out from its start, or a
// stall limit (no byte of the body for so long). The client's thread ends
// it there, within libcurl's loops too, so it ends within a second of its
// deadline whatever the peer does.
//
// Proxies come from the environment as Linux programs take them (see
// proxyFor()); plain http goes to the proxy in absolute form, https through
// a CONNECT tunnel.
//
// Unless told not to, it follows up to five redirects (301, 302,
// 303, 307, 308), each checked: only to http or https, never from https
// down to http; a POST stays a POST with its body after 307 and 308 and
// becomes a GET after the others, as browsers do. The time-out covers the
// request with all its redirects.
class WebRequest : public QObject
{
    Q_OBJECT

public:
    // A request's end comes from the client's thread: a wait for it allows
    // its report this long past the deadline before it gives up.
    static constexpr int kReportGraceMs = 1000;

    explicit WebRequest(qint64 maxBodyBytes, QObject *parent = nullptr);
    ~WebRequest() override;

    // Before post() or get().
    void setFollowRedirects(bool follow) { m_follow = follow; }
    // The sink and the head check run on the client's thread (see
    // online::Sink).
    void setBodySink(Sink sink) { m_sink = std::move(sink); }
    void setHeadCheck(HeadCheck check) { m_headCheck = std::move(check); }
    // The most the request may take from post() or get(); 0 for no limit.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The longest the body may go without a byte, from the start or its
    // last byte; 0 for no limit.
    void setStallLimit(int milliseconds) { m_stallMs = milliseconds; }

    // Sends the request, once per object. False, without a name look-up
    // and without finished(), for an address the program does not fetch
    // from (online::isWebUrl).
    bool post(const QString &url, const QByteArray &body);
    bool get(const QString &url);
    // Gives the request up and closes its connection; finished() does not
    // come (any more).
    void abort();
    // Runs the event loop until the request has ended, at most until its
    // time-out (and the grace for its report); a request still running then
    // is given up. For the start-up's one wait, before the window exists:
    // nowhere else does the program wait for the network. False when it
    // did not end (or has no time-out to wait for).
    bool waitForFinished();

    // Finished, or aborted.
    bool isFinished() const { return m_finished; }
    // Status 200 and the whole body.
    bool succeeded() const;
    int status() const { return m_status; }
    // The body, when it succeeded and no sink took it.
    QByteArray body() const;
    // Why it did not succeed; empty when it did.
    QString errorString() const;
    QString url() const { return m_url.toString(); }
    // Where the last reply came from, after any redirects.
    QUrl finalUrl() const { return m_finalUrl; }
    int redirects() const { return m_redirects; }
    // Body bytes of the final reply taken so far.
    qint64 bytesReceived() const;

    // The proxy libcurl is to use for the URL, from the environment: the
    // lower-case http_proxy / https_proxy first, then the upper-case forms
    // (a desktop program is no CGI script, whose HTTP_PROXY a client could
    // set), then all_proxy; empty for none. The hosts that go direct are
    // noProxy().
    static QByteArray proxyFor(const QUrl &url);
    static QByteArray noProxy();

signals:
    // Body bytes so far and the announced length (-1 when none); at most
    // one report on its way at a time.
    void progress(qint64 received, qint64 announced);
    // Once per request, unless aborted; never from inside post() or get().
    // Delete the request later (deleteLater), not from a slot of this signal.
    void finished();

private:
    friend class CurlMulti;

    bool start(const QByteArray &method, const QUrl &url, const QByteArray &body);
    // From online::CurlMulti, on the window's thread.
    void transferEnded();
    void transferProgressed();
    void finish(const QString &error);

    qint64 m_cap;
    bool m_follow = true;
    Sink m_sink;
    HeadCheck m_headCheck;
    int m_timeoutMs = 0;
    int m_stallMs = 0;

    std::shared_ptr<CurlTransfer> m_transfer;
    QPointer<CurlMulti> m_multi;
    QUrl m_url;
    QUrl m_finalUrl;
    bool m_started = false;
    bool m_finished = false;
    bool m_aborted = false;
    int m_status = 0;
    int m_redirects = 0;
    qint64 m_received = 0;
    QByteArray m_body;
    QString m_error;
};

} // namespace online
