/*
 * Keeps one lazily made object in a file-local pointer, and that object owns a resource manager.
 * Its constructor relays the manager's version and guide signals as its own, then starts the
 * guide's download. Every query passes straight to the manager's version resource or guide
 * resource, and gives null, empty or false when there is no manager.
 */
#include "dataproc/cvarohomedataproc.h"

#include "dataproc/cbldataprocresourceguide.h"
#include "dataproc/cvarohomedataprocresourcemgr.h"
#include "dataproc/cvarohomedataprocresourceversion.h"

namespace {
// Null until instance() makes it, and null again after releaseInstance(), so the next instance()
// builds a fresh one.
CVaroHomeDataProc *g_sharedDataProc = nullptr;
}

CVaroHomeDataProc *CVaroHomeDataProc::instance()
{
    if (!g_sharedDataProc)
        g_sharedDataProc = new CVaroHomeDataProc;
    return g_sharedDataProc;
}

void CVaroHomeDataProc::releaseInstance()
{
    delete g_sharedDataProc;
    g_sharedDataProc = nullptr;
}

CVaroHomeDataProc::CVaroHomeDataProc()
    : m_manager(new CVaroHomeDataProcResourceMgr)
{
    // Connected before the download starts, so that the download's end already reaches
    // guideFetched().
    connect(m_manager->versionResource(), &CVaroHomeDataProcResourceVersion::pcVersionChecked, this,
            &CVaroHomeDataProc::versionChecked);
    connect(m_manager->guideResource(), &CBLDataProcResourceGuide::guideFetched, this, &CVaroHomeDataProc::guideFetched);
    m_manager->startGuideDownload();
}

CVaroHomeDataProc::~CVaroHomeDataProc()
{
    delete m_manager;
    m_manager = nullptr;
}

VersionInfo *CVaroHomeDataProc::GetVaroHomeVersionData()
{
    if (!m_manager)
        return nullptr;
    return m_manager->versionResource()->waitForPcVersionInfo();
}

VersionInfo *CVaroHomeDataProc::versionRecord() const
{
    return m_manager ? m_manager->versionResource()->pcVersionInfo() : nullptr;
}

void CVaroHomeDataProc::checkVersion()
{
    if (m_manager)
        m_manager->versionResource()->GetVaroHomeVersionDataFromHttp();
}

bool CVaroHomeDataProc::isCheckingVersion() const
{
    return m_manager && m_manager->versionResource()->isCheckingPc();
}

QList<GuideItem *> CVaroHomeDataProc::GetVaroHomeGuideData()
{
    if (!m_manager)
        return {};
    return m_manager->guideResource()->guideList();
}

void CVaroHomeDataProc::fetchGuide()
{
    if (m_manager)
        m_manager->guideResource()->fetchIfEmpty();
}

bool CVaroHomeDataProc::isFetchingGuide() const
{
    return m_manager && m_manager->guideResource()->isFetching();
}

QString CVaroHomeDataProc::GetVaroHomeGuidePageUrl() const
{
    if (!m_manager)
        return QString();
    return m_manager->guideResource()->guidePageUrl();
}

// Makes the shared object when there is none, which also starts the guide's download.
VersionInfo *pcVersionRecord()
{
    return CVaroHomeDataProc::instance()->versionRecord();
}
