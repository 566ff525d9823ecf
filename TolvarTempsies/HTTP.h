#pragma once
// Asynchronous HTTPS requests. The caller starts one, keeps working, polls it on later
// ticks with checkRequest until it gives a result, reads the body and closes it. Each
// request runs on a worker thread of its own, so the caller never blocks on the network.
//
// Every request goes over HTTPS to the given port with the system's certificate and
// host-name checks; redirects to plain HTTP are refused, only 2xx answers succeed, the
// body may not exceed the caller's cap and the whole request its time-out. A body in a
// transfer coding fails too: the network layer reads a chunk size it cannot parse as
// the last chunk, so a chunked body could end anywhere and still look complete. Every
// failure looks the same: a completed request whose result holds no data.
#include <QByteArray>
#include <QUrl>

#include <cstdint>

namespace tolvar {

class HTTP {
public:
    // The outcome of a completed request. Success: data points at the body followed by
    // one added zero byte, and size counts that byte, so text bodies are zero-terminated
    // at once. Failure: data null, size 0. Valid until the request is closed.
    class Result {
    public:
        virtual ~Result() = default;
        const char* data = nullptr;
        int32_t size = 0;
    };

    // The handle that get and post return; give it back through closeRequest, which
    // also stops a transfer that still runs.
    class Request {
    public:
        virtual ~Request() = default;
        // The result once the request has completed, else null.
        virtual Result* completedResult() = 0;
    };

    // A request that passed every check, as handed to the transport.
    struct Spec {
        QByteArray method;      // "GET" or "POST"
        QUrl url;               // always https, with the port unless it is 443
        QByteArray contentType; // POST only
        QByteArray body;        // POST only
        int timeoutSeconds = 0; // > 0: the time after its start at which the request fails
        int64_t maxBodySize = 0;
    };

    // Carries requests: the network by default; tests install their own.
    class Transport {
    public:
        virtual ~Transport() = default;
        virtual Request* start(const Spec& spec) = 0;
    };

    enum Encoding { FormURLEncoded = 0, MultipartForm = 1 };

    static constexpr int DefaultTimeout = 60;
    // The largest cap a caller may give (Result::size is 32-bit and counts one more).
    static constexpr int64_t MaxBodyLimit = int64_t(1) << 30;

    // Starts a GET of https://host[:port]/path. timeout <= 0 means DefaultTimeout; a
    // body over maxBodySize bytes fails the request. Never returns null.
    static Request* get(const char* host, const char* path, int port, int timeout, int64_t maxBodySize);
    // Starts a POST of dataSize bytes at data (copied). encoding FormURLEncoded: a
    // URL-encoded form; MultipartForm: the body starts with "--" and its boundary line;
    // other values send the bytes as application/octet-stream. Bad input completes the
    // request at once as failed and sends nothing. Never returns null.
    static Request* post(const char* host, const char* path, const void* data, int64_t dataSize,
                         int encoding, int port, int timeout, int64_t maxBodySize);
    // Null while the request runs (and for null); the result once it has completed.
    static Result* checkRequest(Request* request);
    // Destroys the handle, stopping its transfer; nothing for null.
    static void closeRequest(Request* request);

    // The transport of every later request; null restores the network. The transport
    // must outlive the requests it starts.
    static void setTransport(Transport* transport);
};

} // namespace tolvar
