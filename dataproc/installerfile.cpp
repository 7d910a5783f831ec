#include "dataproc/installerfile.h"

#include "dataproc/onlinerequest.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace {

// The log line of a failed write; a full disk is named as such.
QString writeFailure(const QString &path, QFileDevice::FileError error, const QString &errorText)
{
    if (error == QFileDevice::ResourceError)
        return QStringLiteral("update: no space left on the disk for %1 - %2").arg(path, errorText);
    return QStringLiteral("update: writing %1 failed: %2").arg(path, errorText);
}

} // namespace

InstallerFile::InstallerFile(const QString &fileName, qint64 room)
    : m_fileName(fileName)
    , m_room(room)
{
}

InstallerFile::~InstallerFile()
{
    discard();
}

bool InstallerFile::open()
{
    QMutexLocker lock(&m_lock);
    // An installer of this name from an earlier try is no proof of this one.
    QFile::remove(m_fileName);
    m_file.reset(new QFile(partName()));
    // Unbuffered, so that a write the disk cannot take fails at once and
    // says why.
    if (m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return true;
    qWarning() << "update: cannot write" << partName();
    m_file.reset();
    return false;
}

QString InstallerFile::checkHead(const online::ReplyHead &head)
{
    // An error page or a redirect is not the installer, whatever its head.
    if (head.status != 200)
        return QStringLiteral("status %1").arg(head.status);
    const qint64 length = head.announcedLength;
    if (head.hasCoding() || length < 0) {
        qWarning() << "update: refusing a download without one plain length, Content-Length" << head.contentLength
                   << "Transfer-Encoding" << head.transferEncoding << "Content-Encoding" << head.contentEncoding;
        return QStringLiteral("no provable length");
    }
    if (length > online::kMaxInstallerBytes) {
        qWarning() << "update: refusing an installer of" << length << "bytes, more than any build has";
        return QStringLiteral("too large");
    }
    if (length > m_room) {
        qWarning() << "update: no space left for an installer of" << length << "bytes in"
                   << QFileInfo(m_fileName).path() << "(room for" << m_room << "bytes)";
        return QStringLiteral("no room");
    }
    m_total = length;
    return QString();
}

bool InstallerFile::write(const char *data, qint64 size)
{
    QMutexLocker lock(&m_lock);
    if (!m_file)
        return false;
    if (m_received + size > m_total || m_received + size > m_room) {
        qWarning() << "update: no space left for more than" << qMin<qint64>(m_total, m_room) << "bytes of the installer";
        return false;
    }
    // A disk that fills takes part of a write without an error; the write
    // of the rest then fails and says why.
    qint64 written = 0;
    while (written < size) {
        const qint64 count = m_file->write(data + written, size - written);
        if (count <= 0) {
            qWarning().noquote() << writeFailure(partName(), m_file->error(), m_file->errorString());
            return false;
        }
        written += count;
    }
    m_received += size;
    return true;
}

bool InstallerFile::commit(QString *why)
{
    QMutexLocker lock(&m_lock);
    if (!m_file) {
        *why = QStringLiteral("update: the installer was given up");
        return false;
    }
    if (!m_file->flush()) {
        *why = writeFailure(partName(), m_file->error(), m_file->errorString());
        removePart();
        return false;
    }
    m_file->close();
    const qint64 size = QFileInfo(partName()).size();
    if (size <= 0 || size != m_total || size != m_received) {
        *why = QStringLiteral("update: download incomplete: %1 bytes of %2").arg(size).arg(m_total.load());
        removePart();
        return false;
    }
    // Whole: it takes its own name in one step.
    if (!m_file->rename(m_fileName)) {
        *why = QStringLiteral("update: cannot name the installer %1: %2").arg(m_fileName, m_file->errorString());
        removePart();
        return false;
    }
    m_file.reset();
    return true;
}

void InstallerFile::discard()
{
    QMutexLocker lock(&m_lock);
    removePart();
}

void InstallerFile::removePart()
{
    if (!m_file)
        return;
    // A download that did not end well leaves no part of itself behind.
    m_file->close();
    if (!m_file->remove())
        qWarning() << "update: cannot remove" << m_file->fileName() << m_file->errorString();
    m_file.reset();
}
