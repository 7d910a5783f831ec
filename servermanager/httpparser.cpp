#include "servermanager/httpparser.h"

#include <QHostAddress>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace LanHttpServer {

namespace {

// One line of the head. Lines end in CR LF; a bare LF is taken as a line end
// too (HTTP lets a recipient do so, and nginx does), the CR before an LF is
// not part of the line.
struct Line
{
    int contentEnd = -1; // -1: no complete line yet
    int next = 0;        // where the following line starts
};

Line lineAt(const QByteArray &data, int start)
{
    Line line;
    const int lineFeed = data.indexOf('\n', start);
    if (lineFeed < 0)
        return line;
    line.contentEnd = lineFeed > start && data.at(lineFeed - 1) == '\r' ? lineFeed - 1 : lineFeed;
    line.next = lineFeed + 1;
    return line;
}

ParseResult rejected(int status, const char *diagnostic)
{
    ParseResult result;
    result.status = ParseResult::BadRequest;
    result.errorStatus = status;
    result.diagnostic = diagnostic;
    return result;
}

ParseResult incompleteOrTooLarge(const QByteArray &data)
{
    if (data.size() > kMaxHeadBytes)
        return rejected(431, "head too large");
    return ParseResult();
}

bool isAlphaNumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters HTTP allows in a method and in a header name.
bool isTokenCharacter(char c)
{
    return isAlphaNumeric(c) || (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c));
}

bool isToken(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isTokenCharacter);
}

bool hasControlCharacter(const QByteArray &text, bool tabAllowed)
{
    return std::any_of(text.cbegin(), text.cend(), [tabAllowed](char c) {
        return (uchar(c) < 0x20 && !(tabAllowed && c == '\t')) || uchar(c) == 0x7f;
    });
}

