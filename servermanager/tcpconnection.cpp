/*
 * Wraps an accepted, non-blocking socket descriptor as a sequential QIODevice that only writes.
 * Bytes that are not sent at once wait as blocks in a queue, which onWritable drains each time the
 * lazily made notifier reports room, emitting bytesWritten with the total sent. writeNow tries the
 * kernel first, but only while nothing is queued, so bytes never overtake each other. broken and
 * release empty the queue and set the descriptor to -1, after which every write fails.
 */
#include "servermanager/tcpconnection.h"

#include "platform/sockets.h"

#include <QSocketNotifier>

namespace LanHttpServer {

TcpConnection::TcpConnection(qintptr descriptor, QObject *parent)
    : QIODevice(parent)
    , m_descriptor(descriptor)
{
    // Unbuffered: QIODevice keeps no write buffer of its own, so each write() reaches writeData
    // and the queue directly.
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TcpConnection::~TcpConnection()
{
    // release() returns -1 when broken() already closed the descriptor, so it is closed only once.
    const qintptr descriptor = release();
    if (descriptor >= 0)
        platform::closeSocket(descriptor);
}

qint64 TcpConnection::writeNow(const QByteArray &bytes)
{
    if (!isConnected())
        return -1;
    qint64 sent = 0;
    // With blocks queued, a direct send would go ahead of them, so the bytes join the queue whole
    // instead.
    if (m_writeQueue.empty()) {
        const platform::SocketIoResult result = platform::sendBytes(m_descriptor, bytes.constData(), bytes.size());
        if (result.status == platform::SocketIoResult::Failed) {
            broken();
            return -1;
        }
        // WouldBlock leaves sent at 0. If the kernel takes 6,000 of 10,000 bytes, 6,000 is
        // returned and the last 4,000 are queued.
        if (result.status == platform::SocketIoResult::Done)
            sent = result.bytes;
    }
    if (sent < bytes.size())
        queueForWriting(bytes.mid(int(sent)));
    return sent;
}

qint64 TcpConnection::writeData(const char *data, qint64 size)
{
    if (!isConnected())
        return -1;
    // The bytes are copied into a new array, and all of them count as accepted.
    queueForWriting(QByteArray(data, int(size)));
    return size;
}

bool TcpConnection::writeShared(const QByteArray &bytes)
{
    // The array is queued as it is. The open mode must still allow writing.
    if (!isConnected() || !isWritable())
        return false;
    queueForWriting(bytes);
    return true;
}

bool TcpConnection::shutdownSending()
{
    return isConnected() && platform::shutdownSending(m_descriptor);
}

void TcpConnection::abort()
{
    if (isConnected())
        broken();
}

// Sent from the event loop, like a QTcpSocket does, so that no writer sees
// bytesWritten() from inside its own write().
void TcpConnection::queueForWriting(const QByteArray &bytes)
{
    // Empty arrays are skipped, so every queued block has bytes to send.
    if (bytes.isEmpty())
        return;
    m_writeQueue.push_back(bytes);
    m_bytesToWrite += bytes.size();
    watchWritable();
}

void TcpConnection::notifyWhenWritable()
{
    if (isConnected())
        watchWritable();
}

void TcpConnection::watchWritable()
{
    if (!m_writeNotifier) {
        m_writeNotifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Write);
        connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, [this] { onWritable(); });
    }
    m_writeNotifier->setEnabled(true);
}

void TcpConnection::onWritable()
{
    // Nothing queued means notifyWhenWritable armed the notifier. It is disarmed, and writable()
    // fires once.
    if (m_writeQueue.empty()) {
        m_writeNotifier->setEnabled(false);
        emit writable();
        return;
    }
    qint64 sent = 0;
    while (!m_writeQueue.empty()) {
        const QByteArray &block = m_writeQueue.front();
        const platform::SocketIoResult result =
            platform::sendBytes(m_descriptor, block.constData() + m_writeOffset, block.size() - m_writeOffset);
        if (result.status == platform::SocketIoResult::Done) {
            sent += result.bytes;
            m_bytesToWrite -= result.bytes;
            // A partial send moves the offset inside the front block. The block is dropped only
            // when fully sent.
            m_writeOffset += int(result.bytes);
            if (m_writeOffset == block.size()) {
                m_writeQueue.pop_front();
                m_writeOffset = 0;
            }
            continue;
        }
        if (result.status == platform::SocketIoResult::WouldBlock)
            break;
        broken();
        return;
    }
    // Disarmed once drained, so an idle socket causes no wake-ups.
    if (m_writeQueue.empty())
        m_writeNotifier->setEnabled(false);
    if (sent > 0)
        emit bytesWritten(sent);
}

void TcpConnection::broken()
{
    const qintptr descriptor = release();
    platform::closeSocket(descriptor);
    emit disconnected();
}

// The notifier is switched off before the descriptor goes (the number may
// be handed out again at once), and deleted only with the connection: this
// may run inside its own signal.
qintptr TcpConnection::release()
{
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
    m_writeQueue.clear();
    m_writeOffset = 0;
    m_bytesToWrite = 0;
    const qintptr descriptor = m_descriptor;
    m_descriptor = -1;
    return descriptor;
}

} // namespace LanHttpServer
