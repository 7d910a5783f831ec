#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace online {

// The final reply's head, as a caller's check sees it before a byte of the
// body is taken.
struct ReplyHead
{
    int status = 0;
    // The length, when the reply announces one plain length; -1 otherwise.
    qint64 announcedLength = -1;
    // The fields as they came, for the log.
    QByteArray contentLength;
    QByteArray transferEncoding;
    QByteArray contentEncoding;

    // Whether it names a transfer or content coding.
    bool hasCoding() const { return !transferEncoding.isEmpty() || !contentEncoding.isEmpty(); }
};

// Where the body goes instead of memory: each piece as it arrives; false
// gives the request up. It runs on the client's thread, never the window's:
// it touches only what it owns, and nothing it does waits on the window.
using Sink = std::function<bool(const char *data, qint64 size)>;

// Looks at the final reply's head before a byte of its body is taken: empty
// to take the reply, or why it is refused. On the client's thread, as a sink.
using HeadCheck = std::function<QString(const ReplyHead &head)>;

} // namespace online
