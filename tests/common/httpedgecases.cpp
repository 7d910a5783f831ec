/*
 * Builds raw requests that probe how two servers handle ranges, conditional fields, Host fields,
 * duplicate fields and malformed input, each case with one target per server, and sends one
 * request over a fresh loopback connection to read what comes back. cases() builds the list from a
 * file's name, ETag and Last-Modified. ask() writes one request and reads until the reply is
 * whole, the server hangs up or the time runs out, then splits the status, head and body with the
 * rawhttp helpers. multipartParts checks a multipart/byteranges answer through readMultipart and
 * reports how many parts parse.
 */
#include "common/httpedgecases.h"

#include "common/rawhttp.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

namespace httpedges {

namespace {

const QByteArray kHost = "Host: 127.0.0.1\r\n";

// A GET of target with the given extra fields (each ending in CRLF); the
// Host field first unless the fields are about Host themselves.
QByteArray get(const QByteArray &target, const QByteArray &fields = QByteArray(),
               const QByteArray &version = "HTTP/1.1", bool withHost = true)
{
    return "GET " + target + ' ' + version + "\r\n" + (withHost ? kHost : QByteArray()) + fields + "\r\n";
}

// The same request to both servers, with only the target told apart.
Case both(const QByteArray &point, const QByteArray &name, const QByteArray &embeddedTarget,
          const QByteArray &nginxTarget, const QByteArray &fields = QByteArray(),
          const QByteArray &version = "HTTP/1.1", bool withHost = true)
{
    return Case{point, name, get(embeddedTarget, fields, version, withHost),
                get(nginxTarget, fields, version, withHost)};
}

// Whether the bytes so far hold the whole reply. A 304 and the answer to a
// HEAD have no body; every other reply to these cases, from either server,
// gives its length (neither server chunks a file or an error page); one
// without a length ends only with the connection.
bool wholeReply(const QByteArray &bytes, bool headRequest)
{
    const int headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    // A HEAD answer or a 304 is whole once its head ends, whatever Content-Length it gives.
    if (headRequest || statusOf(bytes) == 304)
        return true;
    bool isNumber = false;
    const qint64 length = headerValue(bytes.left(headEnd), "Content-Length").toLongLong(&isNumber);
    // The reply is whole once the bytes after the blank line reach the length. Example: a blank
    // line found at offset 100 with length 10 needs 114 bytes. With no numeric length this stays
    // false, so ask reads on until the server closes or the time runs out.
    return isNumber && bytes.size() - (headEnd + 4) >= length;
}

} // namespace

QByteArray tlsClientHelloStart()
{
    // A fixed start followed by 32 bytes counting up from 0x40 to 0x5f, 43 bytes in all, with
    // nothing after them.
    static const char start[] = {'\x16', '\x03', '\x01', '\x02', '\x00', '\x01', '\x00', '\x01', '\xfc', '\x03', '\x03'};
    QByteArray bytes(start, int(sizeof(start)));
    for (int i = 0; i < 32; ++i)
        bytes += char(0x40 + i);
    return bytes;
}

QByteArray manyRanges(int count)
{
    // One-byte ranges at even offsets, so no two touch or overlap: manyRanges(3) is "0-0,2-2,4-4".
    QByteArray ranges;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            ranges += ',';
        ranges += QByteArray::number(2 * i) + '-' + QByteArray::number(2 * i);
    }
    return ranges;
}

