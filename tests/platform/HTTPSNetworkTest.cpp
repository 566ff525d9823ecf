// Requests against a local HTTPS server on 127.0.0.1, trusted only through the
// test-only authority of the transport.
#include "LocalHttpsServer.h"

#include "TolvarTempsies/HTTP.h"
#include "TolvarTempsies/NetworkTransport.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>
#include <string>

using testsupport::waitUntil;
using tolvar::HTTP;

namespace {

// Small enough that the server's 5000-byte answers exceed it, large enough for every body that is
// meant to arrive.
constexpr int64_t kCap = 1000;
constexpr int kTimeout = 30;
// 20 seconds, deliberately below the 30 of kTimeout: a request that merely hangs until its own
// timeout is not complete when the wait ends, so a failure row using kTimeout has to fail for the
// reason it names.
constexpr int kWaitMs = 20000;
// Longer than any wait: a request left running after its close would still be there.
constexpr int kStallTimeout = 120;

// A missing or unreadable file gives an empty list, not an error; SetUp checks for that.
QList<QSslCertificate> testAuthority()
{
    return QSslCertificate::fromPath(QStringLiteral(FAVELS_FIXTURES_DIR "/tls/ca.pem"));
}

// Linux lists one directory per thread of the process under /proc/self/task, so the number of
// entries is the number of threads.
int threadCount() { return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }

// Installs a real transport for the length of one test and holds the helpers that poll and judge a
// request.
class HTTPSNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the authority every handshake would fail, and the tests that expect a failure
        // would pass for the wrong reason.
        ASSERT_EQ(testAuthority().size(), 1);
        HTTP::setTransport(&mTransport);
    }
    // Runs before the fixture's members are destroyed, so the transport is taken out of use while
    // it still exists.
    void TearDown() override { HTTP::setTransport(nullptr); }

    // Polls the request the way the program's tick does, until it completes.
    static HTTP::Result* waitFor(HTTP::Request* request)
    {
        HTTP::Result* result = nullptr;
        // The lambda stores the result as it polls. If the wait runs out, the result is still
        // null, which expectBody and expectFailed both report as not completed.
        waitUntil([&] { return (result = HTTP::checkRequest(request)) != nullptr; }, kWaitMs);
        return result;
    }

    static void expectBody(HTTP::Result* result, const std::string& body)
    {
        ASSERT_NE(result, nullptr) << "the request did not complete";
        ASSERT_NE(result->data, nullptr) << "the request failed";
        // The size counts the added zero byte: "0123456789" arrives with size 11 and an empty body
        // with size 1. That keeps an empty body apart from a failure, which has null data and size
        // 0.
        ASSERT_EQ(result->size, int32_t(body.size() + 1));
        EXPECT_EQ(std::string(result->data, body.size()), body);
        EXPECT_EQ(result->data[body.size()], '\0');
    }

    // A failure is a completed request without data; a null result would mean it is still running.
    static void expectFailed(HTTP::Result* result)
    {
        ASSERT_NE(result, nullptr) << "the request did not complete";
        EXPECT_EQ(result->data, nullptr);
        EXPECT_EQ(result->size, 0);
    }

    // Creates the process-wide threads the network stack keeps, so that counting
    // threads afterwards sees only the requests' own.
    static void warmUp(const LocalHttpsServer& server)
    {
        HTTP::Request* request = HTTP::get("127.0.0.1", "hello.txt", server.port(), kTimeout, kCap);
        expectBody(waitFor(request), "0123456789");
        HTTP::closeRequest(request);
    }

    // Qt reports a worker finished a moment before the system has ended its thread,
    // hence a wait; a worker left running would outlast it.
    static void expectThreadsBackTo(int count)
    {
        EXPECT_TRUE(waitUntil([&] { return threadCount() <= count; }, kWaitMs))
            << threadCount() << " threads instead of " << count;
    }

    tolvar::NetworkTransport mTransport{testAuthority()};
};

struct Fetch {
    const char* name;
    const char* path;
    int64_t cap;
    std::string body;
};

void PrintTo(const Fetch& f, std::ostream* os) { *os << f.name; }

// Adds the parameter through WithParamInterface because the base is a plain fixture that the
// TEST_F tests below use too.
class HTTPSFetchTest : public HTTPSNetworkTest, public ::testing::WithParamInterface<Fetch> {};

TEST_P(HTTPSFetchTest, GetDeliversTheBodyWithAZeroByte)
{
    LocalHttpsServer server("server");
    // Port 0 means the server did not start; stopping here keeps that from looking like a failed
    // request.
    ASSERT_NE(server.port(), 0);
    HTTP::Request* request = HTTP::get("127.0.0.1", GetParam().path, server.port(), kTimeout, GetParam().cap);
    expectBody(waitFor(request), GetParam().body);
    HTTP::closeRequest(request);
}

// The cap is inclusive and does not count the added zero byte: hello.txt has 10 bytes and passes
// with a cap of 10. The redirect leads back to the same server, so its body is that of hello.txt.
INSTANTIATE_TEST_SUITE_P(Table, HTTPSFetchTest,
    ::testing::Values(Fetch{"Text", "hello.txt", kCap, "0123456789"},
                      Fetch{"BodyExactlyAtCap", "hello.txt", 10, "0123456789"},
                      Fetch{"EmptyBody", "empty", kCap, ""},
                      Fetch{"RedirectToHTTPS", "to-https", kCap, "0123456789"}),
    [](const ::testing::TestParamInfo<Fetch>& info) { return std::string(info.param.name); });