// A host and an optional port, as RFC 3986 writes an authority without the
// user part (which HTTP forbids): a name of letters, digits, "-._~", the
// sub-delimiters and percent-encoded bytes, or an IPv6 address in brackets;
// the port digits only. Beyond the syntax, a name with an empty label
// ("a..b") names no host (nginx refuses it alike), nor does one whose
// encoded bytes hold a control byte. Nothing here uses the host, but a value
// no client could mean is a broken or a forged request.
bool isHostAndPort(const QByteArray &authority)
{
    QByteArray port;
    if (authority.startsWith('[')) {
        const int close = authority.indexOf(']');
        if (close < 0 || (close + 1 < authority.size() && authority.at(close + 1) != ':')
            || QHostAddress(QString::fromLatin1(authority.mid(1, close - 1))).protocol() != QAbstractSocket::IPv6Protocol)
            return false;
        port = authority.mid(close + 2);
    } else {
        const int colon = authority.indexOf(':');
        const QByteArray name = colon < 0 ? authority : authority.left(colon);
        if (name.isEmpty() || name.contains("..") || hasControlCharacter(QByteArray::fromPercentEncoding(name), false))
            return false;
        for (int i = 0; i < name.size(); ++i) {
            const char c = name.at(i);
            const bool encoded = c == '%' && i + 2 < name.size() && isxdigit(uchar(name.at(i + 1)))
                && isxdigit(uchar(name.at(i + 2)));
            if (!isAlphaNumeric(c) && !encoded && (c == '\0' || !std::strchr("-._~!$&'()*+,;=", c)))
                return false;
        }
        port = colon < 0 ? QByteArray() : authority.mid(colon + 1);
    }
    return std::all_of(port.cbegin(), port.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

// How a field that comes more than once is taken, in the spirit of nginx's
// own table. A field that names one thing is refused when doubled: two
// readers of the request (this server and a proxy before it) could each
// take another line of it. Two equal lengths say one thing (RFC 9110 §8.6).
// Any other field is read by its first line (Range among them, as nginx
// serves the first).
enum class Repeat { Refused, SameValueOnly };
struct FieldRule
{
    const char *name;
    Repeat repeat;
};
const FieldRule kFieldRules[] = {{"host", Repeat::Refused},          {"if-range", Repeat::Refused},
                                 {"if-none-match", Repeat::Refused}, {"if-modified-since", Repeat::Refused},
                                 {"transfer-encoding", Repeat::Refused}, {"content-length", Repeat::SameValueOnly}};

// Why a field makes the request unreadable, after the fields before it;
// null when it does not.
const char *fieldRefusal(const Request &request, const QString &name, const QString &value)
{
    for (const FieldRule &rule : kFieldRules) {
        if (name != QLatin1String(rule.name) || !request.hasHeader(name))
            continue;
        if (rule.repeat == Repeat::Refused || request.header(name) != value)
            return "doubled field";
    }
    // One request names one host (RFC 9112 §3.2); an empty one names none,
    // as HTTP allows.
    if (name == QLatin1String("host") && !value.isEmpty() && !isHostAndPort(value.toLatin1()))
        return "host";
    return nullptr;
}

// A head whose line from lineStart on has not ended yet. What can never
// become a request is known before the line ends: a CR not followed by LF
// (RFC 9112 §2.2), and a first line that does not begin with a method, as
// when another protocol's greeting (a TLS ClientHello) comes to this port.
// Such a peer is answered at once, not held until the head's deadline.
ParseResult unfinishedLine(const QByteArray &data, int lineStart, bool requestLine)
{
    // A CR as the last byte so far may still be followed by its LF.
    for (int cr = data.indexOf('\r', lineStart); cr >= 0 && cr + 1 < data.size(); cr = data.indexOf('\r', cr + 1)) {
        if (data.at(cr + 1) != '\n')
            return rejected(400, "bare CR");
    }
    if (requestLine) {
        // An empty line before the request is refused as it is when whole.
        if (data.startsWith('\r'))
            return rejected(400, "error1");
        for (int i = 0; i < data.size() && data.at(i) != ' '; ++i) {
            if (!isTokenCharacter(data.at(i)) && data.at(i) != '\r')
                return rejected(400, "error2");
        }
    }
    return incompleteOrTooLarge(data);
}

// The path and query that the request names: as sent in origin form
// ("/list?x"), or taken from an absolute URI ("http://host/list?x"), which a
// server must accept (RFC 9112 §3.2.2) and whose path is what counts here.
// Empty when the target is neither.
QByteArray originFormOf(const QByteArray &target)
{
    if (target.startsWith('/'))
        return target;
    const int separator = target.indexOf("://");
    if (separator <= 0)
        return QByteArray();
    const QByteArray scheme = target.left(separator).toLower();
    if (scheme != "http" && scheme != "https")
        return QByteArray();
    const int authority = separator + 3;
    int pathStart = authority;
    while (pathStart < target.size() && target.at(pathStart) != '/' && target.at(pathStart) != '?')
        ++pathStart;
    // The host it names is held to the same rules as a Host field.
    if (!isHostAndPort(target.mid(authority, pathStart - authority)))
        return QByteArray();
    const QByteArray rest = target.mid(pathStart);
    return rest.startsWith('/') ? rest : '/' + rest;
}

// A path whose decoded bytes hold a NUL or another control byte names no
// file of ours. It is refused before anything looks it up: wherever the name
// is handled as C text, a NUL ends it, and "NAME%00/../../x" would be read as
// "NAME".
bool pathHasControlByte(const QByteArray &originForm)
{
    const int query = originForm.indexOf('?');
    return hasControlCharacter(QByteArray::fromPercentEncoding(query < 0 ? originForm : originForm.left(query)), false);
}

bool isHttp1Version(const QByteArray &version)
{
    return version.size() == 8 && version.startsWith("HTTP/1.") && version.at(7) >= '0' && version.at(7) <= '9';
}

} // namespace

bool isDecimal(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

ParseResult parseRequest(const QByteArray &data)
{
    const Line requestLine = lineAt(data, 0);
    if (requestLine.contentEnd < 0)
        return unfinishedLine(data, 0, true);
    if (requestLine.contentEnd == 0)
        return rejected(400, "error1");
    if (requestLine.next > kMaxHeadBytes)
        return rejected(431, "head too large");

    const QList<QByteArray> parts = data.left(requestLine.contentEnd).split(' ');
    if (parts.size() != 3)
        return rejected(400, "error2");
    const QByteArray &method = parts.at(0);
    const QByteArray &target = parts.at(1);
    const QByteArray &version = parts.at(2);
    const QByteArray path = originFormOf(target);
    if (!isToken(method) || path.isEmpty() || hasControlCharacter(target, false) || !isHttp1Version(version))
        return rejected(400, "error2");
    if (method != "GET" && method != "HEAD" && method != "POST") {
        ParseResult result = rejected(405, "error3:");
        result.diagnostic += ' ' + method.left(16);
        return result;
    }

    if (pathHasControlByte(path))
        return rejected(400, "control byte in the path");

    Request request;
    request.method = QString::fromLatin1(method);
    request.target = QString::fromUtf8(path);
    request.version = QString::fromLatin1(version);

    int position = requestLine.next;
    for (;;) {
        const Line headerLine = lineAt(data, position);
        if (headerLine.contentEnd < 0)
            return unfinishedLine(data, position, false);
        if (headerLine.next > kMaxHeadBytes)
            return rejected(431, "head too large");
        if (headerLine.contentEnd == position) {
            position = headerLine.next;
            break;
        }
        const QByteArray line = data.mid(position, headerLine.contentEnd - position);
        const int colon = line.indexOf(':');
        // A name must stand right before its colon: whitespace there (or a
        // folded continuation line) is what request smuggling relies on.
        if (colon <= 0 || !isToken(line.left(colon)))
            return rejected(400, "error4");
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (hasControlCharacter(value, true))
            return rejected(400, "error4");
        if (request.fields.size() >= kMaxHeaderCount)
            return rejected(431, "too many headers");
        const QString name = QString::fromLatin1(line.left(colon)).toLower();
        const QString text = QString::fromUtf8(value);
        if (const char *refusal = fieldRefusal(request, name, text))
            return rejected(400, refusal);
        request.fields.append({name, text});
        position = headerLine.next;
    }

    if (request.hasHeader(QStringLiteral("transfer-encoding")))
        return rejected(501, "transfer coding");
    int bodyLength = 0;
    if (request.hasHeader(QStringLiteral("content-length"))) {
        const QByteArray text = request.header(QStringLiteral("content-length")).toLatin1();
        if (!isDecimal(text))
            return rejected(400, "content length");
        const qint64 length = text.toLongLong();
        if (length > kMaxBodyBytes)
            return rejected(413, "body too large");
        bodyLength = static_cast<int>(length);
    }
    // HTTP/1.1 asks every request to name its host; HTTP/1.0 did not.
    if (!request.hasHeader(QStringLiteral("host")) && version != "HTTP/1.0")
        return rejected(400, "no host");
    if (data.size() - position < bodyLength) {
        ParseResult waiting;
        waiting.bytesExpected = position + bodyLength;
        return waiting;
    }

    ParseResult result;
    result.status = ParseResult::Complete;
    request.body = data.mid(position, bodyLength);
    result.request = request;
    result.bytesUsed = position + bodyLength;
    return result;
}

} // namespace LanHttpServer
