#include "dataproc/curlmulti.h"

#include "dataproc/curltransfer.h"
#include "dataproc/webrequest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

namespace online {

namespace {

bool g_clientGone = false;

// The client's thread: its driver is made, run and ended there.
class ClientThread : public QThread
{
public:
    ClientThread(CurlDriver::Report ended, CurlDriver::Report progressed)
        : m_ended(std::move(ended))
        , m_progressed(std::move(progressed))
    {
        setObjectName(QStringLiteral("online client"));
    }

    // Starts the thread; its driver, once it is there.
    CurlDriver *begin()
    {
        start();
        m_ready.acquire();
        return m_driver;
    }

protected:
    void run() override
    {
        CurlDriver driver(m_ended, m_progressed);
        m_driver = &driver;
        m_ready.release();
        exec();
    }

private:
    CurlDriver::Report m_ended;
    CurlDriver::Report m_progressed;
    CurlDriver *m_driver = nullptr;
    QSemaphore m_ready;
};

} // namespace

CurlMulti *CurlMulti::instance()
{
    static QPointer<CurlMulti> multi;
    if (!multi && !g_clientGone && QCoreApplication::instance()) {
        static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (init != CURLE_OK)
            qWarning() << "libcurl does not start:" << curl_easy_strerror(init);
        multi = new CurlMulti(QCoreApplication::instance());
    }
    return multi;
}

struct CurlMulti::ReportTarget
{
    QMutex lock;
    CurlMulti *multi = nullptr;

    // From the client's thread: the call is queued to this side's, while
    // there is one.
    void post(void (CurlMulti::*report)(const std::shared_ptr<CurlTransfer> &),
              const std::shared_ptr<CurlTransfer> &transfer)
    {
        QMutexLocker locked(&lock);
        if (CurlMulti *target = multi)
            QMetaObject::invokeMethod(target, [target, report, transfer] { (target->*report)(transfer); },
                                      Qt::QueuedConnection);
    }
};

CurlMulti::CurlMulti(QObject *parent)
    : QObject(parent)
    , m_target(std::make_shared<ReportTarget>())
{
    m_target->multi = this;
    const std::shared_ptr<ReportTarget> target = m_target;
    const auto ended = [target](const std::shared_ptr<CurlTransfer> &transfer) {
        target->post(&CurlMulti::ended, transfer);
    };
    const auto progressed = [target](const std::shared_ptr<CurlTransfer> &transfer) {
        target->post(&CurlMulti::progressed, transfer);
    };
    auto *thread = new ClientThread(ended, progressed);
    m_driver = thread->begin();
    m_thread = thread;
}

CurlMulti::~CurlMulti()
{
    g_clientGone = true;
    {
        QMutexLocker locked(&m_target->lock);
        m_target->multi = nullptr;
    }
    // A transfer inside libcurl's loops hears this at its next turn.
    CurlTransfer::setClientStopping(true);
    m_thread->quit();
    if (m_thread->wait(kStopWaitMs)) {
        delete m_thread;
        return;
    }
    // Left to end with the process: a thread object may not go while its
    // thread runs.
    qWarning() << "online client: its thread did not end within" << kStopWaitMs << "ms";
}

void CurlMulti::start(const std::shared_ptr<CurlTransfer> &transfer)
{
    CurlDriver *driver = m_driver;
    QMetaObject::invokeMethod(driver, [driver, transfer] { driver->add(transfer); }, Qt::QueuedConnection);
}

void CurlMulti::cancel(const std::shared_ptr<CurlTransfer> &transfer)
{
    transfer->setOwner(nullptr);
    transfer->cancel();
    CurlDriver *driver = m_driver;
    QMetaObject::invokeMethod(driver, [driver, transfer] { driver->cancel(transfer); }, Qt::QueuedConnection);
}

void CurlMulti::ended(const std::shared_ptr<CurlTransfer> &transfer)
{
    if (WebRequest *owner = transfer->owner())
        owner->transferEnded();
}

void CurlMulti::progressed(const std::shared_ptr<CurlTransfer> &transfer)
{
    transfer->progressReported();
    if (WebRequest *owner = transfer->owner())
        owner->transferProgressed();
}

} // namespace online
