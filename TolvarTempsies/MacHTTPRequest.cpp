#include "TolvarTempsies/MacHTTPRequest.h"

#include "TolvarTempsies/MacHTTPRequestDelegate.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace tolvar {
namespace {

// The worker rests this long after each batch of events it handled.
constexpr unsigned long kIdleSleepMs = 1000 / 30;
// How much of the body the connection buffers before the worker has read it.
constexpr qint64 kReadBufferSize = 1 << 20;

int timeoutMs(int seconds) { return int(std::min<int64_t>(int64_t(seconds) * 1000, INT_MAX)); }

} // namespace

MacHTTPRequest::MacHTTPRequest(const HTTP::Spec& spec, const QSslConfiguration& ssl)
    : mSpec(spec)
    , mSsl(ssl)
    , mDelegate(std::make_unique<MacHTTPRequestDelegate>(spec.maxBodySize))
{
    mThread.reset(QThread::create([this] { work(); }));
    mThread->setObjectName("tolvar HTTP");
    mDelegate->moveToThread(mThread.get());
    mThread->start();
}

MacHTTPRequest::~MacHTTPRequest()
{
    mDelegate->abandon();
    mThread->wait();
}

HTTP::Result* MacHTTPRequest::completedResult() { return mDelegate->completedResult(); }

// Worker thread. The manager and the connection belong to this thread and are
// destroyed on it; destroying a running connection closes it.
void MacHTTPRequest::work()
{
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> connection(send(manager));
    connection->setReadBufferSize(kReadBufferSize);
    mDelegate->attach(connection.get());
    // However slowly the answer trickles in, the request ends by its time-out.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, connection.get(), &QNetworkReply::abort);
    deadline.start(timeoutMs(mSpec.timeoutSeconds));
    while (!mDelegate->finished()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!mDelegate->finished())
            QThread::msleep(kIdleSleepMs);
    }
    mDelegate->detach();
}

// Identity encoding: the cap then counts the bytes that arrive, and no compressed
// body can inflate behind it.
QNetworkReply* MacHTTPRequest::send(QNetworkAccessManager& manager) const
{
    QNetworkRequest request(mSpec.url);
    request.setSslConfiguration(mSsl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept-Encoding", "identity");
    if (mSpec.method == "POST") {
        request.setRawHeader("Content-Type", mSpec.contentType);
        return manager.post(request, mSpec.body);
    }
    return manager.get(request);
}

} // namespace tolvar