QList<Case> cases(const QByteArray &name, const QByteArray &etag, const QByteArray &lastModified)
{
    const QByteArray video = "/video/" + name;
    const QByteArray nginxVideo = "/" + name + ".mp4";
    const QByteArray post = "/post/" + name;
    const QByteArray nginxPost = "/" + name + ".png";
    const QByteArray firstTen = "Range: bytes=0-9\r\n";
    QByteArray weakTag = etag;
    // Any W/ is stripped before it is added back, so a tag that is already weak does not become
    // W/W/.
    if (weakTag.startsWith("W/"))
        weakTag.remove(0, 2);
    weakTag = "W/" + weakTag;

    QList<Case> list;
    list << both("0", "range 0-9", video, nginxVideo, firstTen);
    list << both("1a", "If-Range other tag", video, nginxVideo, firstTen + "If-Range: \"x\"\r\n");
    list << both("1b", "If-Range nginx ETag", video, nginxVideo, firstTen + "If-Range: " + etag + "\r\n");
    list << both("1c", "If-Range its date", video, nginxVideo, firstTen + "If-Range: " + lastModified + "\r\n");
    list << both("1d", "If-Range older date", video, nginxVideo,
                 firstTen + "If-Range: Thu, 01 Jan 2015 00:00:00 GMT\r\n");
    list << both("1e", "If-Range weak tag", video, nginxVideo, firstTen + "If-Range: " + weakTag + "\r\n");
    // A range that starts past the end of any file here, placed before a valid one.
    list << both("2", "past end, then 0-9", video, nginxVideo, "Range: bytes=99999999-,0-9\r\n");
    list << both("3a", "two ranges", video, nginxVideo, "Range: bytes=0-9,20-29\r\n");
    list << both("3b", "overlapping ranges", video, nginxVideo, "Range: bytes=0-9,5-14\r\n");
    list << both("3c", "17 ranges", video, nginxVideo, "Range: bytes=" + manyRanges(17) + "\r\n");
    // 2^63-1 is the largest signed 64-bit value and 2^63 is one past it; case 4c's start exceeds
    // even the unsigned 64-bit range.
    list << both("4a", "end 2^63-1", video, nginxVideo, "Range: bytes=0-9223372036854775807\r\n");
    list << both("4b", "end 2^63", video, nginxVideo, "Range: bytes=0-9223372036854775808\r\n");
    list << both("4c", "start 10^20-1", video, nginxVideo, "Range: bytes=99999999999999999999-\r\n");
    list << both("5a", "absolute-form list", "http://127.0.0.1/list", "http://127.0.0.1/list.json");
    list << both("5b", "absolute-form video", "http://127.0.0.1" + video, "http://127.0.0.1" + nginxVideo,
                 firstTen);
    list << both("6a", "1.1 without Host", "/list", "/list.json", QByteArray(), "HTTP/1.1", false);
    list << both("6b", "two Host lines", "/list", "/list.json", kHost + kHost, "HTTP/1.1", false);
    list << both("6c", "1.0 without Host", "/list", "/list.json", QByteArray(), "HTTP/1.0", false);
    list << both("7a", "%00 then ../", post + "%00/../../../etc/passwd", nginxPost + "%00/../../../etc/passwd");
    list << both("7b", "%01 after name", post + "%01", nginxPost + "%01");
    // No request line ever follows, so ask stops only when the server answers, hangs up or waitMs
    // runs out.
    list << Case{"8a", "lone CR, kept open", "\r", "\r"};
    list << Case{"8b", "TLS ClientHello", tlsClientHelloStart(), tlsClientHelloStart()};
    const QByteArray tag = "If-None-Match: " + etag + "\r\n";
    const QByteArray olderDate = "Thu, 01 Jan 2015 00:00:00 GMT";
    list << both("9a", "If-None-Match its tag", video, nginxVideo, tag);
    list << both("9b", "If-None-Match weak", video, nginxVideo, "If-None-Match: " + weakTag + "\r\n");
    list << both("9c", "If-None-Match other", video, nginxVideo, firstTen + "If-None-Match: \"x\"\r\n");
    list << both("9d", "If-Modified-Since its", video, nginxVideo, "If-Modified-Since: " + lastModified + "\r\n");
    list << both("9e", "If-Mod-Since older", video, nginxVideo, firstTen + "If-Modified-Since: " + olderDate + "\r\n");
    list << both("9f", "its tag, older date", video, nginxVideo, firstTen + tag + "If-Modified-Since: " + olderDate + "\r\n");
    list << both("9g", "its tag and a range", video, nginxVideo, tag + firstTen);
    list << both("9h", "poster If-None-Match *", post, nginxPost, "If-None-Match: *\r\n");
    list << both("10a", "two Range lines", video, nginxVideo, firstTen + "Range: bytes=20-29\r\n");
    list << both("10b", "two If-Range", video, nginxVideo, firstTen + "If-Range: " + etag + "\r\nIf-Range: " + etag + "\r\n");
    list << both("10c", "two If-None-Match", video, nginxVideo, "If-None-Match: \"x\"\r\n" + tag);
    list << both("10d", "two Transfer-Encoding", "/list", "/list.json",
                 "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n");
    list << both("10e", "two Content-Length", "/list", "/list.json", "Content-Length: 0\r\nContent-Length: 1\r\n");
    list << both("11a", "Host a..b", "/list", "/list.json", "Host: a..b\r\n", "HTTP/1.1", false);
    list << both("11b", "absolute a%00b", "http://a%00b/list", "http://a%00b/list.json");
    list << both("11c", "Host [::1]:9000", "/list", "/list.json", "Host: [::1]:9000\r\n", "HTTP/1.1", false);
    list << both("11d", "empty Host", "/list", "/list.json", "Host:\r\n", "HTTP/1.1", false);
    QByteArray pastTheEnd;
    // Seventeen distinct open-ended starts past the end, from 99999999- to 100000015-, and then
    // 0-9.
    for (int i = 0; i < 17; ++i)
        pastTheEnd += QByteArray::number(99999999 + i) + "-,";
    list << both("12", "17 past end, then 0-9", video, nginxVideo, "Range: bytes=" + pastTheEnd + "0-9\r\n");
    list << both("13", "poster", post, nginxPost);
    return list;
}

