#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The bytes of every reply the embedded server sends. Each reply names its
// length and closes the connection after it, so a client never waits for more
// and never sends a second request on the same connection.
namespace LanHttpServer {

constexpr const char *kTextContentType = "text;charset=UTF-8";
constexpr const char *kJsonContentType = "application/json;charset=UTF-8";

// One field of a reply's head.
struct Field
{
    QByteArray name;
    QByteArray value;
};
using Fields = QVector<Field>;

QByteArray reasonPhrase(int status);

// A time as HTTP writes it (IMF-fixdate, RFC 9110 §5.6.7), in English
// whatever the user's language.
QByteArray httpDate(qint64 secsSinceEpoch);

// The head of every reply: its status line, the fields in the order given,
// then the two that every reply carries: "Connection: close" (one request
// per connection) and the Date (RFC 9110 §6.6.1: a server with a clock
// sends one, and a client reads Last-Modified against it).
QByteArray replyHead(int status, const Fields &fields);

// A 200 reply with text, JSON or an image, whose body follows its head. The
// web views on the headset fetch the listing from another origin, hence the
// CORS field.
Fields contentFields(const QByteArray &contentType, qint64 length);
// The image type of a poster file, from its name: posters are PNG.
QByteArray imageContentType(const QString &filePath);

// A reply carrying a video's bytes, whole or a single range of them. The
// headset's player asks for every video by range, and a request without one
// is answered the same way, with the whole file as the range.
Fields fileFields(qint64 length);
// "Content-Range" of bytes first to last (both included) of a file.
Field contentRange(qint64 first, qint64 last, qint64 fileSize);

// Several ranges of one file in one reply (RFC 9110 §14.6): the head of
// each part (the first begins the body, each later one follows the bytes of
// the one before) and the body's end.
QByteArray multipartPartHead(const QByteArray &boundary, qint64 first, qint64 last, qint64 fileSize, bool firstPart);
QByteArray multipartEnd(const QByteArray &boundary);

// A whole reply with no body, for an error status.
QByteArray errorReply(int status);
// 416, naming the size so that the client can ask again within it.
QByteArray rangeNotSatisfiableReply(qint64 fileSize);

} // namespace LanHttpServer
