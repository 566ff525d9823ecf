#pragma once
// One request over the network. A worker thread of its own runs the connection and its
// event loop; the handle only reads the completion flag. Destroying the handle stops a
// transfer that still runs and waits for its worker, so no thread outlives it.
#include "TolvarTempsies/HTTP.h"

#include <QSslConfiguration>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;

namespace tolvar {

class MacHTTPRequestDelegate;

class MacHTTPRequest : public HTTP::Request {
public:
    MacHTTPRequest(const HTTP::Spec& spec, const QSslConfiguration& ssl);
    ~MacHTTPRequest() override;

    HTTP::Result* completedResult() override;

private:
    void work();
    QNetworkReply* send(QNetworkAccessManager& manager) const;

    const HTTP::Spec mSpec;
    const QSslConfiguration mSsl;
    std::unique_ptr<MacHTTPRequestDelegate> mDelegate;
    std::unique_ptr<QThread> mThread;
};

} // namespace tolvar
