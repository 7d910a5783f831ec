/*
 * Asks the update service whether a newer PC build or headset build exists, one JSON POST per kind
 * at a time, and keeps each kind's parsed answer in a record of its own. Each start method posts
 * through online::postJson and ties the request's finished() to replied(). replied() clears the
 * pending pointer, schedules the request's deletion, parses the reply into the matching record and
 * emits that kind's signal. waitForPcVersionInfo starts the PC check and blocks in the request's
 * own loop. Records are made on the first reply with content and deleted only by the destructor.
 */
#include "dataproc/cvarohomedataprocresourceversion.h"

#include "dataproc/onlinerequest.h"
#include "dataproc/versioninfo.h"
#include "dataproc/webrequest.h"
#include "helper/iniconfig.h"
#include "platform/installation.h"

#include <QDebug>
#include <QPointer>

// Read once; later changes to these settings do not reach a client already made.
CVaroHomeDataProcResourceVersion::CVaroHomeDataProcResourceVersion()
    : m_baseUrl(IniConfig::instance()->getServerIp())
    , m_language(IniConfig::instance()->getLanguage())
    , m_timeoutSeconds(IniConfig::instance()->getOutTime())
{
}

CVaroHomeDataProcResourceVersion::~CVaroHomeDataProcResourceVersion()
{
    // Checks still on their way go with this object, unheard.
    delete m_pcRequest;
    // A request's destructor only aborts and emits no finished(), so replied() cannot run while
    // this object is being torn down.
    delete m_hmdRequest;
    delete m_pcRecord;
    m_pcRecord = nullptr;
    delete m_hmdRecord;
    m_hmdRecord = nullptr;
}

void CVaroHomeDataProcResourceVersion::GetVaroHomeVersionDataFromHttp()
{
    const QString localVersion = IniConfig::instance()->getLocalVersion();
    // Once a PC record exists it is never asked for again; an empty local version sends nothing
    // and no signal follows.
    if (m_pcRecord || m_pcRequest || localVersion.isEmpty())
        return;
    const QString platform = platform::updatePlatformName();
    qDebug() << "checkupdate" << m_language << platform << localVersion;
    // postJson gives null for a base URL it will not fetch; then nothing is pending and
    // pcVersionChecked() never comes.
    m_pcRequest = online::postJson(online::pcCheckUpdateUrl(m_baseUrl),
                                   online::pcCheckUpdateBody(localVersion, platform), m_timeoutSeconds, this);
    // The lambda reads the member when the signal fires, so replied() tells the PC request from
    // the headset one by pointer identity.
    if (m_pcRequest)
        connect(m_pcRequest, &online::WebRequest::finished, this, [this] { replied(m_pcRequest); });
}

VersionInfo *CVaroHomeDataProcResourceVersion::waitForPcVersionInfo()
{
    GetVaroHomeVersionDataFromHttp();
    // The answer's slot lets the request go; the wait's loop may delete it.
    const QPointer<online::WebRequest> request = m_pcRequest;
    const QPointer<CVaroHomeDataProcResourceVersion> self = this;
    if (request)
        request->waitForFinished();
    if (!self)
        return nullptr;
    // The request is still pending only when replied() never ran (bound reached or aborted);
    // clearing it lets a later call start a fresh check.
    if (request && request == m_pcRequest) {
        // Given up, or the program is to end: no answer, as after a failure.
        m_pcRequest = nullptr;
        request->deleteLater();
    }
    // May be a record from an earlier check, or null if no reply has had content.
    return m_pcRecord;
}

void CVaroHomeDataProcResourceVersion::GetHMDVersionDataFromHttp(QString version, QString sn)
{
    // The old offer is withdrawn even when no new check starts below.
    if (m_hmdRecord)
        m_hmdRecord->hasUpdate = false;
    // A call while a check is pending gets no request of its own; its caller hears only the
    // pending check's signal.
    if (sn.isEmpty() || version.isEmpty() || m_hmdRequest)
        return;
    qDebug() << "checkupdate" << m_language << "hmd";
    m_hmdRequest = online::postJson(online::hmdCheckUpdateUrl(m_baseUrl),
                                    online::hmdCheckUpdateBody(m_language, version, sn), m_timeoutSeconds, this);
    if (m_hmdRequest)
        connect(m_hmdRequest, &online::WebRequest::finished, this, [this] { replied(m_hmdRequest); });
}

void CVaroHomeDataProcResourceVersion::replied(online::WebRequest *request)
{
    // Cleared before the signal, so a receiver may start a new check of the same kind.
    const bool pc = request == m_pcRequest;
    (pc ? m_pcRequest : m_hmdRequest) = nullptr;
    // Not from inside its own signal.
    request->deleteLater();
    // The request is still readable here, because deleteLater waits for the event loop.
    const QJsonDocument reply = online::jsonOfReply(*request);
    // A failed or non-JSON reply leaves the record as it was, yet the signal still comes, so
    // receivers read the record to learn the outcome.
    if (reply.isObject())
        readVersionReply(pc ? m_pcRecord : m_hmdRecord, reply.object());
    if (pc)
        emit pcVersionChecked();
    else
        emit hmdVersionChecked();
}

void CVaroHomeDataProcResourceVersion::readVersionReply(VersionInfo *&record, QJsonObject reply)
{
    // An empty object neither creates nor changes the record.
    if (reply.isEmpty())
        return;
    if (!record)
        record = new VersionInfo;

    const QJsonValue offered = reply.value(QStringLiteral("version"));
    const QJsonValue error = reply.value(QStringLiteral("error"));
    // When a reply holds both objects, the "version" object wins.
    if (offered.isObject()) {
        const QJsonObject version = offered.toObject();
        record->hasUpdate = true;
        record->version = version.value(QStringLiteral("version")).toString();
        record->notes = version.value(QStringLiteral("notes")).toString();
        record->url = version.value(QStringLiteral("url")).toString();
        // An absent or non-numeric "forced" reads as 0.
        record->forced = version.value(QStringLiteral("forced")).toInt(0);
    } else if (error.isObject()) {
        record->hasUpdate = false;
        record->notes = error.toObject().value(QStringLiteral("errorcode")).toString();
        record->version.clear();
        record->url.clear();
        record->forced = 0;
    }
}
