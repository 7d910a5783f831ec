// nginx ends with the real program however the program ends: killed
// outright, or gone with its display. A user who sees the program gone must
// be able to trust that the shared folder is no longer served.
#include "common/curlclient.h"
#include "common/nginxprocesses.h"
#include "common/programrunner.h"
#include "common/testenv.h"

#include <QProcess>
#include <QTest>

namespace {

// How long after the program's end nothing may serve the folder any more.
const int kGoneWithinMs = 3000;

// Whether anything answers HTTP on the port of this machine.
bool served(int port)
{
    return curl(QStringLiteral("http://127.0.0.1:%1/list.json").arg(port), {"--max-time", "2"}).status != 0;
}

} // namespace

class TestNginxLifetime : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void endsWhenTheProgramIsKilled();
    void endsWhenTheDisplayIsLost();

private:
    // Starts the program, waits until its nginx serves the shared folder
    // and gives its port; 0 when that did not happen.
    int startServing(ProgramRunner &program);
    // Waits as long as the user would, then checks that nothing serves.
    void checkNothingServes(int port);

    TestUser *m_user = nullptr;
    NginxGuard *m_guard = nullptr;
};

void TestNginxLifetime::init()
{
    m_user = new TestUser;
    QVERIFY(m_user->isValid());
    QVERIFY(m_user->useEarlierSharedFolder());
    m_guard = new NginxGuard(m_user->root());
}

void TestNginxLifetime::cleanup()
{
    delete m_guard;
    m_guard = nullptr;
    delete m_user;
    m_user = nullptr;
}

int TestNginxLifetime::startServing(ProgramRunner &program)
{
    if (!program.start())
        return 0;
    const QString ini = m_user->dataFolder() + "/Brontel.ini";
    int port = 0;
    const bool up = waitUntil([&] {
        port = TestUser::iniValue(ini, "NginxPport").toInt();
        return program.output().contains("main window shown") && port > 0
            && !nginxProcessesUnder(m_user->root()).isEmpty() && served(port);
    }, 30000);
    if (!up) {
        qWarning().noquote() << program.output();
        return 0;
    }
    return port;
}

void TestNginxLifetime::checkNothingServes(int port)
{
    QTest::qWait(kGoneWithinMs);
    QVERIFY2(!served(port), "nginx still serves the shared folder");
    QCOMPARE(nginxProcessesUnder(m_user->root()), QList<qint64>());
}

void TestNginxLifetime::endsWhenTheProgramIsKilled()
{
    SKIP_UNLESS_PRIVATE_NETWORK();
    ProgramRunner program(*m_user);
    const int port = startServing(program);
    QVERIFY(port > 0);

    // SIGKILL: nothing of the program runs any more, no handler, no
    // destructor.
    program.kill();
    QCOMPARE(program.process().exitStatus(), QProcess::CrashExit);
    checkNothingServes(port);
}

void TestNginxLifetime::endsWhenTheDisplayIsLost()
{
    SKIP_UNLESS_PRIVATE_NETWORK();
    // An X server of the test's own, on a display number it chooses itself
    // and tells on its output; reached only through its local socket.
    QProcess xserver;
    xserver.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    if (!xserver.waitForStarted(5000))
        QSKIP("needs Xvfb (Debian's xvfb package)");
    QVERIFY(waitUntil([&] { return xserver.canReadLine() || xserver.state() != QProcess::Running; }, 10000));
    const QByteArray display = xserver.readLine().trimmed();
    QVERIFY2(!display.isEmpty(), xserver.readAllStandardError().constData());

    ProgramRunner program(*m_user);
    program.setEnvironmentValue("QT_QPA_PLATFORM", "xcb");
    program.setEnvironmentValue("DISPLAY", ":" + QString::fromLatin1(display));
    const int port = startServing(program);
    QVERIFY(port > 0);

    // The display goes away under the running program (a session that
    // ended, an X server that crashed): Qt ends the program on the spot,
    // past the main window's shut-down.
    xserver.kill();
    QVERIFY(xserver.waitForFinished(5000));
    QVERIFY2(program.waitForFinished(kGoneWithinMs), qPrintable(program.output()));
    checkNothingServes(port);
}

QTEST_GUILESS_MAIN(TestNginxLifetime)
#include "tst_nginxlifetime.moc"
