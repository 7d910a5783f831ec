// The program's online requests against peers that do their worst at full
// speed, each on a thread of its own: a proxy that answers CONNECT with 407
// and a body without end, and https services that flood HTTP/2 frames which
// carry nothing. Each request ends within a second of its deadline (a guide
// picture's is `outTime`), and the window's thread never waits on one.
#include "common/fakeonlineservice.h"
#include "common/gapmeter.h"
#include "common/hostilepeers.h"
#include "common/programrunner.h"
#include "common/testenv.h"
#include "common/testtls.h"

#include "Form/FormGuide/guidepictureloader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

const int kOutTimeSeconds = 2;
// The window must answer within 50 ms; the rest is room for a loaded
// machine and the sanitizers. A client reading one of these peers on the
// window's thread held it for seconds.
const qint64 kLongestPauseMs = 250;

enum class Peer { ProxyLength, ProxyChunked, FloodEmptyData, FloodUnknownFrames };

} // namespace

Q_DECLARE_METATYPE(Peer)

class TestOnlineDeadlines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureEndsAtItsDeadlineWhateverThePeerSends_data();
    void pictureEndsAtItsDeadlineWhateverThePeerSends();

private:
    std::unique_ptr<TestUser> m_user;
    std::unique_ptr<FakeOnlineService> m_service;
    TestCertificate m_identity;
};

void TestOnlineDeadlines::initTestCase()
{
    QVERIFY(m_identity.make());
}

void TestOnlineDeadlines::init()
{
    m_user.reset(new TestUser);
    m_service.reset(new FakeOnlineService);
    QVERIFY(m_service->isListening());
    m_service->configure(*m_user, {{"outTime", kOutTimeSeconds}});
}

void TestOnlineDeadlines::cleanup()
{
    m_service.reset();
    m_user.reset();
}

void TestOnlineDeadlines::pictureEndsAtItsDeadlineWhateverThePeerSends_data()
{
    QTest::addColumn<Peer>("peer");
    QTest::newRow("proxy: 407 and a trillion bytes") << Peer::ProxyLength;
    QTest::newRow("proxy: 407 and endless chunks") << Peer::ProxyChunked;
    QTest::newRow("HTTP/2 flood of empty DATA frames") << Peer::FloodEmptyData;
    QTest::newRow("HTTP/2 flood of frames of no known type") << Peer::FloodUnknownFrames;
}

void TestOnlineDeadlines::pictureEndsAtItsDeadlineWhateverThePeerSends()
{
    QFETCH(Peer, peer);
    ScopedEnvironment trust("SSL_CERT_FILE", m_identity.certificatePath().toLocal8Bit());
    const bool proxy = peer == Peer::ProxyLength || peer == Peer::ProxyChunked;
    std::unique_ptr<HostileConnectProxy> hostileProxy;
    std::unique_ptr<Http2Flood> flood;
    QString picture;
    if (proxy) {
        hostileProxy.reset(new HostileConnectProxy(peer == Peer::ProxyLength ? HostileConnectProxy::Body::Length
                                                                             : HostileConnectProxy::Body::Chunked));
        QVERIFY(hostileProxy->isListening());
        // The tunnel would lead to a sound picture, were it ever opened.
        picture = m_service->servePicture("/pic/a.png", QSize(30, 20)).replace("http:", "https:");
    } else {
        flood.reset(new Http2Flood(peer == Peer::FloodEmptyData ? Http2Flood::Frames::EmptyData
                                                                : Http2Flood::Frames::UnknownType,
                                   m_identity.certificate(), m_identity.key()));
        QVERIFY(flood->isListening());
        picture = flood->url("/pic/a.png");
    }
    ScopedEnvironment viaProxy("https_proxy", proxy ? hostileProxy->url().toUtf8() : QByteArray());

    GuidePictureLoader::instance()->beginGuide();
    QObject row;
    bool answered = false;
    qint64 answeredAfter = -1;
    QElapsedTimer clock;
    GapMeter gaps;
    clock.start();
    GuidePictureJob *job = GuidePictureLoader::instance()->request(QUrl(picture), 648, &row);
    QVERIFY(job);
    connect(job, &GuidePictureJob::ready, [&](const QImage &image) {
        answered = image.isNull();
        answeredAfter = clock.elapsed();
    });
    waitUntil([&] { return answeredAfter >= 0; }, kOutTimeSeconds * 1000 + 8000, 5);
    const qint64 longestPause = gaps.longestMs();

    QVERIFY2(answeredAfter >= 0, "the picture's request never ended");
    QVERIFY(answered);
    // Within a second of its deadline, with room for a loaded machine.
    QVERIFY2(answeredAfter <= kOutTimeSeconds * 1000 + 1500, qPrintable(QString::number(answeredAfter)));
    QVERIFY2(longestPause <= kLongestPauseMs, qPrintable(QString::number(longestPause)));
    // The peer did its worst: megabytes went out while the request lasted.
    const PeerCounts &counts = proxy ? hostileProxy->counts() : flood->counts();
    QVERIFY(counts.connections >= 1);
    if (proxy)
        QVERIFY2(counts.sent > 1024 * 1024, qPrintable(QString::number(counts.sent)));
    else
        // The service and its pictures gain nothing from HTTP/2.
        QVERIFY2(!flood->negotiated().contains("h2"), flood->negotiated().join(',').constData());
    QCOMPARE(GuidePictureLoader::instance()->busy(), 0);
}

QTEST_MAIN(TestOnlineDeadlines)
#include "tst_onlinedeadlines.moc"
