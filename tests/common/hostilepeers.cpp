/*
 * Runs each hostile peer's server on a PeerThread of its own and builds its behaviour from lambdas
 * that run on that thread. PeerThread::begin hands the maker to run(), which builds the server,
 * then publishes its port and readiness through atomics, and runs an event loop only while the
 * server listens; begin polls those atomics, so the port can be read from the test's thread once
 * begin returns. The 407 proxy and the HTTP/2 flooder write through flood(), which refills a
 * socket's queue on each bytesWritten. Counts and recorded commands live in structs held by
 * shared_ptr, which the peers update and the test reads, the lists under a mutex.
 */
#include "common/hostilepeers.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

bool PeerThread::begin(MakeServer make)
{
    // The maker is stored before start() because run() reads it from the new thread.
    m_make = std::move(make);
    start();
    QElapsedTimer clock;
    clock.start();
    // Checks in 5 ms steps for run() to set m_ready, for at most 10 s; if the thread never gets
    // that far, m_port is still 0 and begin reports false.
    while (!m_ready && clock.elapsed() < 10000)
        QThread::msleep(5);
    return m_port != 0;
}

PeerThread::~PeerThread()
{
    // quit() ends exec(); when the server never listened, run() has already returned and wait()
    // returns at once.
    quit();
    wait();
}

void PeerThread::run()
{
    // Made here rather than in begin, so the server and its sockets belong to this thread and its
    // event loop handles their signals; the unique_ptr destroys the server on this thread when
    // run() returns.
    std::unique_ptr<QTcpServer> server(m_make());
    m_port = server->isListening() ? server->serverPort() : 0;
    // m_ready is set after m_port, so begin reads the final port once it sees ready.
    m_ready = true;
    if (m_port != 0)
        exec();
}

namespace {

// How long a peer keeps flooding one connection before it hangs up: far
// longer than any deadline of the program's, short enough that a client
// held by it makes its test fail instead of hang.
const int kFloodMs = 15000;

// Keeps the socket's queue topped up with the block for as long as the
// client reads (up to kFloodMs), counting what goes out.
void flood(QTcpSocket *socket, const QByteArray &block, PeerCounts *counts)
{
    // The clock is shared so that every later call of the lambda measures from the moment flood
    // was called on this socket.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const auto topUp = [socket, block, counts, clock] {
        if (clock->elapsed() > kFloodMs) {
            socket->abort();
            return;
        }
        // Writes whole blocks until four are queued, so the client always has more waiting while
        // it reads. Example: with a 16 KiB block, up to 64 KiB is queued. The loop also stops once
        // the socket leaves the connected state.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * block.size()) {
            socket->write(block);
            counts->sent += block.size();
        }
    };
    // Each bytesWritten means some of the queue went out, so it is topped up again; the socket is
    // the context object, so the connection goes away when the socket is destroyed.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    // The first fill; every later one comes from bytesWritten.
    topUp();
}

// Each new connection of the server, on the server's thread.
void onEachConnection(QTcpServer *server, const std::function<void(QTcpSocket *)> &take)
{
    QObject::connect(server, &QTcpServer::newConnection, server, [server, take] {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            take(socket);
        }
    });
}

// Builds an HTTP/2 frame: a 24-bit payload length, the type, the flags, and a 31-bit stream id
// with the reserved top bit cleared, all big-endian, then the payload. Example: frame(0x4, 0x1, 0)
// is nine bytes with length 0, type 4, flags 1 and stream 0.
QByteArray frame(quint8 type, quint8 flags, quint32 stream, const QByteArray &payload = QByteArray())
{
    const int length = payload.size();
    QByteArray out;
    out += char(length >> 16);
    out += char(length >> 8);
    out += char(length);
    out += char(type);
    out += char(flags);
    out += char((stream >> 24) & 0x7f);
    out += char(stream >> 16);
    out += char(stream >> 8);
    out += char(stream);
    return out + payload;
}

const QByteArray kClientPreface = "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n";

// The stream of the first HEADERS frame among the client's frames; 0 while
// none has come whole.
quint32 firstHeadersStream(const QByteArray &bytes)
{
    // Frames begin after the client preface. Each pass reads one 9-byte frame header and skips
    // that frame's payload, until it finds the first frame of type 1 (HEADERS).
    int at = kClientPreface.size();
    while (at + 9 <= bytes.size()) {
        const auto byte = [&](int i) { return quint32(quint8(bytes.at(at + i))); };
        const int length = int(byte(0) << 16 | byte(1) << 8 | byte(2));
        if (byte(3) == 0x1)
            return (byte(5) & 0x7f) << 24 | byte(6) << 16 | byte(7) << 8 | byte(8);
        at += 9 + length;
    }
    return 0;
}

