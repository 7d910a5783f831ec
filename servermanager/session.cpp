#include "servermanager/session.h"

#include "servermanager/headsetrequest.h"
#include "servermanager/httpparser.h"
#include "servermanager/httpresponse.h"
#include "servermanager/tcpconnection.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QThread>

namespace LanHttpServer {

namespace {

// Bytes a local socket reads ahead for the parser; more wait in the kernel.
constexpr qint64 kReadBufferBytes = kMaxHeadBytes + kMaxBodyBytes;

} // namespace

Session::Session(const QPointer<QIODevice> &socket_, const QHostAddress &peerAddress, const ServerLimits &limits_,
                 ConnectionClock *clock)
    : socket(socket_)
    , m_ownClock(clock ? nullptr : std::make_unique<ConnectionClock>(limits_))
    , m_clock(clock ? clock : m_ownClock.get())
    , m_peerAddress(peerAddress)
    , m_limits(limits_)
    , m_link(std::make_shared<SessionLink>())
{
    m_link->session = this;
    m_clock->enter(this, 0, Stage::ReadingHead);

    if (!socket)
        return;
    socket->setParent(this);
    connect(socket, &QIODevice::readyRead, this, &Session::onReadyRead, Qt::DirectConnection);
    connect(socket, &QIODevice::bytesWritten, this, &Session::onBytesWritten, Qt::DirectConnection);
    if (auto *tcp = qobject_cast<TcpConnection *>(socket.data())) {
        // The descriptor is closed by now: nothing may wait on it any more.
        connect(tcp, &TcpConnection::disconnected, this, [this] {
            m_directFile = nullptr;
            deleteLater();
        });
        connect(tcp, &TcpConnection::writable, this, &Session::sendFileDirectly);
    } else if (auto *local = qobject_cast<QLocalSocket *>(socket.data())) {
        local->setReadBufferSize(kReadBufferBytes);
        connect(local, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    }
}

Session::Session(const QPointer<QIODevice> &socket_, const ServerLimits &limits_, ConnectionClock *clock)
    : Session(socket_, QHostAddress(), limits_, clock)
{
}

Session::~Session()
{
    {
        QMutexLocker lock(&m_link->mutex);
        m_link->session = nullptr;
    }
    m_clock->leave(this, 0);
    m_directFile = nullptr;
    replySource.reset();
    if (socket) {
        socket->disconnect(this);
        delete socket.data();
    }
}

void Session::start()
{
    if (socket && socket->bytesAvailable() > 0)
        onReadyRead();
}

void Session::onReadyRead()
{
    if (!socket)
        return;
    // One request per connection: what follows it, what the client still
    // sends after its head was refused (the refusal must not be refused
    // again, which would drop the connection before its reply goes out),
    // and what comes while the session closes, is read and dropped.
    if (stage() != Stage::ReadingHead || replied) {
        socket->readAll();
        return;
    }
    m_clock->progress(this, 0);
    buffer += socket->readAll();
    inspectionBufferSetup1();
}

void Session::inspectionBufferSetup1()
{
    ParseResult result = parseRequest(buffer);
    switch (result.status) {
    case ParseResult::Incomplete:
        return;
    case ParseResult::BadRequest:
        qDebug().noquote() << "LanHttpServer::Session::inspectionBuffer:" << escapeForLog(QString::fromLatin1(result.diagnostic))
                           << peerText(m_peerAddress) << result.errorStatus;
        reject(result.errorStatus);
        return;
    case ParseResult::Complete:
        break;
    }
    buffer.clear();
    serve(result.request);
}

// A request read by the server's head reader comes here at once: its
// inspection starts from the request as read, not from its bytes again.
void Session::serve(const Request &request)
{
    m_request = request;
    m_request.peerAddress = m_peerAddress;
    // HEAD is answered as GET is, but with the head of the reply alone.
    m_headOnly = m_request.method == QLatin1String("HEAD");
    m_clock->enter(this, 0, Stage::Handled);
    inspectionBufferSetup2();
}

void Session::inspectionBufferSetup2()
{
    if (!acceptedCallback) {
        qDebug() << "LanHttpServer::Session::inspectionBuffer: error4";
        reject(503);
        return;
    }
    acceptedCallback(m_request, replyChannel());
}

bool Session::beginReply(const char *operation)
{
    // The socket belongs to the server thread; other threads answer through
    // a ReplyChannel, which queues the reply there.
    Q_ASSERT(QThread::currentThread() == thread());
    if (replied) {
        qDebug().noquote() << QStringLiteral("LanHttpServer::Session::%1: already reply").arg(QLatin1String(operation));
        return false;
    }
    replied = true;
    if (!socket || m_closing) {
        qDebug().noquote() << QStringLiteral("LanHttpServer::Session::%1: error1").arg(QLatin1String(operation));
        deleteLater();
        return false;
    }
    return true;
}

void Session::replyText(const QString &replyData)
{
    if (beginReply("replyText"))
        sendContent(kTextContentType, replyData.toUtf8());
}

void Session::replyJsonObject(const QJsonObject &jsonObject)
{
    if (beginReply("replyJsonObject"))
        sendContent(kJsonContentType, QJsonDocument(jsonObject).toJson(QJsonDocument::Compact));
}

void Session::replyJsonBytes(const QByteArray &json)
{
    if (beginReply("replyJsonBytes"))
        sendContent(kJsonContentType, json);
}

void Session::replyJsonArray(const QJsonArray &jsonArray)
{
    if (beginReply("replyJsonArray"))
        sendContent(kJsonContentType, QJsonDocument(jsonArray).toJson(QJsonDocument::Compact));
}

void Session::replyImage(const QImage &image)
{
    if (!beginReply("replyImage"))
        return;
    auto buffer = std::make_unique<QBuffer>();
    if (!buffer->open(QIODevice::ReadWrite)) {
        qDebug() << "LanHttpServer::Session::replyImage: open buffer error";
        sendWhole(errorReply(500));
        return;
    }
    if (!image.save(buffer.get(), "PNG")) {
        qDebug() << "LanHttpServer::Session::replyImage: save image to buffer error";
        sendWhole(errorReply(500));
        return;
    }
    buffer->seek(0);
    const qint64 size = buffer->size();
    sendWithBody(replyHead(200, contentFields("image/png", size)), std::move(buffer), size);
}

void Session::replyError(qint64 errorcode)
{
    if (!beginReply("replyError"))
        return;
    sendWhole(errorReply(int(errorcode)));
    emit sglErrorcode(errorcode);
}

void Session::reject(int status)
{
    if (replied || m_closing || !socket) {
        deleteLater();
        return;
    }
    replied = true;
    sendWhole(errorReply(status));
}

// The client sees the end of the reply at once; a TCP connection is then
// held, without the session, until its client closes.
void Session::finish()
{
    m_closing = true;
    m_clock->leave(this, 0);
    m_directFile = nullptr;
    replySource.reset();
    auto *tcp = qobject_cast<TcpConnection *>(socket.data());
    if (tcp && m_linger && tcp->shutdownSending())
        m_linger(tcp->release(), m_peerAddress);
    else if (auto *local = qobject_cast<QLocalSocket *>(socket.data()))
        local->disconnectFromServer();
    deleteLater();
}

void Session::dropConnection(const char *reason)
{
    qDebug().noquote() << "LanHttpServer::Session:" << QLatin1String(reason) << peerText(m_peerAddress);
    m_closing = true;
    m_clock->leave(this, 0);
    m_directFile = nullptr;
    replySource.reset();
    if (auto *tcp = qobject_cast<TcpConnection *>(socket.data()))
        tcp->abort();
    else if (auto *local = qobject_cast<QLocalSocket *>(socket.data()))
        local->abort();
    deleteLater();
}

// A client whose whole request arrived waits for a reply, however long its
// handler takes: it is told that the server is busy rather than left with a
// closed connection. Any other connection out of time is only closed.
void Session::stageExpired(qintptr, Stage stage)
{
    if (stage == Stage::Handled && !replied && !m_closing) {
        qDebug().noquote() << "LanHttpServer::Session: no reply in time" << peerText(m_peerAddress);
        reject(503);
        return;
    }
    dropConnection(stage == Stage::ReadingHead && !buffer.isEmpty() ? "request head too slow" : "idle timeout");
}

} // namespace LanHttpServer
