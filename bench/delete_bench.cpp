// Deleting large videos from the real program's library, as the user does
// it (the delete button, "All", the delete button again, "yes"), with a
// 20 ms timer preloaded into the program: how long its window went without
// answering while the copies went, and how long they took to go.
//   bench_delete [PROGRAM] [GIB] [ENTRIES]
// PROGRAM defaults to the build's own; every entry's copy is GIB / ENTRIES
// GiB of bytes written to the disk (a sparse file would go at once).
#include "common/libraryhelpers.h"
#include "common/programrunner.h"
#include "common/testenv.h"
#include "common/windowgaps.h"

#include "Form/FormHome/brontelvideoinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

bool fail(const char *why, ProgramRunner *program = nullptr)
{
    std::fprintf(stderr, "bench_delete: %s\n", why);
    if (program)
        std::fprintf(stderr, "%s\n", qPrintable(program->output().right(3000)));
    return false;
}

bool run(const QString &programPath, int gib, int entries)
{
    TestUser user;
    const QString shared = user.sharedFolder();
    if (!user.isValid() || !QDir().mkpath(shared) || !user.writeStartedSettings("us"))
        return fail("cannot make the test user");
    const qint64 size = (qint64(gib) << 30) / entries;
    QVector<BrontelVideoInfo> made;
    QVector<BrontelVideoInfo *> library;
    made.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        made.append(entryWithFiles(shared, user.root() + QStringLiteral("/src/video%1.mp4").arg(i), i));
        made.last().index = i;
        if (!writtenFile(made.last().videopathnginx, size))
            return fail("cannot write the copies (is there room?)");
    }
    for (BrontelVideoInfo &info : made)
        library.append(&info);
    if (!writeWholeFile(shared + "/brontelvideo.dat", storeOf(library)))
        return fail("cannot write the store");

    const QString bin = QCoreApplication::applicationDirPath();
    WindowGaps gaps(user.root() + "/gaps");
    const QString trigger = user.root() + "/delete-now";
    ProgramRunner program(user);
    program.setProgramPath(programPath);
    program.setEnvironmentValue("LD_PRELOAD",
                                bin + "/libbrontel_windowgapsmeter.so " + bin + "/libbrontel_clickinjector.so");
    program.setEnvironmentValue("BRONTEL_TEST_GAPS", gaps.path());
    program.setEnvironmentValue("BRONTEL_TEST_CLICK", "Brontel/tb_del\nBrontel/pb_All\nBrontel/tb_del\n"
                                                      "ConfirmDelete/pb_delete");
    program.setEnvironmentValue("BRONTEL_TEST_CLICK_AFTER", trigger);
    program.setEnvironmentValue("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    if (!program.start())
        return fail("the program does not start");
    if (!waitUntil([&] { return gaps.measuring() && program.output().contains("main window shown"); }, 30000))
        return fail("no window", &program);
    // The start-up's own work is over before the measure begins.
    waitUntil([] { return false; }, 2000);
    gaps.restart();
    QElapsedTimer clock;
    clock.start();
    if (!writeWholeFile(trigger, "now"))
        return fail("cannot start the clicks");
    const auto gone = [&] {
        for (const BrontelVideoInfo &info : made) {
            if (QFileInfo::exists(info.videopathnginx))
                return false;
        }
        return QDir(shared).entryList({".*.deleting"}, QDir::Files | QDir::Hidden).isEmpty()
            && readWholeFile(shared + "/list.json").startsWith("{\"number\":\"0\"");
    };
    if (!waitUntil(gone, 300000, 10))
        return fail("the copies did not go", &program);
    const qint64 took = clock.elapsed();
    // The window's last gap closes at its next tick.
    waitUntil([] { return false; }, 500);
    const qint64 longest = gaps.longestMs();
    program.terminate();
    std::printf("%-40s | %3d GiB in %2d copies | gone after %6lld ms | longest pause %6lld ms\n",
                qPrintable(QFileInfo(programPath).absoluteFilePath().right(40)), gib, entries,
                static_cast<long long>(took), static_cast<long long>(longest));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString program = args.value(1, ProgramRunner::programPath());
    const int gib = args.value(2, "8").toInt();
    const int entries = args.value(3, "8").toInt();
    if (gib <= 0 || entries <= 0)
        return fail("usage: bench_delete [PROGRAM] [GIB] [ENTRIES]") ? 0 : 2;
    return run(program, gib, entries) ? 0 : 1;
}
