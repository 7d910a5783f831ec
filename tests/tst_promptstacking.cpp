// The shared prompt over the window it blocks, on a real X server with no
// window manager (an Xvfb of the test's own): the prompt is the main
// window's transient and stands above it in the server's stacking order,
// also when it was shown before and the window was raised since (the
// language chosen in the tray), and a second start of the program, which
// brings the window up, brings the prompt up with it. The stacking order and
// the transient are read from the X server by xwininfo and xprop.
#include "common/programrunner.h"
#include "common/testenv.h"

#include "Form/Dialogs/appglobals.h"
#include "Form/Dialogs/prompt.h"
#include "Form/FormMainWidget/mainwidget.h"
#include "helper/singleapplication.h"
#include "src/brontel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// Runs an X11 tool against the test's server; its output.
QString xtool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(5000))
        return QString();
    return QString::fromLatin1(tool.readAllStandardOutput());
}

// The top-level windows of the server, the top-most first (xwininfo lists
// the root's children so).
QList<WId> stackingOrder()
{
    QList<WId> order;
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "), QRegularExpression::MultilineOption);
    auto it = child.globalMatch(xtool("xwininfo", {"-root", "-children"}));
    while (it.hasNext())
        order << WId(it.next().captured(1).toULongLong(nullptr, 16));
    return order;
}

// The window the server names as the window's transient parent; 0 for none.
WId transientFor(WId window)
{
    const QString text = xtool("xprop", {"-id", QString::number(window), "WM_TRANSIENT_FOR"});
    const QRegularExpressionMatch match = QRegularExpression("window id # (0x[0-9a-f]+)").match(text);
    return match.hasMatch() ? WId(match.captured(1).toULongLong(nullptr, 16)) : 0;
}

bool above(WId upper, WId lower)
{
    const QList<WId> order = stackingOrder();
    const int up = order.indexOf(upper);
    const int low = order.indexOf(lower);
    return up >= 0 && low >= 0 && up < low;
}

QString g_noServer;

} // namespace

class TestPromptStacking : public QObject
{
    Q_OBJECT

public:
    explicit TestPromptStacking(const TestUser &user) : m_user(user) {}

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();
    void languagePromptStandsAboveTheWindow();
    void secondStartBringsThePromptUpWithTheWindow();

private:
    // Runs the prompt's modal loop through `show`, calling `step` every
    // 20 ms while the prompt is up and exposed, until it answers true; then
    // the prompt is answered. False when that did not happen in time.
    bool whilePromptIsUp(const std::function<void()> &show, const std::function<bool()> &step);

    const TestUser &m_user;
    std::unique_ptr<Brontel> m_window;
    MainWidget *m_pages = nullptr;
};

void TestPromptStacking::init()
{
    if (!g_noServer.isEmpty())
        QSKIP(qPrintable(g_noServer));
    SKIP_UNLESS_PRIVATE_NETWORK();
    QVERIFY(QDir().mkpath(m_user.sharedFolder()));
    QVERIFY(m_user.writeStartedSettings("us"));
    m_window.reset(new Brontel);
    m_pages = m_window->findChild<MainWidget *>();
    QVERIFY(m_pages);
    static_cast<SingleApplication *>(QCoreApplication::instance())->setMainWindow(m_window.get());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPromptStacking::cleanup()
{
    m_window.reset();
    m_pages = nullptr;
}

void TestPromptStacking::cleanupTestCase()
{
    AppGlobals::release();
}

bool TestPromptStacking::whilePromptIsUp(const std::function<void()> &show, const std::function<bool()> &step)
{
    Prompt *prompt = AppGlobals::prompt();
    bool done = false;
    QTimer look;
    QElapsedTimer clock;
    clock.start();
    connect(&look, &QTimer::timeout, this, [&] {
        if (!prompt->isVisible())
            return;
        const bool exposed = prompt->windowHandle() && prompt->windowHandle()->isExposed();
        if (clock.elapsed() > 15000 || (exposed && (done = step())))
            prompt->findChild<QPushButton *>("btnOk")->click();
    });
    look.start(20);
    show();
    return done;
}

// Chosen in the tray, a language is taken at the next start; the prompt
// saying so comes over the window, which the tray brought up first. The
// second time the prompt is shown from where the first left it.
void TestPromptStacking::languagePromptStandsAboveTheWindow()
{
    for (int round = 0; round < 2; ++round) {
        WId parent = 0;
        bool overWindow = false;
        const bool shown = whilePromptIsUp([&] { QMetaObject::invokeMethod(m_pages, "slotSwitchLanguage"); },
                                           [&] {
                                               const WId prompt = AppGlobals::prompt()->winId();
                                               parent = transientFor(prompt);
                                               overWindow = above(prompt, m_window->winId());
                                               return overWindow;
                                           });
        QVERIFY2(shown, qPrintable(QString("round %1: the prompt stays behind the window").arg(round)));
        QCOMPARE(AppGlobals::prompt()->promptText(), QString("Effect after reboot!"));
        QCOMPARE(parent, m_window->winId());
    }
}

// Something raised the window over its prompt (here the program itself);
// the user starts the program again to get at it: the window comes up, and
// its prompt over it.
void TestPromptStacking::secondStartBringsThePromptUpWithTheWindow()
{
    ProgramRunner second(m_user);
    bool covered = false;
    const bool uncovered = whilePromptIsUp(
        [&] {
            Prompt *prompt = AppGlobals::prompt();
            prompt->setPrompt("The video library could not be saved!");
            prompt->exec();
        },
        [&] {
            const WId prompt = AppGlobals::prompt()->winId();
            if (!covered) {
                m_window->raise();
                if (!above(m_window->winId(), prompt))
                    return false;
                covered = true;
                second.start();
                return false;
            }
            return second.process().state() == QProcess::NotRunning && above(prompt, m_window->winId());
        });
    QVERIFY(covered);
    QVERIFY2(second.waitForFinished(10000), qPrintable(second.output()));
    QVERIFY2(second.output().contains("Brontel already running."), qPrintable(second.output()));
    QVERIFY2(uncovered, "the prompt stays behind the window after a second start");
}

int main(int argc, char **argv)
{
    // The single-instance channel is named after the user's data folder,
    // fixed when the application object is made.
    TestUser user;
    // An X server of the test's own, with no window manager, on a display
    // number it chooses and tells on its output.
    QProcess xserver;
    xserver.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    QByteArray display;
    if (!xserver.waitForStarted(5000)) {
        g_noServer = "needs Xvfb (Debian's xvfb package)";
    } else {
        for (int i = 0; i < 100 && !xserver.canReadLine() && xserver.state() == QProcess::Running; ++i)
            xserver.waitForReadyRead(100);
        display = xserver.readLine().trimmed();
        if (display.isEmpty())
            g_noServer = "Xvfb did not start";
        else if (QStandardPaths::findExecutable("xwininfo").isEmpty() || QStandardPaths::findExecutable("xprop").isEmpty())
            g_noServer = "needs xwininfo and xprop (Debian's x11-utils package)";
    }
    if (!display.isEmpty()) {
        qputenv("DISPLAY", ":" + display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    {
        SingleApplication app(argc, argv);
        TestPromptStacking test(user);
        result = QTest::qExec(&test, argc, argv);
    }
    xserver.kill();
    xserver.waitForFinished(5000);
    return result;
}

#include "tst_promptstacking.moc"
