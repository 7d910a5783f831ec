#pragma once

#include "Form/FormHome/brontelvideoinfo.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>

#include <atomic>
#include <thread>

class VideoLibrary;

// Deleting chosen entries of the library without holding up the window: the
// files of each entry are removed on a thread of its own (removing a large
// video takes the file system a while), and each entry whose files went is
// forgotten by the library on the thread of this object as soon as they
// went, so the store, the listing and the headset follow one entry at a
// time. An entry whose files cannot be removed keeps them and stays. One
// deletion runs at a time.
class LibraryDeletion : public QObject
{
    Q_OBJECT

public:
    explicit LibraryDeletion(VideoLibrary *library, QObject *parent = nullptr);
    // Stops a deletion under way (see stop()).
    ~LibraryDeletion() override;

    // Starts removing the files of the chosen entries that are the
    // library's, in the order chosen. False, with nothing started, when none
    // is or a deletion runs already.
    bool start(const QVector<BrontelVideoInfo *> &chosen);
    bool isRunning() const { return m_running; }
    // The entry is among those of the deletion under way that are still in
    // the library: its files may be on their way out.
    bool isPending(const BrontelVideoInfo *info) const { return m_pending.contains(info); }

    // The end of the program: the entry being removed is finished, the
    // others stay as they are; what went is forgotten by the library before
    // this returns, and finished() is emitted.
    void stop();

signals:
    // The entry at position `current` (from 1) of `total` is being removed;
    // `done` have been removed or kept already.
    void progress(int current, int total, const QString &name, int done);
    // The deletion is over: the names of the videos that stay although
    // chosen, because their files could not be removed, and how many went.
    void finished(const QStringList &kept, int gone);

private:
    struct Job
    {
        BrontelVideoInfo *entry; // the library's record, touched on this object's thread only
        BrontelVideoInfo files;  // a copy of it, for the worker
    };
    // What the worker reports, in its order.
    struct Report
    {
        enum Kind { Started, Gone, Kept, Done, End } kind;
        int job; // -1 for the end
        QString error;
    };

    // The worker: removes the files of each entry in turn.
    void work(QVector<BrontelVideoInfo> files, QString folder);
    void post(const Report &report);
    // Takes the worker's reports on this object's thread.
    void deliver();
    void finish();

    VideoLibrary *m_library;
    QVector<Job> m_jobs;
    QSet<const BrontelVideoInfo *> m_pending;
    QStringList m_kept;
    bool m_running = false;
    int m_gone = 0;
    int m_done = 0;
    int m_current = 0;

    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    QMutex m_mutex;
    QVector<Report> m_reports;
    bool m_deliveryPosted = false;
    // How many entries the library has taken the worker's verdict on.
    int m_taken = 0;
    QWaitCondition m_takenChanged;
};
