#pragma once
// The worker-side half of one request: it follows the connection on the worker thread,
// gathers the body within its cap and publishes the result through the atomic
// completion flag. The caller's thread touches nothing but that flag until it is set.
#include "TolvarTempsies/HTTP.h"

#include <QObject>

#include <atomic>

class QNetworkReply;

namespace tolvar {

class MacHTTPRequestDelegate : public QObject {
    Q_OBJECT
public:
    explicit MacHTTPRequestDelegate(int64_t maxBodySize);

    // Worker thread: follow this connection until it ends, then let it go.
    void attach(QNetworkReply* connection);
    void detach();
    // Worker thread: complete or abandoned; either ends the worker's loop.
    bool finished() const;

    // Any thread: ask the worker to stop, and wake it.
    void abandon();
    // Caller's thread: the result once complete, else null.
    HTTP::Result* completedResult();

private:
    void onResponse();
    void onData();
    void onFinished();
    void fail();
    int statusCode() const;

    const int64_t mMaxBodySize;
    std::atomic<bool> mComplete{false};
    std::atomic<bool> mAbandoned{false};
    QByteArray mData;
    QNetworkReply* mConnection = nullptr;
    HTTP::Result mResult;
};

} // namespace tolvar
