#include "dataproc/curltransfer.h"

#include "dataproc/onlinerequest.h"
#include "helper/weblinks.h"
#include "platform/regularfile.h"

namespace online {

namespace {

// libcurl reads up to 100 buffers of a socket in one call before its thread
// gets its turn again: 8 KiB each keeps that to about 800 KB, so that a
// cancel or a deadline never waits long for the loop.
const long kBufferBytes = 8 * 1024;

std::atomic<bool> g_clientStopping{false};

bool isHttps(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// "Name: value" of a head line; false for a line of another name.
bool fieldValue(const QByteArray &line, const char *name, QByteArray *value)
{
    const int colon = line.indexOf(':');
    if (colon <= 0 || line.left(colon).trimmed().toLower() != name)
        return false;
    *value = line.mid(colon + 1).trimmed();
    return true;
}

QByteArray joined(const QByteArray &list, const QByteArray &value)
{
    return list.isEmpty() ? value : list + ", " + value;
}

} // namespace

CurlTransfer::CurlTransfer(Setup setup)
    : m_setup(std::move(setup))
    , m_started(Clock::now())
    , m_method(m_setup.method)
    , m_postBody(m_setup.postBody)
    , m_currentUrl(m_setup.url)
    , m_lastByte(m_started)
{
}

CurlTransfer::~CurlTransfer()
{
    releaseHandle();
}

void CurlTransfer::setClientStopping(bool stopping)
{
    g_clientStopping = stopping;
}

void CurlTransfer::releaseHandle()
{
    if (m_easy)
        curl_easy_cleanup(m_easy);
    m_easy = nullptr;
}

void CurlTransfer::setError(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
}

void CurlTransfer::endWith(const QString &error)
{
    setError(error);
}

QString CurlTransfer::overdue(Clock::time_point now) const
{
    using std::chrono::milliseconds;
    if (m_cancelled || g_clientStopping)
        return QStringLiteral("request aborted");
    if (m_setup.timeoutMs > 0 && now - m_started >= milliseconds(m_setup.timeoutMs))
        return QStringLiteral("no answer within %1 ms").arg(m_setup.timeoutMs);
    if (m_setup.stallMs > 0 && now - m_lastByte >= milliseconds(m_setup.stallMs))
        return QStringLiteral("no byte in %1 s").arg(m_setup.stallMs / 1000.0);
    return QString();
}

CURL *CurlTransfer::beginHop()
{
    m_lengths.clear();
    m_transferEncoding.clear();
    m_contentEncoding.clear();
    m_hasLocation = m_inRedirect = m_headDone = false;
    m_status = 0;
    m_headBytes = 0;
    m_received = m_discarded = 0;
    m_receivedNow = 0;
    m_announcedNow = -1;
    m_body.clear();
    m_curlError[0] = '\0';

    if (!m_easy)
        m_easy = curl_easy_init();
    if (!m_easy) {
        setError(QStringLiteral("libcurl is not available"));
        return nullptr;
    }
    const QString late = overdue(Clock::now());
    if (!late.isEmpty()) {
        setError(late);
        return nullptr;
    }
    CURL *easy = m_easy;
    curl_easy_reset(easy);
    const QByteArray url = m_currentUrl.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The service and its pictures gain nothing from HTTP/2, and its
    // frames that carry nothing would be read to no end.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Each redirect is looked at here before it is followed.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A request given up while its host name is still being looked up
    // must not make the client wait for the look-up: its thread is left to
    // end by itself.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // The service has always seen this user agent; some front ends turn
    // away a request without one.
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_curlError);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferBytes);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::headerCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::writeCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // libcurl calls this from inside its loops too (reading a proxy's reply
    // to CONNECT byte by byte, among others): the deadline holds there.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::progressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    if (m_setup.timeoutMs > 0) {
        // libcurl's own clock wakes the transfer at the deadline, however
        // silent the peer.
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(qMax<qint64>(1, m_setup.timeoutMs - spent.count())));
    }
    // An empty proxy is none: the environment was read when the request
    // started.
    const QByteArray proxy = isHttps(m_currentUrl) ? m_setup.httpsProxy : m_setup.httpProxy;
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.constData());
    if (!m_setup.noProxy.isEmpty())
        curl_easy_setopt(easy, CURLOPT_NOPROXY, m_setup.noProxy.constData());
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (!setUpTls(easy))
        return nullptr;
    if (m_method == "POST") {
        // Copied: the body may be sent again on a fresh connection.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_postBody.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, m_postBody.constData());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    return easy;
}