class FloodServer : public QTcpServer
{
public:
    FloodServer(Http2Flood::Frames frames, const QSslCertificate &certificate, const QSslKey &key,
                std::shared_ptr<Http2Flood::Shared> shared)
        : m_frames(frames), m_certificate(certificate), m_key(key), m_shared(std::move(shared))
    {
        // Listens on a free loopback port; run() checks whether it listens and reads the port once
        // the constructor returns.
        listen(QHostAddress::LocalHost);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        // Overriding incomingConnection replaces QTcpServer's own socket creation, so the
        // descriptor goes straight into a QSslSocket, which does the server side of TLS with the
        // given certificate and key.
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        QSslConfiguration configuration = socket->sslConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(m_key);
        // Only h2 is offered by ALPN. A client that offers it gets HTTP/2; any other client gets
        // no protocol and is treated as HTTP/1.1 in read.
        configuration.setAllowedNextProtocols({QByteArrayLiteral("h2")});
        socket->setSslConfiguration(configuration);
        // Counted when the connection is accepted, before the handshake, so failed handshakes
        // count too.
        ++m_shared->counts.connections;
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QSslSocket::encrypted, socket, [this, socket] {
            // Under the mutex because the test thread reads the list through negotiated().
            QMutexLocker lock(&m_shared->mutex);
            m_shared->negotiated << socket->sslConfiguration().nextNegotiatedProtocol();
        });
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] { read(socket); });
        socket->startServerEncryption();
    }

private:
    void read(QSslSocket *socket)
    {
        // Once a socket is flooding, everything the client sends is read and dropped, so later
        // frames never start a second flood.
        if (socket->property("flooding").toBool()) {
            socket->readAll();
            return;
        }
        // The bytes so far are kept in a dynamic property, because the client's opening may arrive
        // over several readyRead signals.
        const QByteArray bytes = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", bytes);
        const bool h2 = socket->sslConfiguration().nextNegotiatedProtocol() == "h2";
        quint32 stream = 1;
        QByteArray opening;
        if (h2) {
            // An h2 connection must open with the client preface. Until a HEADERS frame header has
            // arrived, firstHeadersStream gives 0 and the read waits for more; bytes that do not
            // begin with the preface never get an answer.
            stream = bytes.startsWith(kClientPreface) ? firstHeadersStream(bytes) : 0;
            if (stream == 0)
                return;
            // Our settings (none), the client's acknowledged, and ":status
            // 200" (HPACK's static entry 8) as the reply's head.
            opening = frame(0x4, 0, 0) + frame(0x4, 0x1, 0) + frame(0x1, 0x4, stream, QByteArray(1, char(0x88)));
        } else if (!bytes.contains("\r\n\r\n")) {
            // Over HTTP/1.1 the flood starts once the blank line that ends the request head is in,
            // and it uses stream 1.
            return;
        }
        socket->setProperty("flooding", true);
        // An empty DATA frame is 9 bytes. 128 Ki copies make a block of 1,179,648 bytes, so flood
        // keeps up to four such blocks queued.
        const QByteArray one = m_frames == Http2Flood::Frames::EmptyData ? frame(0x0, 0, stream) : frame(0xfa, 0, stream);
        socket->write(opening);
        flood(socket, one.repeated(128 * 1024), &m_shared->counts);
    }

    Http2Flood::Frames m_frames;
    QSslCertificate m_certificate;
    QSslKey m_key;
    std::shared_ptr<Http2Flood::Shared> m_shared;
};

// The SOCKS5 command in the bytes after the greeting; false while they are
// not all in.
bool readSocksCommand(const QByteArray &bytes, FakeSocksProxy::Command *command)
{
    // At least five bytes are needed: version, command, a reserved byte, the address type, and the
    // first address byte (for type 3, the name's length).
    if (bytes.size() < 5)
        return false;
    const int type = quint8(bytes.at(3));
    int addressEnd = 0;
    QByteArray host;
    // Type 1 is IPv4, printed dotted; type 3 is a name whose length is its first byte; any other
    // type is read as 16 address bytes and kept as hex. Example: the name "a.io" gives addressEnd
    // 5+4 = 9, so the port is in bytes 9 and 10, and 11 bytes are needed.
    if (type == 1) {
        addressEnd = 4 + 4;
        if (bytes.size() >= addressEnd)
            host = QByteArray::number(quint8(bytes.at(4))) + '.' + QByteArray::number(quint8(bytes.at(5))) + '.'
                   + QByteArray::number(quint8(bytes.at(6))) + '.' + QByteArray::number(quint8(bytes.at(7)));
    } else if (type == 3) {
        addressEnd = 5 + quint8(bytes.at(4));
        host = bytes.mid(5, quint8(bytes.at(4)));
    } else {
        addressEnd = 4 + 16;
        host = bytes.mid(4, 16).toHex();
    }
    // The two big-endian port bytes follow the address; until they are in, the command waits for
    // more bytes.
    if (bytes.size() < addressEnd + 2)
        return false;
    command->command = quint8(bytes.at(1));
    command->host = host;
    command->port = quint16(quint8(bytes.at(addressEnd)) << 8 | quint8(bytes.at(addressEnd + 1)));
    return true;
}

} // namespace

