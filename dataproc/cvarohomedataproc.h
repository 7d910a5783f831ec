#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CVaroHomeDataProcResourceMgr;
struct GuideItem;
struct VersionInfo;

// The one door to the maker's web service: whether a newer PC build exists
// and what the novice guide says. Its answers come as signals; only the
// start-up waits for one. The process shares one, made on the first
// request (AppGlobals::dataProc() hands it to the windows), which also
// starts the guide's background download.
class CVaroHomeDataProc : public QObject
{
    Q_OBJECT

public:
    CVaroHomeDataProc();
    ~CVaroHomeDataProc() override;

    // The shared one, made on first use, on the GUI thread.
    static CVaroHomeDataProc *instance();
    // Deletes the shared one (its replies go with it); the next use makes it
    // afresh. It must go while the application object still exists.
    static void releaseInstance();

    // The PC version record, checked with the service while there is none
    // and waited for at most `outTime` seconds: the start-up's one wait,
    // before the window exists. Null while no check has given one. Not the
    // caller's to delete.
    VersionInfo *GetVaroHomeVersionData();
    // The PC version record as it stands; null while none has come. Never
    // asks and never waits.
    VersionInfo *versionRecord() const;
    // Asks the service for the PC version record, unless it is there or
    // asked for already; versionChecked() comes when the check has ended.
    void checkVersion();
    bool isCheckingVersion() const;
    // The guide in display order as it stands; the entries stay the
    // online-data object's. Never waits.
    QList<GuideItem *> GetVaroHomeGuideData();
    // While there is no guide and no fetch on its way, one begins;
    // guideFetched() comes at its end.
    void fetchGuide();
    bool isFetchingGuide() const;
    // The address of the whole guide's page that came with the guide; empty
    // when the service named no web page.
    QString GetVaroHomeGuidePageUrl() const;

    CVaroHomeDataProcResourceMgr *resourceManager() const { return m_manager; }

signals:
    void versionChecked();
    void guideFetched();

private:
    CVaroHomeDataProcResourceMgr *m_manager;
};

// The PC version record of the shared online-data object as it stands, for
// code that reads it again after its caller did (the update pop-up).
VersionInfo *pcVersionRecord();
