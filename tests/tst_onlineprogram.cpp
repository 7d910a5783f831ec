// The real program with hostile proxies and peers in its environment: a
// SOCKS proxy in all_proxy and http_proxy serves the online requests alone
// (the headset's server listens and answers on its port, the announcements
// reach the LAN); a proxy that answers CONNECT with 407 and an endless body
// holds neither the start nor the window; a CA file that is a named pipe
// holds nothing; and an installer cut short by the program's end never lies
// under its own name.
#include "common/curlclient.h"
#include "common/fakeonlineservice.h"
#include "common/hostilepeers.h"
#include "common/nginxprocesses.h"
#include "common/programrunner.h"
#include "common/testenv.h"
#include "common/udplistener.h"
#include "common/windowgaps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/stat.h>

namespace {

const QByteArray kInstallerPath = "/files/VaroSetup";
const int kOutTimeSeconds = 3;
// The window must answer within 50 ms; the rest is room for a loaded
// machine and the sanitizers. The program that gave its sockets to the
// proxy, or read the hostile proxy on the window's thread, held it for
// seconds.
const qint64 kLongestPauseMs = 1000;

} // namespace

Q_DECLARE_METATYPE(FakeSocksProxy::Mode)

class TestOnlineProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ownSocketsUseNoProxy_data();
    void ownSocketsUseNoProxy();
    void hostileProxyHoldsNeitherTheStartNorTheWindow();
    void caFileThatIsAPipeHoldsNothing();
    void unfinishedInstallerNeverHasItsName_data();
    void unfinishedInstallerNeverHasItsName();

private:
    int serverPort() const;
    int listStatus() const;
    // Starts the program, measured by the gap meter, and waits until its
    // window is shown; false when it never is.
    bool startAndShow(ProgramRunner &program, WindowGaps &gaps, int timeoutMs);

    std::unique_ptr<TestUser> m_user;
    std::unique_ptr<FakeOnlineService> m_service;
};

void TestOnlineProgram::init()
{
    SKIP_UNLESS_PRIVATE_NETWORK();
    m_user.reset(new TestUser);
    QVERIFY(m_user->writeStartedSettings("us"));
    m_service.reset(new FakeOnlineService);
    QVERIFY(m_service->isListening());
    m_service->configure(*m_user, {{"outTime", kOutTimeSeconds}});
    m_service->answer(FakeOnlineService::kCheckUpdatePath, FakeReply::json(FakeOnlineService::errorReply("0")));
    m_service->answer(FakeOnlineService::kGuidePath,
                      FakeReply::json(FakeOnlineService::guideReply({{"First steps", {{"Put it on", ""}}, 0}})));
}

void TestOnlineProgram::cleanup()
{
    m_service.reset();
    m_user.reset();
}

int TestOnlineProgram::serverPort() const
{
    return TestUser::iniValue(m_user->dataFolder() + "/Brontel.ini", "serverPort").toInt();
}

int TestOnlineProgram::listStatus() const
{
    return curl(QStringLiteral("http://127.0.0.1:%1/list").arg(serverPort())).status;
}

