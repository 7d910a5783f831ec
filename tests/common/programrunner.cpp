/*
 * Starts the program as a separate process with the test user's environment and home, optionally
 * under prlimit, and stops it by SIGTERM or kill; the destructor kills any process still running.
 * Standard output and error are merged, and output() accumulates them and appends the user's log
 * file.
 */
#include "common/programrunner.h"

#include "common/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

ProgramRunner::ProgramRunner(const TestUser &user)
    : m_user(user)
{
    // Merged channels let a single readAll collect both streams.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ProgramRunner::~ProgramRunner()
{
    kill();
}

QString ProgramRunner::programPath()
{
    return QCoreApplication::applicationDirPath() + "/Brontel";
}

void ProgramRunner::setEnvironmentValue(const QString &name, const QString &value)
{
    m_extraEnvironment.append({name, value});
}

bool ProgramRunner::start(const QStringList &arguments)
{
    QProcessEnvironment environment;
    // The environment starts empty, so the test's own variables are not inherited; an entry
    // without '=' or starting with '=' is skipped, and "A=b=c" becomes A with the value "b=c".
    for (const QString &entry : m_user.environment()) {
        const int equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0)
            environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    // Inserted after the user's entries, so an extra overrides a user variable of the same name,
    // and a later extra overrides an earlier one.
    for (const auto &extra : qAsConst(m_extraEnvironment))
        environment.insert(extra.first, extra.second);
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_user.home());
    if (m_descriptorLimit > 0)
        m_process.start(QStringLiteral("prlimit"), QStringList{QStringLiteral("--nofile=%1:%2").arg(m_descriptorLimit).arg(m_hardDescriptorLimit),
                                                               QStringLiteral("--"), m_program} + arguments);
    else
        m_process.start(m_program, arguments);
    return m_process.waitForStarted(10000);
}

bool ProgramRunner::terminate(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    return waitForFinished(timeoutMs);
}

bool ProgramRunner::waitForFinished(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    return m_process.waitForFinished(timeoutMs);
}

void ProgramRunner::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waiting after kill lets QProcess see the process end before the runner goes on or is
    // destroyed.
    m_process.waitForFinished(5000);
}

QString ProgramRunner::output()
{
    // readAll consumes what it reads, so the output is kept across calls; the log file is read
    // fresh each time and always comes after the program's printed output, never interleaved with
    // it.
    m_output += m_process.readAll();
    QByteArray all = m_output;
    all += readWholeFile(m_user.dataFolder() + "/log.txt");
    return QString::fromUtf8(all);
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs, int pollMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is checked before any wait, so a condition that already holds returns at once;
    // the time limit is checked only after a failed check.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QTest::qWait(pollMs);
    }
    return true;
}
