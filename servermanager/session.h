#pragma once

#include "servermanager/byterange.h"
#include "servermanager/connectionclock.h"
#include "servermanager/httprequest.h"
#include "servermanager/replychannel.h"
#include "servermanager/serverlimits.h"

#include <QByteArray>
#include <QHostAddress>
#include <QImage>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QFile;

namespace LanHttpServer {

struct FileValidators;

// One connection with a place among those served. It lives on the server
// thread, which alone touches its socket: it hands a copy of its request to
// the manager, writes one reply and ends (deleting itself). A TCP
// connection comes with its request read already; one over a local socket
// reads its own. It also ends when the peer disconnects, on a malformed or
// oversized request, or when its stage's time runs out (ConnectionClock).
class Session : public QObject, private ConnectionClock::Owner
{
    Q_OBJECT

public:
    using AcceptedCallback = std::function<void(const Request &, const ReplyChannel &)>;
    // Takes a TCP connection whose reply is out and whose sending side is
    // shut, to hold until its client closes.
    using LingerHandler = std::function<void(qintptr descriptor, const QHostAddress &peer)>;

    // The socket becomes the session's and goes with it. Its time limits run
    // on the server's clock, or on one of its own when none is given.
    Session(const QPointer<QIODevice> &socket, const QHostAddress &peerAddress,
            const ServerLimits &limits = ServerLimits(), ConnectionClock *clock = nullptr);
    // A connection over a local socket, which has no peer address.
    explicit Session(const QPointer<QIODevice> &socket, const ServerLimits &limits = ServerLimits(),
                     ConnectionClock *clock = nullptr);
    ~Session() override;

    void setAcceptedCallback(const AcceptedCallback &callback) { acceptedCallback = callback; }
    // Files are sent only from inside this folder; empty: from anywhere.
    void setServedFolder(const QString &folder) { m_servedFolder = folder; }
    // Without one, a connection closes as soon as its reply is out.
    void setLingerHandler(const LingerHandler &handler) { m_linger = handler; }
    // Reads its request from what has arrived and what follows; called once
    // the manager has adopted the session.
    void start();
    // Answers a request that was read for it.
    void serve(const Request &request);

    QString target() const { return m_request.target; }
    QHostAddress peerAddress() const { return m_peerAddress; }
    // Its reply is out, or it was dropped: it holds its place no longer.
    bool isClosing() const { return m_closing; }

    // A channel for answering this connection from any thread.
    ReplyChannel replyChannel() const { return ReplyChannel(m_link); }

signals:
    void sglErrorcode(qint64 errorcode);

public slots:
    // Each writes one reply; any later reply on the session is ignored. Only
    // the server thread may call them: handler threads use a ReplyChannel.
    void replyText(const QString &replyData);
    void replyJsonObject(const QJsonObject &jsonObject);
    void replyJsonBytes(const QByteArray &json);
    void replyJsonArray(const QJsonArray &jsonArray);
    void replyFile(const QString &filePath, const LanHttpServer::ByteRange &range);
    void replyImage(const QImage &image);
    void replyImageFile(const QString &filePath);
    void replyError(qint64 errorcode);

private:
    std::optional<Stage> stage() const { return m_clock->stageOf(this, 0); }
    void stageExpired(qintptr id, Stage stage) override;
    void onReadyRead();
    void inspectionBufferSetup1();
    void inspectionBufferSetup2();
    void onBytesWritten(qint64 bytes);

    bool beginReply(const char *operation);
    std::unique_ptr<QFile> openForReply(const QString &filePath, const char *operation);
    bool answeredUnchanged(const FileValidators &validators);
    void sendWhole(const QByteArray &message);
    // A 200 reply with a body held in memory.
    void sendContent(const QByteArray &contentType, const QByteArray &body);
    void sendWithBody(const QByteArray &head, std::unique_ptr<QIODevice> source, qint64 bodyLength);
    void sendMore();
    bool canSendFileDirectly() const;
    void sendFileDirectly();
    void copyRestOfFile();
    void reject(int status);
    void finish();
    void dropConnection(const char *reason);

    QPointer<QIODevice> socket;
    AcceptedCallback acceptedCallback;
    LingerHandler m_linger;
    std::unique_ptr<ConnectionClock> m_ownClock;
    ConnectionClock *m_clock;
    QByteArray buffer;
    Request m_request;
    // A HEAD request: every reply goes without its body.
    bool m_headOnly = false;
    bool replied = false;
    bool m_closing = false;
    qint64 pendingBytes = 0;
    std::unique_ptr<QIODevice> replySource;
    qint64 m_sourceRemaining = 0;
    // A file body goes from the file to the socket by the system, once the
    // socket has written the head: no byte passes through the program.
    QFile *m_directFile = nullptr;
    qint64 m_directOffset = 0;
    QHostAddress m_peerAddress;
    QString m_servedFolder;
    ServerLimits m_limits;
    std::shared_ptr<SessionLink> m_link;
};

} // namespace LanHttpServer