bool TestOnlineProgram::startAndShow(ProgramRunner &program, WindowGaps &gaps, int timeoutMs)
{
    const QString bin = QCoreApplication::applicationDirPath();
    program.setEnvironmentValue("LD_PRELOAD", bin + "/libbrontel_clickinjector.so " + bin + "/libbrontel_windowgapsmeter.so");
    program.setEnvironmentValue("BRONTEL_TEST_CLICK", "Brontel/tB_guide");
    program.setEnvironmentValue("BRONTEL_TEST_GAPS", gaps.path());
    program.setEnvironmentValue("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    return gaps.isValid() && program.start() && waitUntil([&] { return gaps.measuring(); }, timeoutMs);
}

void TestOnlineProgram::ownSocketsUseNoProxy_data()
{
    QTest::addColumn<FakeSocksProxy::Mode>("mode");
    QTest::newRow("a proxy that refuses") << FakeSocksProxy::Mode::Refuse;
    QTest::newRow("a proxy that never answers") << FakeSocksProxy::Mode::Silent;
}

// As many desktops export it: a SOCKS proxy for everything. Given to Qt's
// sockets, it was asked to listen for the headset's server (BIND) and to
// carry the announcements (UDP ASSOCIATE), and a silent one held the window
// for seconds at a time.
void TestOnlineProgram::ownSocketsUseNoProxy()
{
    QFETCH(FakeSocksProxy::Mode, mode);
    FakeSocksProxy socks(mode);
    QVERIFY(socks.isListening());
    UdpListener listener;
    QVERIFY(listener.isListening());
    m_service->configure(*m_user, {{"outTime", kOutTimeSeconds}, {"UDPPort", listener.port()}});

    WindowGaps gaps(m_user->root() + "/window-gaps");
    NginxGuard guard(m_user->dataFolder());
    ProgramRunner program(*m_user);
    program.setEnvironmentValue("all_proxy", socks.url());
    program.setEnvironmentValue("http_proxy", socks.url());
    QVERIFY2(startAndShow(program, gaps, 30000), qPrintable(program.output()));

    QVERIFY2(waitUntil([&] { return listStatus() == 200; }, 5000), qPrintable(program.output()));
    const QByteArray announcement = "1$brontel$" + QByteArray::number(serverPort());
    QVERIFY2(listener.waitFor([&] { return !listener.receivedAs(announcement).isEmpty(); }, 5000),
             qPrintable(program.output()));
    for (const UdpListener::Datagram &datagram : listener.receivedAs(announcement))
        QCOMPARE(datagram.sender, QHostAddress(QStringLiteral("10.77.0.1")));
    // The Guide tab's fetch and a few announcements more, the window
    // measured throughout.
    listener.listenFor(2500);
    QVERIFY2(gaps.longestMs() <= kLongestPauseMs, qPrintable(QString::number(gaps.longestMs())));
    QCOMPARE(listStatus(), 200);

    // The online requests went to the proxy, as the environment asks, and
    // nothing else did.
    QVERIFY(socks.connections() >= 1);
    const QList<FakeSocksProxy::Command> commands = socks.commands();
    if (mode == FakeSocksProxy::Mode::Refuse)
        QVERIFY(!commands.isEmpty());
    for (const FakeSocksProxy::Command &command : commands) {
        QCOMPARE(command.command, 1);
        QCOMPARE(command.host, QByteArray("127.0.0.1"));
        QCOMPARE(command.port, m_service->port());
    }
    QVERIFY2(program.terminate(), qPrintable(program.output()));
    QCOMPARE(program.process().exitCode(), 0);
}

// The update check and the guide over https, through a proxy that answers
// CONNECT with 407 and a body without end: each ends at `outTime`, the
// window shows once the check has ended, and it keeps answering while the
// Guide tab's fetch meets the same proxy.
void TestOnlineProgram::hostileProxyHoldsNeitherTheStartNorTheWindow()
{
    HostileConnectProxy proxy(HostileConnectProxy::Body::Length);
    QVERIFY(proxy.isListening());
    m_service->configure(*m_user, {{"outTime", kOutTimeSeconds},
                                   {"serverIp", QStringLiteral("https://127.0.0.1:%1").arg(m_service->port())}});
    WindowGaps gaps(m_user->root() + "/window-gaps");
    NginxGuard guard(m_user->dataFolder());
    ProgramRunner program(*m_user);
    program.setEnvironmentValue("https_proxy", proxy.url());
    QElapsedTimer clock;
    clock.start();
    // The check's outTime, and a few seconds for the start itself.
    QVERIFY2(startAndShow(program, gaps, kOutTimeSeconds * 1000 + 6000), qPrintable(program.output()));
    const qint64 shownAfter = clock.elapsed();
    QVERIFY2(waitUntil([&] { return program.output().contains("test click delivered"); }, 5000),
             qPrintable(program.output()));
    // The Guide tab's fetch runs into the proxy meanwhile.
    QTest::qWait(kOutTimeSeconds * 1000);
    QVERIFY2(gaps.longestMs() <= kLongestPauseMs, qPrintable(QString::number(gaps.longestMs())));
    QCOMPARE(listStatus(), 200);
    QVERIFY2(proxy.counts().connections >= 2, qPrintable(QString::number(proxy.counts().connections)));
    QVERIFY2(proxy.counts().sent > 1024 * 1024, qPrintable(QString::number(proxy.counts().sent)));
    QVERIFY2(program.output().contains("no answer within"), qPrintable(program.output()));
    QVERIFY2(program.terminate(), qPrintable(program.output()));
    qDebug() << "window shown" << shownAfter << "ms after the start";
}

// OpenSSL would open the pipe and wait for a writer for good.
void TestOnlineProgram::caFileThatIsAPipeHoldsNothing()
{
    const QString pipe = m_user->root() + "/ca.pem";
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    m_service->configure(*m_user, {{"outTime", kOutTimeSeconds},
                                   {"serverIp", QStringLiteral("https://127.0.0.1:%1").arg(m_service->port())}});
    WindowGaps gaps(m_user->root() + "/window-gaps");
    NginxGuard guard(m_user->dataFolder());
    ProgramRunner program(*m_user);
    program.setEnvironmentValue("SSL_CERT_FILE", pipe);
    QVERIFY2(startAndShow(program, gaps, 15000), qPrintable(program.output()));
    QVERIFY2(waitUntil([&] { return listStatus() == 200; }, 5000), qPrintable(program.output()));
    QVERIFY2(waitUntil([&] { return program.output().contains("is not read: a named pipe"); }, 5000),
             qPrintable(program.output()));
    // Nothing went out without the bundle the user named.
    QCOMPARE(m_service->requests().size(), 0);
    QVERIFY2(program.terminate(), qPrintable(program.output()));
}

void TestOnlineProgram::unfinishedInstallerNeverHasItsName_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGKILL") << int(SIGKILL);
}

