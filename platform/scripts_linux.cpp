#include "platform/scripts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace platform {

QString scriptFileName(const QString &baseName)
{
    return baseName + QStringLiteral(".sh");
}

ScriptRun runScript(const QString &path, int timeoutMs)
{
    ScriptRun run;
    const QByteArray script = QFile::encodeName(path);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);

    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // A server started from the script outlives the program: it must not
    // keep the program's listening sockets or files open.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // Its own session, so no terminal the program may have reaches it, and
    // default signal handling, whatever the program installed.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    ::posix_spawnattr_setsigmask(&attributes, &noSignals);
    ::posix_spawnattr_setsigdefault(&attributes, &allSignals);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char shell[] = "/bin/sh";
    char *argv[] = {shell, const_cast<char *>(script.constData()), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return run;
    run.started = true;

    QElapsedTimer clock;
    clock.start();
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            run.finished = true;
            break;
        }
        if (ended < 0 && errno != EINTR)
            return run;
        if (clock.elapsed() >= timeoutMs) {
            // The session leader's group holds the shell and whatever it
            // started in the foreground.
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return run;
        }
        QThread::msleep(5);
    }
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

namespace {

// What a forked child of this multi-threaded program does before it runs
// the shell: only calls that are safe between fork and exec.
[[noreturn]] void becomeTiedChild(pid_t program, char *const argv[], int lastDescriptor)
{
    // The program's own handlers (the end request's pipe) must not run here,
    // and the server gets the default handling, whatever the program set.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    // Set, then checked: a program that ended before the setting took
    // effect would never send the signal.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != program)
        ::_exit(127);
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0)
        ::_exit(127);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (::syscall(SYS_close_range, STDERR_FILENO + 1, ~0U, 0) != 0) {
        for (int fd = STDERR_FILENO + 1; fd <= lastDescriptor; ++fd)
            ::close(fd);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve("/bin/sh", argv, environ);
    ::_exit(127);
}

} // namespace

qint64 startScriptTiedToProgram(const QString &path)
{
    const QByteArray script = QFile::encodeName(path);
    char shell[] = "/bin/sh";
    char *argv[] = {shell, const_cast<char *>(script.constData()), nullptr};
    // Known before the fork: the child may not ask for it afterwards.
    rlimit files {};
    int lastDescriptor = 1023;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        lastDescriptor = int(qMin<rlim_t>(files.rlim_cur, 1 << 20)) - 1;
    const pid_t program = ::getpid();

    // No signal reaches the child before it has put the default handling
    // back.
    sigset_t all;
    sigfillset(&all);
    sigset_t previous;
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0)
        becomeTiedChild(program, argv, lastDescriptor);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return pid > 0 ? qint64(pid) : 0;
}

ChildState childState(qint64 pid)
{
    ChildState state;
    if (pid <= 0) {
        state.ended = true;
        return state;
    }
    int status = 0;
    pid_t ended;
    do {
        ended = ::waitpid(pid_t(pid), &status, WNOHANG);
    } while (ended < 0 && errno == EINTR);
    if (ended == 0)
        return state;
    // Reaped now, or not a child of ours (any more).
    state.ended = true;
    if (ended == pid && WIFEXITED(status))
        state.exitCode = WEXITSTATUS(status);
    return state;
}

void endChild(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
        return;
    int status = 0;
    while (::waitpid(pid_t(pid), &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace platform
