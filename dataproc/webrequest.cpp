/*
 * Qt-side handle for one HTTP transfer, run as a CurlTransfer under CurlMulti. The cap, redirects,
 * sink, head check, timeout and stall limit must be set before post() or get(), because start()
 * copies them into the transfer's Setup. transferEnded() and transferProgressed() take the
 * transfer's reports and copy its results into members. finish() then releases the transfer and
 * emits finished() at most once, and never after abort(). waitForFinished() blocks in a local
 * loop, bounded by the timeout plus a grace.
 */
#include "dataproc/webrequest.h"

#include "dataproc/curlmulti.h"
#include "dataproc/curltransfer.h"
#include "helper/weblinks.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace online {

namespace {

bool isHttps(const QUrl &url)
{
    // Case-insensitive, so "HTTPS" counts.
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QByteArray environment(const char *lower, const char *upper)
{
    const QByteArray value = qgetenv(lower).trimmed();
    // The lowercase name wins; a value of only whitespace counts as unset.
    return value.isEmpty() ? qgetenv(upper).trimmed() : value;
}

} // namespace

WebRequest::WebRequest(qint64 maxBodyBytes, QObject *parent)
    : QObject(parent)
    , m_cap(maxBodyBytes)
{
}

WebRequest::~WebRequest()
{
    abort();
}

QByteArray WebRequest::proxyFor(const QUrl &url)
{
    QByteArray proxy = isHttps(url) ? environment("https_proxy", "HTTPS_PROXY") : environment("http_proxy", "HTTP_PROXY");
    // A scheme-specific proxy is preferred; all_proxy is the fallback.
    if (proxy.isEmpty())
        proxy = environment("all_proxy", "ALL_PROXY");
    return proxy;
}

QByteArray WebRequest::noProxy()
{
    return environment("no_proxy", "NO_PROXY");
}

bool WebRequest::post(const QString &url, const QByteArray &body)
{
    return start("POST", QUrl(url, QUrl::TolerantMode), body);
}

bool WebRequest::get(const QString &url)
{
    return start("GET", QUrl(url, QUrl::TolerantMode), QByteArray());
}

bool WebRequest::start(const QByteArray &method, const QUrl &url, const QByteArray &body)
{
    // One request per object; a second start() returns false.
    if (m_started)
        return false;
    // A refused URL leaves m_started false, so abort() and waitForFinished() treat the request as
    // never started.
    if (!isWebUrl(url)) {
        qDebug() << "error: " << "no service at" << url.toString();
        return false;
    }
    m_started = true;
    m_url = url;
    m_finalUrl = url;

    CurlTransfer::Setup setup;
    setup.method = method;
    setup.url = url;
    setup.postBody = body;
    setup.cap = m_cap;
    setup.follow = m_follow;
    setup.sink = m_sink;
    setup.headCheck = m_headCheck;
    setup.timeoutMs = m_timeoutMs;
    setup.stallMs = m_stallMs;
    // Both schemes are resolved here, since proxyFor looks only at the scheme; the host name plays
    // no part.
    setup.httpProxy = proxyFor(QUrl(QStringLiteral("http://host")));
    setup.httpsProxy = proxyFor(QUrl(QStringLiteral("https://host")));
    setup.noProxy = noProxy();
    setup.caFile = qgetenv("SSL_CERT_FILE");
    setup.caPath = qgetenv("SSL_CERT_DIR");
    m_transfer = std::make_shared<CurlTransfer>(std::move(setup));
    m_transfer->setOwner(this);
    m_multi = CurlMulti::instance();
    // With no multi, the failure is still reported through finished(), on a zero timer, so a
    // caller that connects after post() returns hears it.
    if (!m_multi) {
        // Reported as any failure is, once the caller has heard post() return.
        QTimer::singleShot(0, this, [this] { finish(QStringLiteral("the online client has ended")); });
        return true;
    }
    m_multi->start(m_transfer);
    return true;
}

void WebRequest::abort()
{
    // Set even after the request has finished, so succeeded() becomes false and body() empty from
    // then on.
    if (m_started)
        m_aborted = true;
    if (m_finished || !m_transfer)
        return;
    // Marked finished without emitting finished().
    m_finished = true;
    m_error = QStringLiteral("request aborted");
    // Kept so bytesReceived() still answers once the transfer is released.
    m_received = m_transfer->received();
    if (m_multi)
        m_multi->cancel(m_transfer);
    else
        m_transfer->setOwner(nullptr);
    m_transfer.reset();
}

bool WebRequest::waitForFinished()
{
    if (m_finished)
        return !m_aborted;
    // Without a timeout there is no bound, so it returns false rather than wait without end.
    if (!m_started || m_timeoutMs <= 0)
        return false;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    connect(this, &WebRequest::finished, &loop, &QEventLoop::quit);
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The grace lets the transfer's own timeout report normally arrive before this bound.
    bound.start(m_timeoutMs + kReportGraceMs);
    // The program's end, asked for meanwhile, ends this loop too; the
    // receiver of finished() may let this request go within it.
    const QPointer<WebRequest> self = this;
    loop.exec();
    // Deleted inside the loop by a receiver of finished(), so the request did finish.
    if (!self)
        return true;
    // The bound expired with no report: the request is aborted, returns false, and finished()
    // never comes.
    if (!m_finished) {
        qDebug() << "error: " << "no report of the request in" << clock.elapsed() << "ms:" << m_url.toString();
        abort();
        return false;
    }
    return !m_aborted;
}

void WebRequest::transferEnded()
{
    // A report after abort() or finish() is ignored.
    if (m_finished || !m_transfer)
        return;
    m_status = m_transfer->status();
    m_redirects = m_transfer->redirects();
    m_finalUrl = m_transfer->finalUrl();
    m_received = m_transfer->received();
    m_body = m_transfer->takeBody();
    // An empty error means the transfer itself succeeded; the status is judged in succeeded().
    finish(m_transfer->error());
}

void WebRequest::transferProgressed()
{
    if (!m_finished && m_transfer)
        emit progress(m_transfer->received(), m_transfer->announced());
}

void WebRequest::finish(const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    m_error = error;
    if (m_transfer) {
        // Released before the signal, so a receiver that deletes this request leaves no transfer
        // owned by it.
        m_transfer->setOwner(nullptr);
        m_transfer.reset();
    }
    emit finished();
}

bool WebRequest::succeeded() const
{
    // A 404 with no transfer error is still false; errorString() then gives "status 404".
    return m_finished && !m_aborted && m_error.isEmpty() && m_status == 200;
}

QByteArray WebRequest::body() const
{
    // A partial body from a failed request is never handed out.
    return succeeded() ? m_body : QByteArray();
}

QString WebRequest::errorString() const
{
    if (!m_error.isEmpty())
        return m_error;
    if (!m_finished)
        return QStringLiteral("request not finished");
    return succeeded() ? QString() : QStringLiteral("status %1").arg(m_status);
}

qint64 WebRequest::bytesReceived() const
{
    // The live count from the transfer while it runs, the kept count afterwards.
    return m_transfer ? m_transfer->received() : m_received;
}

} // namespace online