HostileConnectProxy::HostileConnectProxy(Body body)
{
    // The lambdas run on the peer thread and each holds its own copy of the shared_ptr, so the
    // counts stay alive as long as any of them does, and the lambdas never touch this.
    std::shared_ptr<PeerCounts> counts = m_counts;
    m_thread.begin([body, counts] {
        auto *server = new QTcpServer;
        onEachConnection(server, [body, counts](QTcpSocket *socket) {
            ++counts->connections;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body, counts] {
                const QByteArray request = socket->property("received").toByteArray() + socket->readAll();
                socket->setProperty("received", request);
                // The reply starts only once the whole head has arrived, and only once per
                // connection; later bytes are still stored but get no second reply.
                if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                const QByteArray payload(16 * 1024, 'x');
                const bool chunked = body == Body::Chunked;
                // The announced 10^12 bytes, or chunked coding with no last chunk, promise a body
                // that flood supplies for up to kFloodMs. Each chunk's size, 4000 in hex, is 16384
                // bytes, the payload's size.
                socket->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"
                              + QByteArray(chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                                                   : "Content-Length: 1000000000000\r\n\r\n"));
                flood(socket, chunked ? "4000\r\n" + payload + "\r\n" : payload, counts.get());
            });
        });
        server->listen(QHostAddress::LocalHost);
        return server;
    });
}

QString HostileConnectProxy::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_thread.port());
}

Http2Flood::Http2Flood(Frames frames, const QSslCertificate &certificate, const QSslKey &key)
{
    std::shared_ptr<Shared> shared = m_shared;
    m_thread.begin([frames, certificate, key, shared] { return new FloodServer(frames, certificate, key, shared); });
}

QString Http2Flood::url(const QByteArray &path) const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_thread.port()) + QString::fromLatin1(path);
}

QList<QByteArray> Http2Flood::negotiated() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->negotiated;
}

FakeSocksProxy::FakeSocksProxy(Mode mode)
{
    std::shared_ptr<Shared> shared = m_shared;
    m_thread.begin([mode, shared] {
        auto *server = new QTcpServer;
        onEachConnection(server, [mode, shared](QTcpSocket *socket) {
            ++shared->counts.connections;
            // A silent proxy counts the connection and then never reads from it or writes to it.
            if (mode == Mode::Silent)
                return;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, shared] {
                QByteArray bytes = socket->property("received").toByteArray() + socket->readAll();
                if (!socket->property("greeted").toBool()) {
                    // The greeting is two bytes, then as many method bytes as the second byte
                    // says; for example, 05 01 00 is three bytes. Until all of them are in, the
                    // bytes are stored and the read waits.
                    if (bytes.size() < 2 || bytes.size() < 2 + quint8(bytes.at(1))) {
                        socket->setProperty("received", bytes);
                        return;
                    }
                    // The greeting is removed, so what remains begins with the command request.
                    bytes.remove(0, 2 + quint8(bytes.at(1)));
                    socket->setProperty("greeted", true);
                    // No authentication.
                    socket->write(QByteArray::fromHex("0500"));
                }
                // The remainder is stored, so a command split over several reads builds up.
                socket->setProperty("received", bytes);
                Command command;
                if (!readSocksCommand(bytes, &command))
                    return;
                {
                    QMutexLocker lock(&shared->mutex);
                    shared->commands << command;
                }
                // "Connection not allowed by ruleset".
                socket->write(QByteArray::fromHex("05020001000000000000"));
                // disconnectFromHost lets the queued refusal be written before the connection
                // closes.
                socket->disconnectFromHost();
            });
        });
        server->listen(QHostAddress::LocalHost);
        return server;
    });
}

QString FakeSocksProxy::url() const
{
    return QStringLiteral("socks5://127.0.0.1:%1").arg(m_thread.port());
}

QList<FakeSocksProxy::Command> FakeSocksProxy::commands() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->commands;
}
