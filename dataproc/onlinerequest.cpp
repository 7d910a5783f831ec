/*
 * Builds the service's endpoint URLs and form bodies, checks version texts and Content-Length
 * values, and sizes the room an installer may take. It also carries the JSON POST path. postJson
 * starts a WebRequest capped at kMaxJsonBytes, and jsonOfReply parses its body once finished, away
 * from the window when the body is large.
 */
#include "dataproc/onlinerequest.h"

#include "dataproc/webrequest.h"
#include "helper/parallel.h"

#include <QDebug>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QUrl>

namespace online {

namespace {
// A service's usual answer is a few KiB, read at once; one of this size or
// more is read away from the window.
const int kReadAwayBytes = 64 * 1024;
} // namespace

QString pcCheckUpdateUrl(const QString &baseUrl)
{
    return QStringLiteral("%1/vantrel/checkupdate").arg(baseUrl);
}

QString hmdCheckUpdateUrl(const QString &baseUrl)
{
    return QStringLiteral("%1/checkupdate").arg(baseUrl);
}

QString guideUrl(const QString &baseUrl)
{
    return QStringLiteral("%1/vantrel/noviceGuide").arg(baseUrl);
}

QByteArray pcCheckUpdateBody(const QString &localVersion, const QString &platform)
{
    return (QStringLiteral("&version=") + localVersion + QStringLiteral("&platform=") + platform).toUtf8();
}

QByteArray hmdCheckUpdateBody(const QString &language, const QString &version, const QString &serial)
{
    // The apikey stays empty and the version is lowercased: ("en", "V1.2", "X") gives
    // "apikey=&lang=en&version=v1.2&sn=X&platform=hmd".
    return (QStringLiteral("apikey=&lang=") + language + QStringLiteral("&version=") + version.toLower()
            + QStringLiteral("&sn=") + serial + QStringLiteral("&platform=hmd")).toUtf8();
}

QByteArray guideBody(const QString &language)
{
    return (QStringLiteral("language=") + language).toUtf8();
}

bool isPlainVersion(const QString &version)
{
    // Anchored, so the whole text must match: "1.2.3" passes, while "a/b" and "" fail, since "+"
    // needs one character.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]+")));
    // "1..2" matches the pattern but is refused here.
    return plain.match(version).hasMatch() && !version.contains(QLatin1String(".."));
}

QJsonDocument jsonOfReply(const WebRequest &client)
{
    qDebug() << "status_code:" << client.status();
    // A failure returns a null document unparsed, which covers any non-200 status.
    if (!client.succeeded()) {
        qDebug() << "error: " << client.errorString() << "from" << client.url();
        return QJsonDocument();
    }
    QJsonParseError parseError;
    QJsonDocument document;
    const QByteArray body = client.body();
    // The lambda writes document and parseError by reference; both are read only after the call
    // returns.
    const auto parse = [&] { document = QJsonDocument::fromJson(body, &parseError); };
    // Reading a reply of megabytes takes tens of milliseconds or more: the
    // window goes on answering meanwhile.
    if (body.size() < kReadAwayBytes)
        parse();
    else
        parallel::whileAnswering(parse);
    // The document is null when the parse fails.
    if (parseError.error != QJsonParseError::NoError)
        qDebug() << "  Unable to read json data  " << parseError.errorString();
    return document;
}

qint64 announcedLength(const QByteArray &rawContentLength)
{
    qint64 length = -1;
    const QList<QByteArray> values = rawContentLength.split(',');
    for (const QByteArray &raw : values) {
        const QByteArray value = raw.trimmed();
        // Digits only, and few enough of them to fit.
        if (value.isEmpty() || value.size() > 18)
            return -1;
        for (const char c : value) {
            if (c < '0' || c > '9')
                return -1;
        }
        const qint64 number = value.toLongLong();
        // "100, 100" gives 100, while "100, 200" gives -1.
        if (length >= 0 && number != length)
            return -1;
        length = number;
    }
    return length;
}

qint64 installerRoom(quint64 bytesAvailable)
{
    // At or below the margin the room is 0, so checkHead refuses any installer that announces a
    // positive length.
    if (bytesAvailable <= quint64(kInstallerSpaceMargin))
        return 0;
    // For example, 5 GiB free gives min(5 GiB − 256 MiB, 4 GiB) = 4 GiB.
    return qint64(qMin(bytesAvailable - quint64(kInstallerSpaceMargin), quint64(kMaxInstallerBytes)));
}

WebRequest *postJson(const QString &url, const QByteArray &body, int timeoutSeconds, QObject *parent)
{
    auto *request = new WebRequest(kMaxJsonBytes, parent);
    request->setTimeout(timeoutSeconds * 1000);
    // post() fails for an address isWebUrl refuses; the request is deleted so the caller gets null
    // and no signal.
    if (!request->post(url, body)) {
        delete request;
        return nullptr;
    }
    return request;
}

} // namespace online
