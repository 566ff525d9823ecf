#include "TolvarTempsies/NetworkTransport.h"

#include "TolvarTempsies/MacHTTPRequest.h"

namespace tolvar {
namespace {

// Peer verification is explicit rather than left to the socket's automatic choice.
QSslConfiguration verifyingConfiguration()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    return ssl;
}

} // namespace

NetworkTransport::NetworkTransport()
    : mSsl(verifyingConfiguration())
{
}

NetworkTransport::NetworkTransport(const QList<QSslCertificate>& testAuthorities)
    : mSsl(verifyingConfiguration())
{
    mSsl.setCaCertificates(QSslConfiguration::systemCaCertificates() + testAuthorities);
}

HTTP::Request* NetworkTransport::start(const HTTP::Spec& spec) { return new MacHTTPRequest(spec, mSsl); }

} // namespace tolvar
