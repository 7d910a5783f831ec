/*
 * Builds the bytes of HTTP/1.1 replies: status lines with reason phrases, header fields, content
 * and range fields, multipart part heads and ends, and error replies with empty bodies. replyHead
 * is where every head is put together. It ends each head with Connection: close, a Date from a
 * per-thread cache refreshed once a second, and the blank line, so callers pass only their own
 * fields and append any body after it.
 */
#include "servermanager/httpresponse.h"

#include <QDateTime>
#include <QLocale>

namespace LanHttpServer {

namespace {

// The type of a video's bytes, in a reply of one range or the whole file
// and in each part of a multipart reply.
const char kFileContentType[] = "application/octet-stream";

// Every reply of one second carries the same Date: it is written once.
QByteArray currentHttpDate()
{
    // Each thread keeps its own cache, so handler threads share no state and need no lock; -1
    // matches no real second, so the first call always formats the date.
    thread_local qint64 second = -1;
    thread_local QByteArray text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        text = httpDate(now);
    }
    return text;
}

} // namespace

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: break;
    }
    // A status not listed falls back by class: 502 gives "Server Error", 418 gives "Error".
    return status >= 500 ? "Server Error" : "Error";
}

QByteArray httpDate(qint64 secsSinceEpoch)
{
    // The C locale keeps day and month names in English whatever the system locale; 0 gives "Thu,
    // 01 Jan 1970 00:00:00 GMT".
    return QLocale::c()
        .toString(QDateTime::fromSecsSinceEpoch(secsSinceEpoch, Qt::UTC), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

QByteArray replyHead(int status, const Fields &fields)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const Field &field : fields)
        head += field.name + ": " + field.value + "\r\n";
    return head + "Connection: close\r\nDate: " + currentHttpDate() + "\r\n\r\n";
}

Fields contentFields(const QByteArray &contentType, qint64 length)
{
    return {{"Content-Type", contentType}, {"Content-Length", QByteArray::number(length)},
            {"Access-Control-Allow-Origin", "*"}};
}

QByteArray imageContentType(const QString &filePath)
{
    const QString lower = filePath.toLower();
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return "image/jpeg";
    return "image/png";
}

Fields fileFields(qint64 length)
{
    return {{"Content-Transfer-Encoding", "binary"}, {"Content-Type", kFileContentType},
            {"Content-Length", QByteArray::number(length)}};
}

Field contentRange(qint64 first, qint64 last, qint64 fileSize)
{
    return {"Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                 + QByteArray::number(fileSize)};
}

QByteArray multipartPartHead(const QByteArray &boundary, qint64 first, qint64 last, qint64 fileSize, bool firstPart)
{
    const Field range = contentRange(first, last, fileSize);
    // Each part but the first starts with CR LF, which ends the previous part's bytes before its
    // boundary line; multipartEnd closes the last part the same way.
    return (firstPart ? QByteArray() : QByteArray("\r\n")) + "--" + boundary + "\r\nContent-Type: " + kFileContentType
        + "\r\n" + range.name + ": " + range.value + "\r\n\r\n";
}

QByteArray multipartEnd(const QByteArray &boundary)
{
    return "\r\n--" + boundary + "--\r\n";
}

QByteArray errorReply(int status)
{
    // HTTP requires a 405 to say which methods would have worked.
    if (status == 405)
        return replyHead(status, {{"Allow", "GET, HEAD, POST"}, {"Content-Length", "0"}});
    return replyHead(status, {{"Content-Length", "0"}});
}

QByteArray rangeNotSatisfiableReply(qint64 fileSize)
{
    return replyHead(416, {{"Content-Range", "bytes */" + QByteArray::number(fileSize)}, {"Content-Length", "0"}});
}

} // namespace LanHttpServer
