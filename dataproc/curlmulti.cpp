#include "dataproc/curlmulti.h"

#include "dataproc/curltransfer.h"
#include "dataproc/webrequest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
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

CurlMulti::CurlMulti(QObject *parent)
    : QObject(parent)
{
    // The reports come from the client's thread: each becomes a call on
    // this side's, which runs only while this object is there.
    const auto ended = [this](const std::shared_ptr<CurlTransfer> &transfer) {
        QMetaObject::invokeMethod(this, [this, transfer] { this->ended(transfer); }, Qt::QueuedConnection);
    };
    const auto progressed = [this](const std::shared_ptr<CurlTransfer> &transfer) {
        QMetaObject::invokeMethod(this, [this, transfer] { this->progressed(transfer); }, Qt::QueuedConnection);
    };
    auto *thread = new ClientThread(ended, progressed);
    m_driver = thread->begin();
    m_thread = thread;
}

CurlMulti::~CurlMulti()
{
    g_clientGone = true;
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
