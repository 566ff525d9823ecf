/*
 * Runs a TLS listener and a plain one in the event loop of a single thread and answers requests by
 * their path. Bytes are gathered per connection until head and body are complete; then the answer
 * is written and the connection closed, except for a stall, which stays open until the client
 * leaves. Counters, the plain port and the kept posts sit in one shared struct that the server
 * thread writes and the test thread reads, hence the atomics and the mutex. The constructor waits
 * for the ports before it returns, and the destructor ends the loop and waits for the thread.
 */
#include "LocalHttpsServer.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// An unreadable file gives an empty array, from which a null certificate or key is made; nothing
// is reported here.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(FAVELS_FIXTURES_DIR "/tls/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name must be given in lower case, since just the header's side is lowered. Each line is cut
// at its first colon, so a value may contain more of them, and trimming removes the CR that
// splitting at LF leaves. The first match wins; a missing header gives an empty value.
QByteArray headerValue(const QByteArray& head, const QByteArray& name)
{
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// Each extra header must bring its own CR LF: the one added after them forms the blank line that
// ends the head.
QByteArray response(int status, const QByteArray& extraHeaders, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Test\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

// Already ends with the blank line, so chunks can be appended directly.
const QByteArray kChunkedHead = "HTTP/1.1 200 OK\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n";

// Sizes are written in hexadecimal, as the chunked format wants. "0123456789" with chunkSize 4
// becomes chunks of 4, 4 and 2, then the zero chunk that ends the body. chunkSize must be above 0
// or the loop does not advance.
QByteArray chunked(const QByteArray& body, int chunkSize)
{
    QByteArray out = kChunkedHead;
    for (int at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        out += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// No length and no chunks: the body ends when the connection closes.
QByteArray untilClosed(const QByteArray& body) { return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body; }

constexpr int kDripBytes = 20;
// 20 bytes at this pace take 4 seconds, which a test's timeout must stay well below to cut the
// drip short.
constexpr int kDripMs = 200;

// The head at once, then the body one byte per kDripMs, then the close.
void drip(QTcpSocket* socket, const QByteArray& body)
{
    const QByteArray whole = response(200, "", body);
    socket->write(whole.left(whole.size() - body.size()));
    // A child of the socket, so the timer dies with it and cannot fire for a connection that is
    // gone.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = 0]() mutable {
        socket->write(body.mid(sent++, 1));
        if (sent < body.size())
            return;
        timer->stop();
        // Closes after the bytes still waiting have been sent, so the last one is not lost.
        socket->disconnectFromHost();
    });
    timer->start(kDripMs);
}

// What the listeners of one server share across their connections.
struct Shared {
    std::atomic<int> openStalls{0};
    std::atomic<int> plainRequests{0};
    std::atomic<quint16> plainPort{0};
    // Guards feedbackPosts, which the server thread appends to while a test may be copying it.
    mutable QMutex postsMutex;
    QList<QByteArray> feedbackPosts;
};

// Serves the paths above; with a certificate over TLS, without one in plain text.
class Listener : public QTcpServer {
public:
    Listener(const QString& certName, Shared& shared)
        : mTLS(!certName.isEmpty())
        , mCertificate(mTLS ? fixture(certName + ".pem") : QByteArray())
        , mKey(mTLS ? fixture(certName + ".key") : QByteArray(), QSsl::Ec)
        , mShared(shared)
    {
    }
    // The sockets go first: their last signals still reach the members.
    ~Listener() override { qDeleteAll(findChildren<QTcpSocket*>(QString(), Qt::FindDirectChildrenOnly)); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Child of the listener, which lets the destructor find the sockets that are still open.
        QTcpSocket* socket = mTLS ? new QSslSocket(this) : new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRead(socket); });
        // Deletion is deferred because this signal comes from the socket itself, which must
        // outlive its own handlers.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // By the time this fires the socket is largely destroyed, so forget may use the pointer as
        // a key but not call through it.
        connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
        if (mTLS) {
            auto* tls = static_cast<QSslSocket*>(socket);
            // Certificate and key have to be set before the encryption starts, as the handshake
            // uses them.
            tls->setLocalCertificate(mCertificate);
            tls->setPrivateKey(mKey);
            tls->startServerEncryption();
        }
    }

private:
    // A request can arrive in several pieces, so this runs again for each one and returns until
    // the buffer holds it whole.
    void onRead(QTcpSocket* socket)
    {
        QByteArray& buffer = mBuffers[socket];
        buffer += socket->readAll();
        const int headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = buffer.left(headEnd);
        // Without a Content-Length this is 0, so a GET is complete with its head.
        const int length = headerValue(head, "content-length").toInt();
        // The 4 is the blank line's CR LF CR LF: a head of 100 bytes and a length of 7 need 111
        // bytes in the buffer.
        if (buffer.size() < headEnd + 4 + length)
            return;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        // The second word of the request line, as in "GET /echo HTTP/1.1"; value() gives an empty
        // path instead of failing when the line is too short.
        const QByteArray path = requestLine.value(1);
        // Counted once the request is whole and before its path is looked at, so a stall counts
        // too.
        if (!mTLS)
            ++mShared.plainRequests;
        if (path == "/stall") {
            // Remembers which sockets raised the counter, so that forget lowers it for those and
            // for no others.
            mStalls.insert(socket);
            ++mShared.openStalls;
            return;
        }
        if (path == "/drip") {
            drip(socket, QByteArray(kDripBytes, 'd'));
            return;
        }
        const QByteArray body = buffer.mid(headEnd + 4, length);
        socket->write(answer(path, headerValue(head, "content-type"), body));
        socket->disconnectFromHost();
    }

    // Compares the whole path, query included, and ignores the method. An unknown path gives 404
    // with an empty body.
    QByteArray answer(const QByteArray& path, const QByteArray& contentType, const QByteArray& body) const
    {
        // The port of the listener that took the request, so /to-https leads back to the same port
        // when asked over TLS.
        const QByteArray self = "127.0.0.1:" + QByteArray::number(serverPort());
        const QByteArray plain = "127.0.0.1:" + QByteArray::number(mShared.plainPort);
        if (path == "/hello.txt")
            return response(200, "", "0123456789");
        if (path == "/empty")
            return response(200, "", "");
        if (path == "/missing")
            return response(404, "", "not here");
        if (path == "/boom")
            return response(500, "", "broken");
        if (path == "/big-declared")
            return response(200, "", QByteArray(5000, 'x'));
        if (path == "/big-streamed")
            return untilClosed(QByteArray(5000, 'x'));
        if (path == "/chunked")
            return chunked("0123456789", 4);
        // Sixteen F digits are 2^64 - 1, the largest unsigned 64-bit value and too large for a
        // signed one, while ten bytes of data follow.
        if (path == "/bad-chunk")
            return kChunkedHead + "FFFFFFFFFFFFFFFF\r\n0123456789\r\n0\r\n\r\n";
        if (path == "/to-http")
            return response(302, "Location: http://" + plain + "/hello.txt\r\n", "");
        if (path == "/to-https")
            return response(302, "Location: https://" + self + "/hello.txt\r\n", "");
        if (path == "/echo")
            return response(200, "", contentType + "\n" + body);
        if (path == "/fav/favelsfeedback.php") {
            const QMutexLocker lock(&mShared.postsMutex);
            mShared.feedbackPosts << contentType + "\n" + body;
            return response(200, "", "thanks");
        }
        return response(404, "", "");
    }

    void forget(QTcpSocket* socket)
    {
        mBuffers.remove(socket);
        if (mStalls.remove(socket))
            --mShared.openStalls;
    }

    // Must stay declared before the certificate and the key: members are initialised in this
    // order, and both initialisers read it.
    const bool mTLS;
    QSslCertificate mCertificate;
    // Read as an elliptic-curve key; a fixture with another kind of key would give a null key
    // here.
    QSslKey mKey;
    // Belongs to the thread object, which outlives both listeners.
    Shared& mShared;
    QHash<QTcpSocket*, QByteArray> mBuffers;
    QSet<QTcpSocket*> mStalls;
};

} // namespace