Answer ask(quint16 port, const QByteArray &request, int waitMs)
{
    Answer answer;
    QElapsedTimer timer;
    timer.start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!socket.waitForConnected(waitMs))
        return answer;
    answer.connected = true;
    socket.write(request);
    socket.waitForBytesWritten(waitMs);
    // The timer restarts after the write, so firstByteMs and the read deadline count from when the
    // request was sent, not from the connect.
    timer.restart();

    const bool headRequest = request.startsWith("HEAD ");
    QByteArray bytes;
    // Each pass reads something or waits up to 50 ms; the count bounds a
    // server that trickles a byte at a time.
    for (int pass = 0; pass < 200000 && timer.elapsed() < waitMs; ++pass) {
        if (socket.bytesAvailable() == 0)
            socket.waitForReadyRead(int(qBound<qint64>(1, waitMs - timer.elapsed(), 50)));
        const QByteArray more = socket.readAll();
        if (!more.isEmpty()) {
            if (bytes.isEmpty())
                answer.firstByteMs = double(timer.nsecsElapsed()) / 1e6;
            bytes += more;
            if (wholeReply(bytes, headRequest))
                break;
        }
        // A closed socket with nothing left buffered ends the reading; this is how a reply without
        // a length comes in whole.
        if (socket.state() == QAbstractSocket::UnconnectedState && socket.bytesAvailable() == 0)
            break;
    }
    // Read before abort(), which would otherwise make every connection look closed.
    answer.closed = socket.state() == QAbstractSocket::UnconnectedState;
    socket.abort();

    // Both servers write an HTTP/1.1 status line, whatever the request's version.
    answer.status = statusOf(bytes);
    // When no blank line ever came, all the bytes are kept as the head, so a partial or non-HTTP
    // answer stays visible.
    answer.head = bytes.contains("\r\n\r\n") ? headOf(bytes) : bytes;
    answer.body = bodyOf(bytes);
    return answer;
}

// The body must begin with the delimiter line. Each part then yields its head up to the blank
// line, with Content-Type and Content-Range taken from it, and its bytes up to the CRLF before the
// next delimiter. After a delimiter, "--" and CRLF end the body with true, a CRLF starts another
// part, and anything else gives false.
bool readMultipart(const QByteArray &body, const QByteArray &boundary, QList<Part> *parts)
{
    const QByteArray delimiter = "--" + boundary;
    if (!body.startsWith(delimiter + "\r\n"))
        return false;
    int at = delimiter.size() + 2;
    // At most 100 parts are read; a body with more parts gives false.
    for (int guard = 0; guard < 100; ++guard) {
        const int headEnd = body.indexOf("\r\n\r\n", at);
        if (headEnd < 0)
            return false;
        const QByteArray partHead = body.mid(at, headEnd - at);
        Part part;
        part.contentType = headerValue(partHead, "Content-Type");
        part.contentRange = headerValue(partHead, "Content-Range");
        const int next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            return false;
        part.bytes = body.mid(headEnd + 4, next - headEnd - 4);
        parts->append(part);
        // Moves past the CRLF and the delimiter, to what follows the delimiter.
        at = next + 2 + delimiter.size();
        // The closing delimiter must be followed by exactly "--" and CRLF, with nothing after.
        if (body.mid(at) == "--\r\n")
            return true;
        if (body.mid(at, 2) != "\r\n")
            return false;
        at += 2;
    }
    return false;
}

int multipartParts(const Answer &answer)
{
    const QByteArray type = headerValue(answer.head, "Content-Type");
    // -1 marks a reply that is not multipart at all; 0 marks one that is, but whose boundary or
    // parts do not parse.
    if (!type.toLower().startsWith("multipart/byteranges"))
        return -1;
    const int at = type.toLower().indexOf("boundary=");
    if (at < 0)
        return 0;
    // 9 is the length of "boundary=". Parameters after a semicolon are dropped and surrounding
    // quotes removed, so boundary="abc"; x=y gives abc. The offset was found in the lowercased
    // copy, which has the same length as the original.
    QByteArray boundary = type.mid(at + 9);
    const int semicolon = boundary.indexOf(';');
    if (semicolon >= 0)
        boundary.truncate(semicolon);
    boundary = boundary.trimmed();
    if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return 0;
    // nginx opens the body with an empty line, which a reader takes as the
    // preamble RFC 2046 allows before the first delimiter.
    const QByteArray body = answer.body.startsWith("\r\n") ? answer.body.mid(2) : answer.body;
    QList<Part> parts;
    return readMultipart(body, boundary, &parts) ? parts.size() : 0;
}

} // namespace httpedges
