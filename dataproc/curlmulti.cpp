#include "dataproc/curlmulti.h"

#include "dataproc/curltransfer.h"
#include "dataproc/webrequest.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QEventLoop>
#include <QSemaphore>

#include <thread>

namespace online {

namespace {

bool g_clientGone = false;

} // namespace

// The client's thread: its driver is made, run and ended there. A thread
// of the standard library rather than a QThread, because its end can be
// joined: QThread::wait() returns before the thread has terminated, while
// OpenSSL (under libcurl) frees what it keeps per thread (its random
// generators) only as the thread terminates, and the application could go
// before that.
class ClientThread
{
public:
    ClientThread(CurlDriver::Report ended, CurlDriver::Report progressed)
        : m_ended(std::move(ended))
        , m_progressed(std::move(progressed))
    {
    }

    // Starts the thread; its driver, once it is there.
    CurlDriver *begin()
    {
        m_thread = std::thread([this] { run(); });
        m_ready.acquire();
        return m_driver;
    }

    // Ends the thread's loop and waits up to the given time for the thread
    // to end; false (the thread left to end with the process) when it did not.
    // The loop is told directly, as QThread::quit() does, not by a queued
    // call: at the application's end no event reaches an object any more.
    bool end(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            // Told again until the thread ends: a loop told to quit just
            // before it began would not have heard it.
            {
                QMutexLocker locked(&m_loopLock);
                if (m_loop)
                    m_loop->quit();
            }
            if (m_finished.tryAcquire(1, kQuitRepeatMs)) {
                m_thread.join();
                return true;
            }
        } while (clock.elapsed() < timeoutMs);
        m_thread.detach();
        return false;
    }

private:
    static constexpr int kQuitRepeatMs = 20;

    void run()
    {
        {
            // Made first: it gives the thread the event dispatcher that the
            // driver's notifiers and timers need.
            QEventLoop loop;
            CurlDriver driver(m_ended, m_progressed);
            m_driver = &driver;
            {
                QMutexLocker locked(&m_loopLock);
                m_loop = &loop;
            }
            m_ready.release();
            loop.exec();
            QMutexLocker locked(&m_loopLock);
            m_loop = nullptr;
        }
        m_finished.release();
    }

    CurlDriver::Report m_ended;
    CurlDriver::Report m_progressed;
    CurlDriver *m_driver = nullptr;
    QMutex m_loopLock;
    QEventLoop *m_loop = nullptr;
    QSemaphore m_ready;
    QSemaphore m_finished;
    std::thread m_thread;
};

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
    if (m_thread->end(kStopWaitMs)) {
        delete m_thread;
        return;
    }
    // Left to end with the process: its thread still uses it.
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
