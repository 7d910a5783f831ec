// Hostile proxies and peers in the real program's environment: how long its
// window stops answering (a 20 ms timer on its GUI thread, preloaded), how
// long its start waits, and whether the headset's server answers:
//  - a proxy that answers CONNECT with 407 and a body without end, met by
//    the start-up's update check and guide (https `serverIp`), or by the
//    Guide tab's pictures alone (https pictures, the service itself plain);
//  - an https picture service that floods HTTP/2 frames carrying nothing
//    (empty DATA frames, or frames of no known type) on the Guide tab;
//  - a SOCKS proxy in all_proxy and http_proxy that takes connections and
//    never answers, or one where nothing listens, from the start.
// HOSTILE_PROGRAM names another build's program to measure (the bench's
// own peers and preloaded meters stay).
#include "hostile_bench.h"

#include "common/curlclient.h"
#include "common/fakeonlineservice.h"
#include "common/hostilepeers.h"
#include "common/nginxprocesses.h"
#include "common/testenv.h"
#include "common/testtls.h"
#include "common/windowgaps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <memory>

namespace {

enum class Peer { ProxyAtStart, ProxyOnGuideTab, FloodEmptyData, FloodUnknownFrames, SocksSilent, SocksDead };

// How long the window is watched once shown: the start-up's guide tries
// (three of outTime 3 s) and the Guide tab's pictures, or a few of a silent
// proxy's rounds.
const int kWatchMs = 12000;
// The window must answer within 50 ms; a loaded machine is given twice that.
const qint64 kPauseBoundMs = 100;

QList<QPair<QString, Peer>> peerCases()
{
    return {{"peer-proxy407-startup", Peer::ProxyAtStart},
            {"peer-proxy407-guidetab", Peer::ProxyOnGuideTab},
            {"peer-h2flood-empty-data", Peer::FloodEmptyData},
            {"peer-h2flood-unknown", Peer::FloodUnknownFrames},
            {"peer-socks-silent", Peer::SocksSilent},
            {"peer-socks-dead", Peer::SocksDead}};
}

// A port nothing listens on.
quint16 deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

} // namespace

QStringList hostilePeerCaseNames()
{
    QStringList names;
    for (const auto &entry : peerCases())
        names << entry.first;
    return names;
}

void hostilePeer(const TestUser &user, FakeOnlineService &service, const QString &name)
{
    Peer peer = Peer::ProxyAtStart;
    for (const auto &entry : peerCases()) {
        if (entry.first == name)
            peer = entry.second;
    }
    TestCertificate identity;
    if (!identity.make())
        return report(name, "NOT RUN (no certificate)", 0, {});
    std::unique_ptr<HostileConnectProxy> proxy;
    std::unique_ptr<Http2Flood> flood;
    std::unique_ptr<FakeSocksProxy> socks;
    QMap<QString, QString> environment{{"SSL_CERT_FILE", identity.certificatePath()}};
    QString serverIp = service.baseUrl();
    QStringList pictures;
    switch (peer) {
    case Peer::ProxyAtStart:
    case Peer::ProxyOnGuideTab:
        proxy.reset(new HostileConnectProxy(HostileConnectProxy::Body::Length));
        environment.insert("https_proxy", proxy->url());
        if (peer == Peer::ProxyAtStart)
            serverIp.replace("http:", "https:");
        for (int i = 0; i < 8; ++i)
            pictures << service.url("/pic/" + QByteArray::number(i) + ".png").replace("http:", "https:");
        break;
    case Peer::FloodEmptyData:
    case Peer::FloodUnknownFrames:
        flood.reset(new Http2Flood(peer == Peer::FloodEmptyData ? Http2Flood::Frames::EmptyData
                                                                : Http2Flood::Frames::UnknownType,
                                   identity.certificate(), identity.key()));
        for (int i = 0; i < 8; ++i)
            pictures << flood->url("/pic/" + QByteArray::number(i) + ".png");
        break;
    case Peer::SocksSilent:
    case Peer::SocksDead: {
        QString url = QStringLiteral("socks5://127.0.0.1:%1").arg(deadPort());
        if (peer == Peer::SocksSilent) {
            socks.reset(new FakeSocksProxy(FakeSocksProxy::Mode::Silent));
            url = socks->url();
        }
        environment.insert("all_proxy", url);
        environment.insert("http_proxy", url);
        break;
    }
    }
    QList<QPair<QString, QString>> rows;
    for (const QString &picture : qAsConst(pictures))
        rows.append({QStringLiteral("a picture"), picture});
    service.answer(FakeOnlineService::kGuidePath,
                   FakeReply::json(FakeOnlineService::guideReply({{"Pictures", rows, 0}})));
    service.answer(FakeOnlineService::kCheckUpdatePath, FakeReply::json(FakeOnlineService::errorReply("0")));
    service.configure(user, {{"outTime", 3}, {"serverIp", serverIp}});

    WindowGaps gaps(user.root() + "/window-gaps");
    NginxGuard guard(user.dataFolder());
    Subject program(user, true, {});
    const QString bin = QCoreApplication::applicationDirPath();
    program.setEnvironmentValue("LD_PRELOAD", bin + "/libbrontel_clickinjector.so " + bin + "/libbrontel_windowgapsmeter.so");
    program.setEnvironmentValue("BRONTEL_TEST_CLICK", "Brontel/tB_guide");
    program.setEnvironmentValue("BRONTEL_TEST_GAPS", gaps.path());
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        program.setEnvironmentValue(it.key(), it.value());
    QElapsedTimer clock;
    clock.start();
    if (!gaps.isValid() || !program.start())
        return report(name, "NOT RUN (no start)", 0, {});
    const bool shown = program.waitFor([&] { return gaps.measuring(); }, 60000);
    const qint64 shownMs = clock.elapsed();
    program.waitFor([] { return false; }, kWatchMs);
    const qint64 longest = gaps.longestMs();
    const int port = TestUser::iniValue(user.dataFolder() + "/Brontel.ini", "serverPort").toInt();
    const int list = port > 0 ? curl(QStringLiteral("http://127.0.0.1:%1/list").arg(port)).status : 0;
    const qint64 peak = program.peakKb();
    const bool clean = program.stop();

    QStringList figures{shown ? QStringLiteral("window longest pause %1 ms").arg(longest) : "WINDOW NEVER SHOWN",
                        QStringLiteral("shown %1 s after the start").arg(shownMs / 1000.0, 0, 'f', 1),
                        QStringLiteral("/list %1").arg(list)};
    if (proxy)
        figures << QStringLiteral("proxy: %1 connections, sent %2").arg(proxy->counts().connections).arg(mb(proxy->counts().sent));
    if (flood)
        figures << QStringLiteral("flood: %1 connections (%2), sent %3").arg(flood->counts().connections)
                       .arg(QString::fromLatin1(flood->negotiated().join('/'))).arg(mb(flood->counts().sent));
    if (socks)
        figures << QStringLiteral("socks: %1 connections").arg(socks->connections());
    figures << program.ending(clean);
    const bool held = shown && longest <= kPauseBoundMs && list == 200 && clean;
    report(name, held ? "held" : "NOT HELD", peak, figures);
}