bool CurlTransfer::setUpTls(CURL *easy)
{
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_setup.caPath.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAPATH, m_setup.caPath.constData());
    if (m_setup.caFile.isEmpty())
        return true;
    // The bundle a user names for OpenSSL's programs counts here too. It is
    // read here, once, and only when it is a regular file of a bundle's
    // size: OpenSSL would open a named pipe and wait for a writer for good,
    // and read a device without end.
    if (!m_caRead) {
        m_caRead = true;
        QString why;
        const platform::FileRead read = platform::readRegularFile(QString::fromLocal8Bit(m_setup.caFile),
                                                                  kMaxCaFileBytes, &m_caBundle, &why);
        if (read == platform::FileRead::TooLarge)
            why = QStringLiteral("larger than %1 bytes").arg(kMaxCaFileBytes);
        if (read != platform::FileRead::Read) {
            m_caBundle.clear();
            m_caProblem = QStringLiteral("the CA bundle SSL_CERT_FILE names (%1) is not read: %2")
                              .arg(QString::fromLocal8Bit(m_setup.caFile), why);
        }
    }
    if (!m_caProblem.isEmpty()) {
        // Nothing could be verified as the user asked: no https request
        // goes out, and plain http needs no bundle.
        if (!isHttps(m_currentUrl))
            return true;
        setError(m_caProblem);
        return false;
    }
    curl_blob blob{m_caBundle.data(), size_t(m_caBundle.size()), CURL_BLOB_NOCOPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    // In place of the system's bundle, as SSL_CERT_FILE is for OpenSSL.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    return true;
}

CurlTransfer::Next CurlTransfer::hopEnded(CURLcode result)
{
    if (!m_error.isEmpty())
        return Next::Ended;
    if (result != CURLE_OK) {
        QString error = QString::fromUtf8(curl_easy_strerror(result));
        if (m_curlError[0])
            error += QStringLiteral(": ") + QString::fromUtf8(m_curlError);
        setError(error);
        return Next::Ended;
    }
    if (m_inRedirect)
        return followRedirect() ? Next::AnotherHop : Next::Ended;
    return Next::Ended;
}

