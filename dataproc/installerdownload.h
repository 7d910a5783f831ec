#pragma once

#include <QObject>
#include <QString>

#include <memory>

class InstallerFile;

namespace online {
class WebRequest;
}

// The installer of a newer PC build: fetched into the per-user "update"
// folder, proven whole and started. The update pop-up shows it; the work is
// all here and in InstallerFile, which the client's thread writes as the
// bytes arrive.
//
// Only a reply that proves its own end is taken: status 200 from the address
// given (a redirect is not followed, so nothing fetched elsewhere is ever
// run), one plain Content-Length and no transfer or content coding. Its
// length must fit the largest installer the program takes and the room the
// volume has (less a margin for the settings and logs); every write is
// checked as the bytes arrive. A download that receives no byte of the
// installer for 10 s (counted from its last byte, or from the request) has
// stalled. It is written under a temporary name and takes its own only when
// it is whole; whatever way it fails, nothing of it is left in the folder to
// be taken for the installer.
class InstallerDownload : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Idle,
        Downloading,
        Failed,
        InstallerStarted,
    };
    Q_ENUM(State)

    // The longest a download may go without a byte of the installer.
    static constexpr int kStallMs = 10000;

    explicit InstallerDownload(QObject *parent = nullptr);
    ~InstallerDownload() override;

    // Readies the folder: every file directly in it goes (subfolders and
    // their contents stay), or it is made (one level). False when it can be
    // neither, or is no folder of its own (a link).
    static bool prepareFolder(const QString &folder);

    // Starts fetching the version's installer from the URL into the folder.
    // False, and Failed at once without finished(), when the version text
    // could lead out of the folder, the URL is no web address or the file
    // cannot be written.
    bool start(const QString &folder, const QString &version, const QString &url);
    // Gives a running download up, leaving nothing of it behind: Idle.
    void cancel();

    State state() const { return m_state; }
    qint64 bytesReceived() const;
    // The installer's announced length; 0 until its head has come.
    qint64 total() const;
    QString fileName() const { return m_fileName; }

signals:
    // Sent from the event loop as bytes are written.
    void progress(qint64 received, qint64 total);
    // Failed, or the installer started.
    void finished();

private:
    void transferEnded();
    void fail(const QString &why);
    void discard();

    State m_state = State::Idle;
    online::WebRequest *m_request = nullptr;
    std::shared_ptr<InstallerFile> m_file;
    QString m_fileName;
    qint64 m_received = 0;
    qint64 m_total = 0;
};