// The start-up offer taken, the installer stalls after 64 KiB of its 1 MiB,
// and the program is ended: however it ends, nothing under the installer's
// name is left to be taken for a whole one.
void TestOnlineProgram::unfinishedInstallerNeverHasItsName()
{
    QFETCH(int, signal);
    const qint64 sent = 64 * 1024;
    m_service->answer(FakeOnlineService::kCheckUpdatePath, FakeReply::json(FakeOnlineService::versionReply(
        "2.2.0", "notes", m_service->url(kInstallerPath), 0)));
    m_service->answer(kInstallerPath, FakeReply::stalling(QByteArray(int(sent), 'x'), 0, 1024 * 1024));
    NginxGuard guard(m_user->dataFolder());
    ProgramRunner program(*m_user);
    program.setEnvironmentValue("LD_PRELOAD", QCoreApplication::applicationDirPath() + "/libbrontel_clickinjector.so");
    program.setEnvironmentValue("BRONTEL_TEST_CLICK", "VaroHomeUpdateDesc/BNUpdate");
    program.setEnvironmentValue("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    QVERIFY(program.start());

    const QString folder = m_user->dataFolder() + "/update";
    const auto written = [&] {
        qint64 largest = 0;
        for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            largest = qMax(largest, entry.size());
        return largest;
    };
    QVERIFY2(waitUntil([&] { return written() == sent; }, 20000), qPrintable(program.output()));
    ::kill(pid_t(program.process().processId()), signal);
    QVERIFY(program.waitForFinished(10000));

    const QString installer = folder + "/VaroUpdate2.2.0";
    QVERIFY2(!QFileInfo::exists(installer), qPrintable(QDir(folder).entryList(QDir::Files).join(',')));
    // Ended as asked, it leaves nothing of the download at all.
    if (signal == SIGTERM)
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

QTEST_GUILESS_MAIN(TestOnlineProgram)
#include "tst_onlineprogram.moc"
