/*
 * Creates the shared record file and maps it read-write and shared, so the ticks the program
 * writes show up here directly. The readers work out gaps from those fields against the same
 * monotonic clock.
 */
#include "common/windowgaps.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

long long monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

WindowGaps::WindowGaps(const QString &path)
    : m_path(path)
{
    // O_TRUNC followed by ftruncate leaves a zero-filled record, so ticks starts at 0 and
    // measuring() stays false until the program ticks.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::ftruncate(fd, sizeof(WindowGapsRecord)) == 0) {
        void *mapped = ::mmap(nullptr, sizeof(WindowGapsRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED)
            m_record = static_cast<WindowGapsRecord *>(mapped);
    }
    ::close(fd);
}

WindowGaps::~WindowGaps()
{
    if (m_record)
        ::munmap(m_record, sizeof(WindowGapsRecord));
}

bool WindowGaps::measuring() const
{
    return m_record && m_record->ticks > 0;
}

qint64 WindowGaps::longestMs() const
{
    if (!measuring())
        return -1;
    const long long running = monotonicNs() - m_record->lastTickNs;
    // With a widest gap of 30 ms and the last tick 250 ms ago, this gives 250.
    return qMax<long long>(m_record->longestGapNs, running) / 1000000;
}

void WindowGaps::restart()
{
    // Only the widest gap is cleared. lastTickNs is kept, so the gap running now still counts.
    if (m_record)
        m_record->longestGapNs = 0;
}
