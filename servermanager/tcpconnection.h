#pragma once

#include <QByteArray>
#include <QIODevice>

#include <deque>
#include <memory>

class QSocketNotifier;

namespace LanHttpServer {

// One accepted TCP connection with a place, on the server thread, whose
// request has been read already: it only sends. What its client still sends
// waits in the kernel until the connection lingers (HeadReader), and a
// client that has gone is found out when a reply is written to it. Unlike
// a QTcpSocket, it keeps a connection whose peer has only finished sending:
// a client may send its request and then close its side, and still waits for
// the reply, as HTTP allows.
//
// Nothing is watched until the socket is full: each notifier an event loop
// takes on or lets go costs it a wake-up, and most replies go at once.
class TcpConnection : public QIODevice
{
    Q_OBJECT

public:
    // Takes over the descriptor of an accepted connection, set not to block.
    explicit TcpConnection(qintptr descriptor, QObject *parent = nullptr);
    ~TcpConnection() override;

    // The socket's descriptor; -1 once the connection is closed.
    qintptr descriptor() const { return m_descriptor; }
    bool isConnected() const { return m_descriptor >= 0; }

    // Sends what the socket takes now and keeps the rest, which goes as the
    // socket takes it (bytesWritten() reports that rest, never the bytes that
    // went at once). Returns the bytes that went at once; -1 when the
    // connection broke (disconnected() has been emitted).
    qint64 writeNow(const QByteArray &bytes);
    // Writes the bytes as they are held, without copying them: for a body
    // that many replies share. False when the connection is closed.
    bool writeShared(const QByteArray &bytes);
    // Tells once (writable()) that the socket takes more: for bytes sent to
    // it by other means than this device.
    void notifyWhenWritable();
    // The peer reads the end of the stream after what has been written; its
    // own bytes may still arrive. False when the connection is closed.
    bool shutdownSending();
    // Closes at once; what is not sent yet is dropped.
    void abort();
    // Gives the descriptor up, open, for another to hold; what is not sent
    // yet is dropped. -1 when the connection is closed.
    qintptr release();

    bool isSequential() const override { return true; }
    qint64 bytesToWrite() const override { return m_bytesToWrite; }

signals:
    // The connection broke or was aborted; its descriptor is closed.
    void disconnected();
    void writable();

protected:
    qint64 readData(char *, qint64) override { return isConnected() ? 0 : -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    void onWritable();
    void queueForWriting(const QByteArray &bytes);
    void watchWritable();
    void broken();

    qintptr m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    // What waits to be sent, in order; the first block from m_writeOffset.
    std::deque<QByteArray> m_writeQueue;
    int m_writeOffset = 0;
    qint64 m_bytesToWrite = 0;
};

} // namespace LanHttpServer
