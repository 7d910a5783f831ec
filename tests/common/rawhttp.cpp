/*
 * Raw-socket helpers for tests of the embedded server: exchanges of byte pieces, connections from
 * another local address, functions that split a reply at its first blank line, and echoing
 * handlers. BusyGate counts "/busy" requests and holds each on a semaphore; GatedServer installs
 * that handler in a TcpServerManage and releases the gate at destruction.
 */
#include "common/rawhttp.h"

#include "servermanager/replychannel.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

using namespace LanHttpServer;

ServerLimits quickLimits()
{
    ServerLimits limits;
    limits.idleTimeoutMs = 3000;
    limits.headDeadlineMs = 3000;
    limits.lingerMs = 300;
    limits.maxConnections = 64;
    return limits;
}

RawReply rawExchange(quint16 port, const QList<QByteArray> &pieces, int pauseMs, int timeoutMs, const QHostAddress &host)
{
    RawReply reply;
    QElapsedTimer timer;
    timer.start();
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // A failed connection returns an empty reply with closed still false.
    if (!socket.waitForConnected(3000))
        return reply;
    for (const QByteArray &piece : pieces) {
        // Writing stops once the server has closed, for example after it rejected an earlier
        // piece.
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        socket.write(piece);
        socket.waitForBytesWritten(1000);
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
    }
    // Reading gets whatever remains of timeoutMs after connecting and sending, never less than
    // zero.
    reply.bytes = readUntilClosed(socket, int(qMax<qint64>(0, timeoutMs - timer.elapsed())));
    reply.closed = socket.state() == QAbstractSocket::UnconnectedState;
    reply.elapsedMs = timer.elapsed();
    return reply;
}

std::unique_ptr<QTcpSocket> connectFrom(const QString &from, quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    // Binding first makes the server see this address as the peer; binding fails when the address
    // is not one of this machine's.
    if (!socket->bind(QHostAddress(from)))
        return nullptr;
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(3000))
        return nullptr;
    return socket;
}

bool endedByServer(QTcpSocket &socket, QByteArray *received, int timeoutMs)
{
    return waitUntil([&] {
        // Draining on every poll keeps bytes that arrive just before the state turns unconnected.
        const QByteArray bytes = socket.readAll();
        if (received)
            *received += bytes;
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, timeoutMs, 10);
}

int statusOf(const QByteArray &reply)
{
    // Only the first 40 bytes are checked, and the reply must begin with "HTTP/1.1", a three-digit
    // code and a space; an HTTP/1.0 status line yields 0.
    const QRegularExpressionMatch match = QRegularExpression("^HTTP/1\\.1 (\\d{3}) ").match(QString::fromLatin1(reply.left(40)));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QByteArray headOf(const QByteArray &reply)
{
    const int end = reply.indexOf("\r\n\r\n");
    // The head keeps the blank line's CRLFs; without a blank line both head and body are empty.
    return end < 0 ? QByteArray() : reply.left(end + 4);
}

QByteArray bodyOf(const QByteArray &reply)
{
    const int end = reply.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : reply.mid(end + 4);
}

QByteArray headerValue(const QByteArray &head, const QByteArray &field)
{
    const QByteArray wanted = field.toLower() + ':';
    for (const QByteArray &line : head.split('\n')) {
        // Lines are split at LF, so the trailing CR stays on the value until trimmed() removes it.
        if (line.toLower().startsWith(wanted))
            return line.mid(wanted.size()).trimmed();
    }
    return QByteArray();
}

QByteArray withoutDate(const QByteArray &reply)
{
    const int headEnd = reply.indexOf("\r\n\r\n");
    const int date = reply.indexOf("\r\nDate: ");
    // A "Date: " line is removed only when it lies inside the head, so one inside a body stays.
    if (date < 0 || (headEnd >= 0 && date > headEnd))
        return reply;
    // The cut runs from the CRLF before Date up to the CRLF that ends its line, so "A\r\nDate:
    // x\r\nB" becomes "A\r\nB".
    return reply.left(date) + reply.mid(reply.indexOf("\r\n", date + 2));
}

QByteArray getRequest(const QByteArray &target, const QByteArray &method)
{
    return method + ' ' + target + " HTTP/1.1\r\nHost: test\r\n\r\n";
}

void echo(const Request &request, const ReplyChannel &reply)
{
    const QString peer = request.peerAddress.isNull() ? QStringLiteral("local") : request.peerAddress.toString();
    reply.replyText(QStringLiteral("target=%1 peer=%2").arg(request.target, peer));
}

AbstractManage::AcceptedCallback BusyGate::handler()
{
    return [this](const Request &request, const ReplyChannel &reply) {
        // busy is counted before the wait, so a test can see that the handler is held; after 10 s
        // without a permit the handler answers anyway.
        if (request.target == "/busy") {
            ++busy;
            gate.tryAcquire(1, 10000);
        }
        echo(request, reply);
    };
}

GatedServer::GatedServer(int handlers, const ServerLimits &limits)
    : server(handlers)
{
    // The limits and the handler are installed here, before listen() is called.
    server.setLimits(limits);
    server.setHttpAcceptedCallback(busyGate.handler());
}

GatedServer::~GatedServer()
{
    // One thousand permits let every held handler go at once; busyGate is declared before server,
    // so it is destroyed after the server and remains valid while the server shuts down.
    busyGate.gate.release(1000);
}
