// How a reply's bytes reach the socket: the head, and bodies made in memory
// or sent over a local socket, through the socket's own buffer within the
// send window; file bodies on a TCP connection straight from the file.
#include "servermanager/session.h"

#include "platform/sockets.h"
#include "servermanager/httpresponse.h"
#include "servermanager/tcpconnection.h"

#include <QDebug>
#include <QFile>

namespace LanHttpServer {

namespace {

// Bodies that are not sent straight from their file (images made in memory,
// the parts of a multipart range reply, connections over a local socket)
// are read 8,192 bytes at a time and handed to the socket as the socket
// reports bytes written, never more than the send window ahead, so a long
// reply costs one window of memory per connection and a slow client slows
// only itself.
constexpr qint64 kChunkBytes = 8192;

} // namespace

void Session::sendWhole(const QByteArray &message)
{
    sendWithBody(message, nullptr, 0);
}

void Session::sendWithBody(const QByteArray &head, std::unique_ptr<QIODevice> source, qint64 bodyLength)
{
    // A HEAD request learns the body's length from the head; the body itself
    // is never read.
    if (m_headOnly)
        source.reset();
    replySource = std::move(source);
    m_sourceRemaining = replySource ? bodyLength : 0;
    m_directFile = nullptr;
    if (m_sourceRemaining > 0 && canSendFileDirectly()) {
        m_directFile = static_cast<QFile *>(replySource.get());
        m_directOffset = m_directFile->pos();
    }
    // Only what passes through the socket's own buffer is counted here; a
    // file sent directly is counted by its own offset.
    pendingBytes = head.size() + (m_directFile ? 0 : m_sourceRemaining);
    m_clock->enter(this, 0, Stage::Sending);
    auto *tcp = qobject_cast<TcpConnection *>(socket.data());
    if (!tcp) {
        socket->write(head);
        sendMore();
        return;
    }
    // On TCP the head goes at once, as far as the socket takes it: a reply
    // that fits is over without another turn of the event loop.
    const qint64 sent = tcp->writeNow(head);
    if (sent < 0)
        return;
    pendingBytes -= sent;
    sendMore();
    if (pendingBytes == 0)
        m_directFile ? sendFileDirectly() : finish();
}

// A body held in memory, such as the listing that every "list" request gets,
// goes to a TCP connection as it is held: sending it copies nothing. A short
// one goes with its head in one write, and the client gets it in one piece.
void Session::sendContent(const QByteArray &contentType, const QByteArray &body)
{
    const QByteArray head = replyHead(200, contentFields(contentType, body.size()));
    auto *tcp = qobject_cast<TcpConnection *>(socket.data());
    if (m_headOnly || !tcp || body.size() <= kChunkBytes) {
        sendWhole(m_headOnly ? head : head + body);
        return;
    }
    m_clock->enter(this, 0, Stage::Sending);
    pendingBytes = head.size() + body.size();
    tcp->write(head);
    tcp->writeShared(body);
}

bool Session::canSendFileDirectly() const
{
    if (!m_limits.sendFilesDirectly || !qobject_cast<QFile *>(replySource.get()))
        return false;
    const auto *tcp = qobject_cast<TcpConnection *>(socket.data());
    return tcp && tcp->isConnected();
}

// Runs only while the socket holds no bytes of its own: anything written
// directly would overtake them.
void Session::sendFileDirectly()
{
    auto *tcp = qobject_cast<TcpConnection *>(socket.data());
    if (m_closing || !m_directFile || !tcp || tcp->bytesToWrite() > 0)
        return;
    const platform::FileSendResult result =
        platform::sendFileRange(tcp->descriptor(), m_directFile->handle(), m_directOffset, m_sourceRemaining);
    switch (result.status) {
    case platform::FileSendResult::Sent:
        m_directOffset += result.bytes;
        m_sourceRemaining -= result.bytes;
        m_clock->progress(this, 0);
        if (m_sourceRemaining == 0) {
            finish();
            return;
        }
        break;
    case platform::FileSendResult::WouldBlock:
        break;
    case platform::FileSendResult::EndOfFile:
        dropConnection("reply source ended early");
        return;
    case platform::FileSendResult::Unsupported:
        copyRestOfFile();
        return;
    case platform::FileSendResult::Failed:
        dropConnection("connection broken");
        return;
    }
    // The socket is full: go on once the client has read some of it.
    tcp->notifyWhenWritable();
}

// Where the system cannot send the file itself, the rest goes the way of
// every other body, from where the direct sending stopped.
void Session::copyRestOfFile()
{
    QFile *file = m_directFile;
    m_directFile = nullptr;
    if (!file->seek(m_directOffset)) {
        dropConnection("reply source cannot seek");
        return;
    }
    pendingBytes += m_sourceRemaining;
    sendMore();
}

void Session::sendMore()
{
    if (!replySource || m_directFile)
        return;
    // The whole chunks that fit in the window go to the socket as one block,
    // which it writes with one call: on a fast network the cost of a reply is
    // in the calls, not in the bytes.
    const qint64 room = m_limits.sendWindowBytes - socket->bytesToWrite();
    const qint64 batchSize = qMin(m_sourceRemaining, room - room % kChunkBytes);
    if (batchSize <= 0)
        return;
    QByteArray batch(int(batchSize), Qt::Uninitialized);
    for (qint64 filled = 0; filled < batchSize;) {
        const qint64 got = replySource->read(batch.data() + filled, qMin(kChunkBytes, batchSize - filled));
        if (got <= 0) {
            // The file shrank under us: the promised length can no longer be
            // met, and only a broken connection tells the client so.
            dropConnection("reply source ended early");
            return;
        }
        filled += got;
    }
    socket->write(batch);
    m_sourceRemaining -= batchSize;
    if (m_sourceRemaining == 0)
        replySource.reset();
}

void Session::onBytesWritten(qint64 bytes)
{
    if (m_closing)
        return;
    pendingBytes -= bytes;
    m_clock->progress(this, 0);
    if (pendingBytes > 0) {
        sendMore();
        return;
    }
    // The head is out: the file follows it.
    m_directFile ? sendFileDirectly() : finish();
}

} // namespace LanHttpServer
