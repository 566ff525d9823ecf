/*
 * Turns the arguments of a GET or POST into a checked Spec and hands it to the current transport.
 * When a check fails, the caller gets a handle that is complete from the start, and polls and
 * closes it like any other. The transport pointer is a plain global read as each valid request
 * starts, so replacing it does not move requests that already run.
 */
#include "TolvarTempsies/HTTP.h"

#include "TolvarTempsies/NetworkTransport.h"

namespace tolvar {
namespace {

HTTP::Transport* sTransport = nullptr;

HTTP::Transport& transport()
{
    // Built at the first valid request even when another transport is installed, as control passes
    // this line either way.
    static NetworkTransport network;
    return sTransport ? *sTransport : network;
}

// Completed as failed from the start: nothing was sent.
class RefusedRequest : public HTTP::Request {
public:
    HTTP::Result* completedResult() override { return &mResult; }

private:
    HTTP::Result mResult;
};

// https://host[:port]/path, the port left out when it is 443. The host must be a bare
// host name or address: anything that would change the authority is refused.
bool buildURL(const char* host, const char* path, int port, QUrl& out)
{
    if (!host || !*host || port < 1 || port > 65535)
        return false;
    QUrl authority;
    authority.setHost(QString::fromUtf8(host), QUrl::StrictMode);
    if (!authority.isValid() || authority.host().isEmpty())
        return false;
    if (port != 443)
        authority.setPort(port);
    // Without a scheme, authority prints with its leading "//", so "https:" is enough in front.
    // Joining as text lets a "?" in path start the query. The slash is always added: a path that
    // brings its own gets two.
    const QString text = "https:" + authority.toString(QUrl::FullyEncoded) + "/" + QString::fromUtf8(path ? path : "");
    const QUrl url(text, QUrl::TolerantMode);
    // The joined text is parsed afresh, so host and port are compared again; port(443) stands in
    // for the port left out above.
    if (!url.isValid() || url.scheme() != "https" || url.host() != authority.host() || url.port(443) != port
        || !url.userInfo().isEmpty())
        return false;
    out = url;
    return true;
}

bool isBoundaryChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || QByteArray("'()+_,-./:=? ").contains(c);
}

bool boundaryNeedsQuotes(const QByteArray& boundary)
{
    for (char c : boundary)
        if (QByteArray("(),/:=? ").contains(c))
            return true;
    return false;
}

// The body must open with "--", a boundary of 1 to 70 allowed characters (not ending in
// a space) and CR LF, all inside the body. Gives one multipart/form-data content type.
bool multipartContentType(const QByteArray& body, QByteArray& out)
{
    constexpr int kMaxBoundary = 70;
    if (!body.startsWith("--"))
        return false;
    const int end = body.indexOf("\r\n", 2);
    // end is the boundary's length plus 2: "--ab" and CR LF give 4. Below 3 means no line end (-1)
    // or an empty boundary (2).
    if (end < 3 || end > 2 + kMaxBoundary)
        return false;
    const QByteArray boundary = body.mid(2, end - 2);
    for (char c : boundary)
        if (!isBoundaryChar(c))
            return false;
    if (boundary.endsWith(' '))
        return false;
    // No escaping is needed inside the quotes, as isBoundaryChar admits neither a double quote nor
    // a backslash.
    const QByteArray value = boundaryNeedsQuotes(boundary) ? '"' + boundary + '"' : boundary;
    out = "multipart/form-data; boundary=" + value;
    return true;
}

bool contentTypeFor(int encoding, const QByteArray& body, QByteArray& out)
{
    switch (encoding) {
    case HTTP::FormURLEncoded:
        out = "application/x-www-form-urlencoded";
        return true;
    case HTTP::MultipartForm:
        return multipartContentType(body, out);
    default:
        out = "application/octet-stream";
        return true;
    }
}

bool prepare(const char* host, const char* path, int port, int timeout, int64_t maxBodySize, HTTP::Spec& spec)
{
    if (maxBodySize < 0 || maxBodySize > HTTP::MaxBodyLimit || !buildURL(host, path, port, spec.url))
        return false;
    spec.timeoutSeconds = timeout > 0 ? timeout : HTTP::DefaultTimeout;
    spec.maxBodySize = maxBodySize;
    return true;
}

HTTP::Request* startOrRefuse(bool valid, const HTTP::Spec& spec)
{
    if (!valid)
        return new RefusedRequest;
    return transport().start(spec);
}

} // namespace

HTTP::Request* HTTP::get(const char* host, const char* path, int port, int timeout, int64_t maxBodySize)
{
    Spec spec;
    spec.method = "GET";
    // Both calls share spec by reference, so startOrRefuse sees what prepare filled in; passed by
    // value, it could be copied before that.
    return startOrRefuse(prepare(host, path, port, timeout, maxBodySize, spec), spec);
}

HTTP::Request* HTTP::post(const char* host, const char* path, const void* data, int64_t dataSize, int encoding,
                          int port, int timeout, int64_t maxBodySize)
{
    Spec spec;
    spec.method = "POST";
    // Checked before the cast to int below; QByteArray would take a negative size as a request to
    // measure a zero-terminated string.
    bool valid = dataSize >= 0 && dataSize <= MaxBodyLimit && (data || dataSize == 0);
    if (valid) {
        spec.body = QByteArray(static_cast<const char*>(data), int(dataSize));
        valid = contentTypeFor(encoding, spec.body, spec.contentType);
    }
    valid = valid && prepare(host, path, port, timeout, maxBodySize, spec);
    return startOrRefuse(valid, spec);
}

HTTP::Result* HTTP::checkRequest(Request* request) { return request ? request->completedResult() : nullptr; }

void HTTP::closeRequest(Request* request) { delete request; }

void HTTP::setTransport(Transport* transport) { sTransport = transport; }

} // namespace tolvar
