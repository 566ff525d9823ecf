#pragma once
// The transport that carries requests over the network: one MacHTTPRequest, with its
// own worker thread, per request.
#include "TolvarTempsies/HTTP.h"

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace tolvar {

class NetworkTransport : public HTTP::Transport {
public:
    // Trusts the system's certificate authorities only.
    NetworkTransport();
    // Test-only: trusts these authorities besides the system's, so that tests can reach
    // a local server with a certificate made for them. The program never uses it.
    explicit NetworkTransport(const QList<QSslCertificate>& testAuthorities);

    HTTP::Request* start(const HTTP::Spec& spec) override;

private:
    QSslConfiguration mSsl;
};

} // namespace tolvar
