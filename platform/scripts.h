#pragma once

#include <QString>

// The program's helper scripts (the ones that start and stop nginx): how
// they are named on this system and how they are run.
namespace platform {

// The file name of a script of the given base name ("start_nginx" gives
// "start_nginx.sh" here).
QString scriptFileName(const QString &baseName);

struct ScriptRun
{
    bool started = false;   // the shell could be started at all
    bool finished = false;  // it ended within the time allowed
    int exitCode = -1;      // its exit status when it ended normally

    bool succeeded() const { return started && finished && exitCode == 0; }
};

// Runs the script with the system shell, without a terminal or a window: in
// a session of its own, with no input, its output discarded and none of the
// program's open files or sockets. Waits until it ends, at most timeoutMs;
// a script still running then is killed. Scripts that start servers are
// expected to return once the server has put itself in the background.
ScriptRun runScript(const QString &path, int timeoutMs);

// Starts the script as above (its own session, no terminal, none of the
// program's files), but as a child that lives only as long as the program:
// the system sends it SIGTERM the moment the program ends, however it ends
// (a quit, a crash, SIGKILL, a lost display), so a server that the script
// runs in the foreground (by exec) ends with the program. The system ties
// this to the thread that starts the child: call it on the thread that
// lives as long as the program (the GUI thread). Returns the child's
// process number, or 0 when it could not be started. Returns at once.
qint64 startScriptTiedToProgram(const QString &path);

// A child started above, looked at without waiting: still running, or
// ended (then reaped, with its exit status, -1 when a signal ended it).
struct ChildState
{
    bool ended = false;
    int exitCode = -1;
};
ChildState childState(qint64 pid);
// Ends such a child at once (SIGKILL) and reaps it.
void endChild(qint64 pid);

} // namespace platform