// certificate names the fixture the server presents, so a row can fail in the handshake as well as
// in the answer.
struct Failure {
    const char* name;
    const char* certificate;
    const char* path;
    int64_t cap;
    int timeout;
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class HTTPSFailureTest : public HTTPSNetworkTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(HTTPSFailureTest, GetFails)
{
    const Failure& f = GetParam();
    LocalHttpsServer server(f.certificate);
    ASSERT_NE(server.port(), 0);
    HTTP::Request* request = HTTP::get("127.0.0.1", f.path, server.port(), f.timeout, f.cap);
    expectFailed(waitFor(request));
    HTTP::closeRequest(request);
    // Matters most for the redirect to http, whose target is the plain twin: following it would
    // raise this count.
    EXPECT_EQ(server.plainRequests(), 0) << "nothing may travel in plain text";
}

// hello.txt has 10 bytes, so a cap of 9 fails it by one. Of the two oversize rows, the first
// declares 5000 bytes up front, while the second gives no length and can be caught just by
// counting what arrives. A chunked answer fails even when it is well formed and below the cap. The
// drip sends a byte every 200 ms for about 4 seconds, so its timeout of 1 second must cover the
// whole request, not the gap between bytes.
INSTANTIATE_TEST_SUITE_P(Table, HTTPSFailureTest,
    ::testing::Values(Failure{"HostNameMismatch", "wronghost", "hello.txt", kCap, kTimeout},
                      Failure{"UntrustedCertificate", "untrusted", "hello.txt", kCap, kTimeout},
                      Failure{"NotFound", "server", "missing", kCap, kTimeout},
                      Failure{"ServerError", "server", "boom", kCap, kTimeout},
                      Failure{"BodyOneByteOverCap", "server", "hello.txt", 9, kTimeout},
                      Failure{"OversizeDeclared", "server", "big-declared", kCap, kTimeout},
                      Failure{"OversizeStreamed", "server", "big-streamed", kCap, kTimeout},
                      Failure{"RedirectToPlainHTTP", "server", "to-http", kCap, kTimeout},
                      Failure{"TimeOut", "server", "stall", kCap, 1},
                      Failure{"ChunkedBody", "server", "chunked", kCap, kTimeout},
                      Failure{"ChunkSizeBeyond64Bits", "server", "bad-chunk", kCap, kTimeout},
                      Failure{"DripBeyondTheTimeOut", "server", "drip", kCap, 1}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(HTTPSNetworkTest, AServerThatNeverCompletesTheHandshakeTimesOut)
{
    LocalHttpsServer server("server");
    ASSERT_NE(server.plainPort(), 0);
    // Speaks TLS to the plain port. The listener there takes the handshake for the start of an
    // HTTP head and waits for a blank line, so the client gets no answer and has to give up after
    // 1 second.
    HTTP::Request* request = HTTP::get("127.0.0.1", "hello.txt", server.plainPort(), 1, kCap);
    expectFailed(waitFor(request));
    HTTP::closeRequest(request);
    EXPECT_EQ(server.plainRequests(), 0) << "the request must not fall back to plain HTTP";
}

TEST_F(HTTPSNetworkTest, PostSendsTheBodyWithItsContentType)
{
    struct Case {
        int encoding;
        std::string body;
        std::string contentType;
    };
    const Case cases[] = {
        {HTTP::FormURLEncoded, "a=1&b=two", "application/x-www-form-urlencoded"},
        {HTTP::MultipartForm, "--Bnd42\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--Bnd42--\r\n",
         "multipart/form-data; boundary=Bnd42"},
    };
    LocalHttpsServer server("server");
    ASSERT_NE(server.port(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentType);
        HTTP::Request* request = HTTP::post("127.0.0.1", "echo", c.body.data(), int64_t(c.body.size()), c.encoding,
                                            server.port(), kTimeout, kCap);
        // /echo returns the content type, a newline and the body, so one comparison covers both as
        // the server received them.
        expectBody(waitFor(request), c.contentType + "\n" + c.body);
        HTTP::closeRequest(request);
    }
}

TEST_F(HTTPSNetworkTest, ClosingARunningRequestStopsItAndLeavesNoThread)
{
    LocalHttpsServer server("server");
    ASSERT_NE(server.port(), 0);
    warmUp(server);
    // Taken after the server has started and the network stack is warm, so both are part of the
    // baseline.
    const int threadsBefore = threadCount();

    HTTP::Request* request = HTTP::get("127.0.0.1", "stall", server.port(), kStallTimeout, kCap);
    // Waits until the server has read the request; otherwise the close could hit a request that
    // has not connected yet, which is the next test's case.
    ASSERT_TRUE(waitUntil([&] { return server.openStalls() == 1; }, kWaitMs)) << "the request never arrived";
    EXPECT_EQ(HTTP::checkRequest(request), nullptr) << "a request without an answer is still running";
    HTTP::closeRequest(request);

    expectThreadsBackTo(threadsBefore);
    // The server learns of the closed connection on its own thread, hence a wait and not a direct
    // check.
    EXPECT_TRUE(waitUntil([&] { return server.openStalls() == 0; }, kWaitMs)) << "the connection stayed open";
}

TEST_F(HTTPSNetworkTest, ClosingRightAfterStartLeavesNoThread)
{
    LocalHttpsServer server("server");
    ASSERT_NE(server.port(), 0);
    warmUp(server);
    const int threadsBefore = threadCount();
    // Closes without waiting for anything, so the close can fall before the connection or in the
    // handshake. With 20 rounds, a worker left behind each time would show clearly in the count.
    for (int i = 0; i < 20; ++i)
        HTTP::closeRequest(HTTP::get("127.0.0.1", "hello.txt", server.port(), kTimeout, kCap));
    expectThreadsBackTo(threadsBefore);
}

} // namespace
