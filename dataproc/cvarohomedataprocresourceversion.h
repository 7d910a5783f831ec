#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

struct VersionInfo;

namespace online {
class WebRequest;
}

// Asks the update service whether a newer PC build (or headset build)
// exists. A check is a request of its own, given `outTime` seconds; its end
// is a signal. Only the start-up waits for the PC check (waitForPcVersionInfo),
// before the window exists. Base URL, language and time-out are read once,
// when the client is made.
class CVaroHomeDataProcResourceVersion : public QObject
{
    Q_OBJECT

public:
    CVaroHomeDataProcResourceVersion();
    ~CVaroHomeDataProcResourceVersion() override;

    // The PC record, made by the first reply with content and then kept for
    // the rest of the process; null until then. Never asks.
    VersionInfo *pcVersionInfo() const { return m_pcRecord; }
    // Starts the PC check, unless the record is there or a check is on its
    // way; pcVersionChecked() comes at its end (not for a check that was
    // not started).
    void GetVaroHomeVersionDataFromHttp();
    bool isCheckingPc() const { return m_pcRequest != nullptr; }
    // The start-up's one wait: the PC check (unless the record is there),
    // waited for at most `outTime` seconds and the grace for its report.
    VersionInfo *waitForPcVersionInfo();

    // The headset record as the last headset check left it.
    VersionInfo *hmdVersionInfo() const { return m_hmdRecord; }
    // Starts a headset check, unless one is on its way; the record's offer
    // is cleared first. hmdVersionChecked() comes at its end.
    void GetHMDVersionDataFromHttp(QString version, QString sn);

    // Reads one reply into the record, making the record on the first reply
    // with content. A "version" object offers an update; an "error" object
    // says there is none (its code goes into the notes).
    static void readVersionReply(VersionInfo *&record, QJsonObject reply);

signals:
    void pcVersionChecked();
    void hmdVersionChecked();

private:
    void replied(online::WebRequest *request);

    QString m_baseUrl;
    QString m_language;
    VersionInfo *m_pcRecord = nullptr;
    VersionInfo *m_hmdRecord = nullptr;
    int m_timeoutSeconds = 10;
    online::WebRequest *m_pcRequest = nullptr;
    online::WebRequest *m_hmdRequest = nullptr;
};