// Owns the shared state and keeps the listeners as locals of run, so they live no longer than the
// event loop needs them.
class LocalHttpsServer::Thread : public QThread {
public:
    explicit Thread(const QString& certName)
        : mCertName(certName)
    {
    }

    std::atomic<quint16> port{0};
    Shared shared;
    QSemaphore ready;

protected:
    void run() override
    {
        // Built here and not in the constructor, so that the listeners and their sockets belong to
        // this thread and are destroyed on it.
        Listener plain(QString(), shared);
        Listener tls(mCertName, shared);
        // Port 0 asks the system for a free one. If either listener fails, both stored ports stay
        // 0, which is how a test notices.
        if (plain.listen(QHostAddress::LocalHost, 0) && tls.listen(QHostAddress::LocalHost, 0)) {
            shared.plainPort = plain.serverPort();
            port = tls.serverPort();
        }
        // Released after a failure as well, so the constructor does not sit out its full wait; the
        // ports are stored before this.
        ready.release();
        exec();
    }

private:
    const QString mCertName;
};

LocalHttpsServer::LocalHttpsServer(const QString& certName)
    : mThread(std::make_unique<Thread>(certName))
{
    mThread->start();
    // Waits at most 10 seconds. If that runs out, the constructor still returns and the ports read
    // 0 until the thread sets them.
    mThread->ready.tryAcquire(1, 10000);
}

LocalHttpsServer::~LocalHttpsServer()
{
    mThread->quit();
    // The thread must have ended before the member is destroyed, because Qt aborts when a running
    // QThread is deleted.
    mThread->wait();
}

quint16 LocalHttpsServer::port() const { return mThread->port; }

quint16 LocalHttpsServer::plainPort() const { return mThread->shared.plainPort; }

int LocalHttpsServer::openStalls() const { return mThread->shared.openStalls; }

int LocalHttpsServer::plainRequests() const { return mThread->shared.plainRequests; }

// Returns a copy made under the lock, so the caller can inspect it while the server goes on adding
// posts.
QList<QByteArray> LocalHttpsServer::feedbackPosts() const
{
    const QMutexLocker lock(&mThread->shared.postsMutex);
    return mThread->shared.feedbackPosts;
}
