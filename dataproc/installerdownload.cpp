/*
 * Fetches an installer into a folder and starts it. start() checks the version and URL, then opens
 * an InstallerFile shared with the request's head check and body sink, so the client's thread
 * keeps the file alive while it is still using it. It then issues a GET without redirects and with
 * a stall limit. transferEnded() commits the file and launches it. Every failure goes through
 * fail(), which drops request and file and emits finished(). discard() copies the byte counts into
 * members, so progress can still be reported once the file is gone.
 */
#include "dataproc/installerdownload.h"

#include "dataproc/installerfile.h"
#include "dataproc/onlinerequest.h"
#include "dataproc/webrequest.h"
#include "helper/weblinks.h"
#include "platform/installation.h"
#include "platform/storage.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

InstallerDownload::InstallerDownload(QObject *parent)
    : QObject(parent)
{
}

InstallerDownload::~InstallerDownload()
{
    discard();
}

bool InstallerDownload::prepareFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // A link is refused before anything is removed, so no files are deleted through it.
    if (info.isSymLink())
        return false;
    // A plain file at this path also gives false, since mkdir fails on it.
    if (!info.isDir())
        return QDir().mkdir(folder);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // A file that cannot be removed is skipped; the folder is still reported ready.
    for (const QFileInfo &entry : entries)
        QFile::remove(entry.absoluteFilePath());
    return true;
}

bool InstallerDownload::start(const QString &folder, const QString &version, const QString &url)
{
    // A download already running is dropped first; its part file is removed.
    discard();
    m_received = m_total = 0;
    // Stays Failed until the request is under way, so each early return below leaves Failed with
    // no finished().
    m_state = State::Failed;

    // The version names the file and the URL is fetched: neither may lead
    // anywhere but to a web server and into this folder.
    if (!online::isPlainVersion(version)) {
        qWarning() << "update: refusing version text" << version;
        return false;
    }
    const QUrl address(url, QUrl::TolerantMode);
    if (!online::isWebUrl(address)) {
        qWarning() << "update: refusing download URL" << url;
        return false;
    }
    m_fileName = folder + QLatin1Char('/') + platform::installerFileName(version);
    const std::shared_ptr<InstallerFile> file =
        std::make_shared<InstallerFile>(m_fileName, online::installerRoom(platform::bytesAvailable(folder)));
    if (!file->open())
        return false;
    m_file = file;

    m_request = new online::WebRequest(online::kMaxInstallerBytes, this);
    m_request->setFollowRedirects(false);
    m_request->setStallLimit(kStallMs);
    // Both lambdas hold the file by value, so the file outlives m_file being reset while the
    // client's thread still calls them.
    m_request->setHeadCheck([file](const online::ReplyHead &head) { return file->checkHead(head); });
    m_request->setBodySink([file](const char *data, qint64 size) { return file->write(data, size); });
    connect(m_request, &online::WebRequest::progress, this, [this] { emit progress(bytesReceived(), total()); });
    connect(m_request, &online::WebRequest::finished, this, &InstallerDownload::transferEnded);
    // If the request cannot start, discard() removes the empty part file.
    if (!m_request->get(address.toString())) {
        discard();
        return false;
    }
    m_state = State::Downloading;
    return true;
}

void InstallerDownload::cancel()
{
    discard();
    // Only a running download becomes Idle; Failed and InstallerStarted stay as they are.
    if (m_state == State::Downloading)
        m_state = State::Idle;
}

qint64 InstallerDownload::bytesReceived() const
{
    // Live counters while the file exists, otherwise the last copy taken.
    return m_file ? m_file->received() : m_received;
}

qint64 InstallerDownload::total() const
{
    return m_file ? m_file->total() : m_total;
}

void InstallerDownload::transferEnded()
{
    // The last bytes' report would come after the end.
    emit progress(bytesReceived(), total());
    const online::WebRequest *request = m_request;
    // A transfer error or any status other than 200 ends here.
    if (!request->succeeded()) {
        fail(QStringLiteral("update: download incomplete: %1 after %2 of %3 bytes")
                 .arg(request->errorString()).arg(bytesReceived()).arg(total()));
        return;
    }
    QString why;
    // commit() removes the part file itself when it fails.
    if (!m_file->commit(&why)) {
        fail(why);
        return;
    }
    m_received = m_file->received();
    m_total = m_file->total();
    m_file.reset();
    // This runs inside the request's finished(), so it is deleted later, not now.
    m_request->deleteLater();
    m_request = nullptr;
    if (!platform::startInstaller(m_fileName, QFileInfo(m_fileName).path())) {
        // A committed installer that does not start is removed, leaving nothing to be taken for
        // it.
        QFile::remove(m_fileName);
        fail(QStringLiteral("update: the installer %1 does not start").arg(m_fileName));
        return;
    }
    m_state = State::InstallerStarted;
    emit finished();
}

void InstallerDownload::fail(const QString &why)
{
    qWarning().noquote() << why;
    discard();
    m_state = State::Failed;
    emit finished();
}

void InstallerDownload::discard()
{
    if (online::WebRequest *request = m_request) {
        m_request = nullptr;
        // Disconnected first, so neither its progress nor its finished() reaches this object
        // afterwards.
        request->disconnect(this);
        // After the transfer has ended, abort() only marks the request aborted.
        request->abort();
        request->deleteLater();
    }
    if (m_file) {
        m_received = m_file->received();
        m_total = m_file->total();
        // A write under way on the client's thread ends first.
        m_file->discard();
        m_file.reset();
    }
}
