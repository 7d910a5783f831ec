#include "Form/FormHome/librarydeletion.h"

#include "Form/FormHome/entryfiles.h"
#include "Form/FormHome/videolibrary.h"
#include "helper/appflags.h"

#include <QDebug>

LibraryDeletion::LibraryDeletion(VideoLibrary *library, QObject *parent)
    : QObject(parent)
    , m_library(library)
{
}

LibraryDeletion::~LibraryDeletion()
{
    stop();
}

bool LibraryDeletion::start(const QVector<BrontelVideoInfo *> &chosen)
{
    if (m_running)
        return false;
    const QVector<BrontelVideoInfo *> &entries = m_library->entries();
    const QSet<const BrontelVideoInfo *> library(entries.cbegin(), entries.cend());
    QVector<Job> jobs;
    QSet<const BrontelVideoInfo *> pending;
    for (BrontelVideoInfo *info : chosen) {
        if (!library.contains(info) || pending.contains(info)) {
            // Not the library's (any more): nothing of it may be read.
            qDebug() << static_cast<void *>(info) << "delete fail";
            continue;
        }
        pending.insert(info);
        jobs.append({info, *info});
    }
    if (jobs.isEmpty())
        return false;

    m_jobs = jobs;
    m_pending = pending;
    m_kept.clear();
    m_gone = 0;
    m_done = 0;
    m_current = 0;
    m_taken = 0;
    m_stop = false;
    m_running = true;
    // Quitting now would leave the library and its files half changed.
    g_fileDeleting = true;
    // The worker gets copies: the records stay this thread's.
    QVector<BrontelVideoInfo> files;
    files.reserve(jobs.size());
    for (const Job &job : qAsConst(jobs))
        files.append(job.files);
    m_worker = std::thread(&LibraryDeletion::work, this, std::move(files), VideoLibrary::sharedFolder());
    return true;
}

void LibraryDeletion::work(QVector<BrontelVideoInfo> files, QString folder)
{
    for (int i = 0; i < files.size() && !m_stop; ++i) {
        post({Report::Started, i, QString()});
        const entryfiles::Removal removal = entryfiles::moveEntryFilesAside(files[i], folder);
        // Moved aside, the files are no longer served: the entry leaves the
        // listing now, and the file system takes its time to free them once
        // the library has written its files without it. Written while a
        // large file is being freed, they would wait for the file system as
        // long as the freeing takes (the journal is held meanwhile), and the
        // window with them.
        post({removal.removed ? Report::Gone : Report::Kept, i, removal.error});
        {
            QMutexLocker lock(&m_mutex);
            while (m_taken <= i && !m_stop)
                m_takenChanged.wait(&m_mutex);
        }
        entryfiles::removeMovedAside(removal);
        post({Report::Done, i, QString()});
    }
    post({Report::End, -1, QString()});
}

void LibraryDeletion::post(const Report &report)
{
    QMutexLocker lock(&m_mutex);
    m_reports.append(report);
    if (m_deliveryPosted)
        return;
    // Reports that come while the window is busy are taken together.
    m_deliveryPosted = true;
    QMetaObject::invokeMethod(this, [this] { deliver(); }, Qt::QueuedConnection);
}

void LibraryDeletion::deliver()
{
    QVector<Report> reports;
    {
        QMutexLocker lock(&m_mutex);
        reports.swap(m_reports);
        m_deliveryPosted = false;
    }
    QVector<BrontelVideoInfo *> gone;
    bool moved = false;
    bool ended = false;
    // The entries decided so far, whose files the library now holds as they are.
    int decided = 0;
    for (const Report &report : qAsConst(reports)) {
        if (report.kind == Report::End) {
            ended = true;
            continue;
        }
        const Job &job = m_jobs[report.job];
        switch (report.kind) {
        case Report::Started:
            m_current = report.job + 1;
            moved = true;
            break;
        case Report::Gone:
            decided = report.job + 1;
            m_pending.remove(job.entry);
            gone.append(job.entry);
            break;
        case Report::Kept:
            // It keeps its files, so it stays in the library.
            decided = report.job + 1;
            m_pending.remove(job.entry);
            qDebug().noquote() << job.files.videopathreal << "delete fail:" << report.error;
            m_kept << job.files.video;
            break;
        case Report::Done:
            ++m_done;
            moved = true;
            break;
        case Report::End:
            break;
        }
    }
    if (!gone.isEmpty()) {
        m_gone += gone.size();
        m_library->forget(gone);
    }
    if (decided > 0) {
        QMutexLocker lock(&m_mutex);
        m_taken = decided;
        m_takenChanged.wakeAll();
    }
    if (moved && m_current > 0)
        emit progress(m_current, m_jobs.size(), m_jobs[m_current - 1].files.video, m_done);
    if (ended)
        finish();
}

void LibraryDeletion::stop()
{
    if (!m_running)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_takenChanged.wakeAll();
    }
    if (m_worker.joinable())
        m_worker.join();
    deliver();
}

void LibraryDeletion::finish()
{
    if (m_worker.joinable())
        m_worker.join();
    m_running = false;
    m_pending.clear();
    m_jobs.clear();
    g_fileDeleting = false;
    emit finished(m_kept, m_gone);
}
