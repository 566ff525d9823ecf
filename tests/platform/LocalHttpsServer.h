#pragma once
// A small HTTPS server on 127.0.0.1 and a free port, on a thread of its own, presenting
// one of the certificates in fixtures/tls, with a plain-HTTP twin on a second port that
// serves the same paths. One connection carries one request:
//   GET /hello.txt     200 "0123456789"        GET /empty         200, empty body
//   GET /missing       404                     GET /boom          500
//   GET /big-declared  200, 5000 bytes with Content-Length
//   GET /big-streamed  200, 5000 bytes without a length, up to the close
//   GET /chunked       200 "0123456789" in chunks of 4
//   GET /bad-chunk     200, chunked with the chunk size FFFFFFFFFFFFFFFF
//   GET /drip          200, 20 bytes with Content-Length, one byte per 200 ms
//   GET /to-http       302 to http://127.0.0.1:<plain port>/hello.txt
//   GET /to-https      302 to https://127.0.0.1:<port>/hello.txt
//   GET /stall         never answers; the connection is counted while it is open
//   POST /echo         200 "<content type>\n<body>"
//   POST /fav/favelsfeedback.php   200 "thanks"; kept as "<content type>\n<body>"
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class LocalHttpsServer {
public:
    // certName: fixtures/tls/<certName>.pem with its .key.
    explicit LocalHttpsServer(const QString& certName);
    ~LocalHttpsServer();

    // 0 when the server could not start.
    quint16 port() const;
    quint16 plainPort() const;
    // Connections that asked for /stall and are still open.
    int openStalls() const;
    // Requests the plain-HTTP twin has answered.
    int plainRequests() const;
    // The feedback form's posts so far, over either port, as kept above.
    QList<QByteArray> feedbackPosts() const;

    class Thread;

private:
    std::unique_ptr<Thread> mThread;
};