bool CurlTransfer::followRedirect()
{
    char *location = nullptr;
    curl_easy_getinfo(m_easy, CURLINFO_REDIRECT_URL, &location);
    const QUrl next = location ? QUrl(QString::fromUtf8(location), QUrl::StrictMode) : QUrl();
    if (m_redirects >= kMaxRedirects)
        setError(QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
    else if (!next.isValid() || !isWebUrl(next))
        setError(QStringLiteral("redirect to %1 refused").arg(next.toString()));
    else if (isHttps(m_currentUrl) && !isHttps(next))
        setError(QStringLiteral("redirect from https down to %1 refused").arg(next.toString()));
    if (!m_error.isEmpty())
        return false;
    ++m_redirects;
    // 307 and 308 repeat the request as it was; the others ask for a GET.
    if (m_method == "POST" && m_status != 307 && m_status != 308) {
        m_method = "GET";
        m_postBody.clear();
    }
    m_currentUrl = next;
    return true;
}

size_t CurlTransfer::headerCallback(char *data, size_t size, size_t count, void *self)
{
    return static_cast<CurlTransfer *>(self)->headerLine(data, size * count);
}

size_t CurlTransfer::writeCallback(char *data, size_t size, size_t count, void *self)
{
    return static_cast<CurlTransfer *>(self)->bodyBytes(data, size * count);
}

int CurlTransfer::progressCallback(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *transfer = static_cast<CurlTransfer *>(self);
    const QString why = transfer->overdue(Clock::now());
    if (why.isEmpty())
        return 0;
    transfer->setError(why);
    return 1;
}

ReplyHead CurlTransfer::head() const
{
    ReplyHead head;
    head.status = m_status;
    head.contentLength = m_lengths.join(", ");
    head.announcedLength = m_lengths.isEmpty() ? -1 : announcedLength(m_lengths.join(','));
    head.transferEncoding = m_transferEncoding;
    head.contentEncoding = m_contentEncoding;
    return head;
}

size_t CurlTransfer::headerLine(const char *data, size_t size)
{
    if (m_cancelled)
        return 0;
    // A head is bounded here, not by libcurl's own limit (which older
    // builds lack): what its fields make the request hold stays small.
    m_headBytes += qint64(size);
    if (m_headBytes > kMaxHeadBytes) {
        setError(QStringLiteral("reply head larger than %1 bytes").arg(kMaxHeadBytes));
        return 0;
    }
    const QByteArray line = QByteArray::fromRawData(data, int(size));
    if (line.startsWith("HTTP/")) {
        // A new head: an interim one, a redirect's, or the reply's own.
        m_lengths.clear();
        m_transferEncoding.clear();
        m_contentEncoding.clear();
        m_hasLocation = m_inRedirect = m_headDone = false;
        return size;
    }
    // Trailers after a chunked body change nothing.
    if (m_headDone)
        return size;
    if (line == "\r\n" || line == "\n")
        return headEnded() ? size : 0;
    QByteArray value;
    if (fieldValue(line, "content-length", &value))
        m_lengths << value;
    else if (fieldValue(line, "transfer-encoding", &value))
        m_transferEncoding = joined(m_transferEncoding, value);
    else if (fieldValue(line, "content-encoding", &value))
        m_contentEncoding = joined(m_contentEncoding, value);
    else if (fieldValue(line, "location", &value))
        m_hasLocation = true;
    return size;
}

bool CurlTransfer::headEnded()
{
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    // "100 Continue" and the like: the reply's own head follows.
    if (status >= 100 && status < 200)
        return true;
    m_status = int(status);
    m_headDone = true;
    if (m_setup.follow && isRedirect(m_status) && m_hasLocation) {
        m_inRedirect = true;
        return true;
    }
    const ReplyHead reply = head();
    // The caller's own rules first: they may be stricter than these.
    if (m_setup.headCheck) {
        const QString refused = m_setup.headCheck(reply);
        if (!refused.isEmpty()) {
            setError(refused);
            return false;
        }
    }
    // libcurl decodes chunked itself; any other coding would hand us bytes
    // that are not the body, or a body that unfolds past the cap.
    if (!m_transferEncoding.isEmpty() && m_transferEncoding.toLower() != "chunked") {
        setError(QStringLiteral("reply in a transfer coding the program does not take: %1")
                     .arg(QString::fromLatin1(m_transferEncoding)));
        return false;
    }
    if (!m_contentEncoding.isEmpty() && m_contentEncoding.toLower() != "identity") {
        setError(QStringLiteral("reply in a content coding the program does not take: %1")
                     .arg(QString::fromLatin1(m_contentEncoding)));
        return false;
    }
    // Two lengths that differ, or a length beside chunked framing, leave
    // the end of the body in doubt.
    if (!m_lengths.isEmpty() && (reply.announcedLength < 0 || !m_transferEncoding.isEmpty())) {
        setError(QStringLiteral("reply with a length that cannot be trusted: %1")
                     .arg(QString::fromLatin1(reply.contentLength)));
        return false;
    }
    // Checked here rather than by libcurl's own size limit, so that the
    // caller's check above has its say (and its log line) first.
    if (reply.announcedLength > m_setup.cap) {
        setError(QStringLiteral("reply larger than %1 bytes").arg(m_setup.cap));
        return false;
    }
    m_announcedNow = reply.announcedLength;
    // Room for the announced body at once, not grown (and copied) piece by
    // piece; the cap bounds it.
    if (!m_setup.sink && reply.announcedLength > 0)
        m_body.reserve(int(reply.announcedLength));
    return true;
}

size_t CurlTransfer::bodyBytes(const char *data, size_t size)
{
    if (m_cancelled || !m_error.isEmpty())
        return 0;
    if (m_inRedirect) {
        // A redirect's page is read to keep the connection, never kept.
        m_discarded += qint64(size);
        if (m_discarded > m_setup.cap) {
            setError(QStringLiteral("reply larger than %1 bytes").arg(m_setup.cap));
            return 0;
        }
        return size;
    }
    if (m_received + qint64(size) > m_setup.cap) {
        setError(QStringLiteral("reply larger than %1 bytes").arg(m_setup.cap));
        return 0;
    }
    if (m_setup.sink) {
        if (!m_setup.sink(data, qint64(size))) {
            setError(QStringLiteral("reply refused by its reader"));
            return 0;
        }
    } else {
        m_body.append(data, int(size));
    }
    m_received += qint64(size);
    m_receivedNow = m_received;
    m_lastByte = Clock::now();
    if (m_progressReport && claimProgressReport())
        m_progressReport(shared_from_this());
    return size;
}

} // namespace online
