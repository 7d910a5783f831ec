#pragma once

#include "dataproc/replyhead.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class QFile;

// The installer as it is written: under a temporary name beside its own
// (".part" added) until it is whole, and only then renamed to its own
// name, so that an unfinished one never lies there under that name, however
// the program ends. The client's thread checks the reply's head and writes
// the bytes as they come (checkHead, write); the window's thread opens it,
// and commits or discards it once the transfer has ended or been given up.
// Each call holds the file's lock, so a write that was under way when the
// download was given up is done before the file goes.
class InstallerFile
{
public:
    // room: the most it may take on its volume (free space less a margin,
    // never beyond the largest installer taken).
    InstallerFile(const QString &fileName, qint64 room);
    ~InstallerFile();

    InstallerFile(const InstallerFile &) = delete;
    InstallerFile &operator=(const InstallerFile &) = delete;

    QString fileName() const { return m_fileName; }
    QString partName() const { return m_fileName + QStringLiteral(".part"); }

    // Window's thread: makes the part file, empty. False when it cannot.
    bool open();
    // Client's thread: why the head is refused; empty to take it.
    QString checkHead(const online::ReplyHead &head);
    // Client's thread: false once nothing more may be written.
    bool write(const char *data, qint64 size);
    // Window's thread, once the transfer has ended well: flushed, proven
    // whole (the announced length, every byte) and given its own name.
    // False, with nothing left, and why, otherwise.
    bool commit(QString *why);
    // Window's thread: the part file goes; nothing more is written.
    void discard();

    // Any thread.
    qint64 received() const { return m_received; }
    // The announced length; 0 until the head has come.
    qint64 total() const { return m_total; }

private:
    void removePart();

    const QString m_fileName;
    const qint64 m_room;
    QMutex m_lock;
    std::unique_ptr<QFile> m_file;
    std::atomic<qint64> m_received{0};
    std::atomic<qint64> m_total{0};
};
