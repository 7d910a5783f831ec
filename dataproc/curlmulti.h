#pragma once

#include "dataproc/curldriver.h"

#include <QObject>

#include <memory>

namespace online {

class ClientThread;
class CurlTransfer;

// The program's HTTP client thread: libcurl's multi handle, its sockets and
// its timer all live there (online::CurlDriver), so that nothing a service,
// a proxy or a TLS peer sends can keep the window from answering. This side
// lives on the window's thread: it starts and cancels transfers by queued
// calls, and hands their ends and progress, which come back the same way,
// to the requests that own them (online::WebRequest).
class CurlMulti : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdleCloseMs = CurlDriver::kIdleCloseMs;
    // How long the end of the application waits for the client's thread to
    // let its transfers go.
    static constexpr int kStopWaitMs = 3000;

    // The one client, made on first use with its thread; it goes with the
    // application. Null once the application is gone.
    static CurlMulti *instance();

    // From the window's thread.
    void start(const std::shared_ptr<CurlTransfer> &transfer);
    // Its owner hears nothing more of it; the client's thread lets it go.
    void cancel(const std::shared_ptr<CurlTransfer> &transfer);

private:
    explicit CurlMulti(QObject *parent);
    ~CurlMulti() override;

    void ended(const std::shared_ptr<CurlTransfer> &transfer);
    void progressed(const std::shared_ptr<CurlTransfer> &transfer);

    // Where the client's thread sends its reports: this object, until it
    // goes (a report then is dropped, not sent to an object being deleted).
    struct ReportTarget;
    std::shared_ptr<ReportTarget> m_target;
    ClientThread *m_thread = nullptr;
    // Lives on the client's thread; reached only by queued calls.
    CurlDriver *m_driver = nullptr;
};

} // namespace online
