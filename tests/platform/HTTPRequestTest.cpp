// What get and post hand to the transport, and what they refuse before anything is
// sent. No network: a fake transport records the requests.
#include "TolvarTempsies/HTTP.h"

#include "support/FakeHTTPTransport.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::FakeHTTPTransport;
using tolvar::HTTP;

namespace {

// 1 << 20 is 1048576, a cap inside the accepted range, so that a refusal in a test using it comes
// from the address or the body and not from the cap.
constexpr int64_t kCap = 1 << 20;

// A refused request is complete at once, holds no data and reached no transport.
void expectRefused(HTTP::Request* request, const FakeHTTPTransport& transport)
{
    // A refusal still yields a request object, which the caller polls and closes like one that was
    // sent. A failing ASSERT leaves just this helper; the calling test runs on.
    ASSERT_NE(request, nullptr);
    const HTTP::Result* result = HTTP::checkRequest(request);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->data, nullptr);
    EXPECT_EQ(result->size, 0);
    // Looks at everything the fake has recorded since it was built, so the transport passed in
    // must not have taken an accepted request before.
    EXPECT_TRUE(transport.started().empty());
    HTTP::closeRequest(request);
}

struct Address {
    const char* host;
    const char* path;
    int port;
    const char* url; // null: refused
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing row. The null
// checks matter because the table holds null hosts and paths, and streaming a null char pointer is
// undefined.
void PrintTo(const Address& a, std::ostream* os)
{
    *os << (a.host ? a.host : "(null)") << " " << (a.path ? a.path : "(null)") << " " << a.port;
}

class HTTPAddressTest : public ::testing::TestWithParam<Address> {};

TEST_P(HTTPAddressTest, GetGoesOverHTTPSToTheGivenPortOrIsRefused)
{
    const Address& a = GetParam();
    FakeHTTPTransport transport;
    HTTP::Request* request = HTTP::get(a.host, a.path, a.port, 5, kCap);
    // A null url marks a row to be refused. The helper closes the request, so this branch must not
    // close it again.
    if (!a.url) {
        expectRefused(request, transport);
        return;
    }
    ASSERT_EQ(transport.started().size(), 1u);
    EXPECT_EQ(transport.started()[0].url.toString(QUrl::FullyEncoded).toStdString(), a.url);
    EXPECT_EQ(transport.started()[0].method, "GET");
    EXPECT_EQ(HTTP::checkRequest(request), nullptr) << "still running until the transport completes it";
    HTTP::closeRequest(request);
}

// A slash is put between host and path without merging: "/vorl/..." comes out as "//vorl/...", and
// a null path as "/". A "?v=2" in the path stays a query. Hosts holding a slash, an "@", a colon
// or a space are refused, since each could shift where the host ends. Ports 0, -443 and 65536 lie
// outside 1 to 65535.
INSTANTIATE_TEST_SUITE_P(Table, HTTPAddressTest,
    ::testing::Values(Address{"h.example", "a/b.txt", 443, "https://h.example/a/b.txt"},
                      Address{"h.example", "a/b.txt", 8080, "https://h.example:8080/a/b.txt"},
                      Address{"h.example", "/vorl/autoupdate/favels2/status.txt", 443,
                              "https://h.example//vorl/autoupdate/favels2/status.txt"},
                      Address{"127.0.0.1", "x", 8443, "https://127.0.0.1:8443/x"},
                      Address{"h.example", "p/x.pkg?v=2", 443, "https://h.example/p/x.pkg?v=2"},
                      Address{"h.example", nullptr, 443, "https://h.example/"},
                      Address{"", "x", 443, nullptr},
                      Address{nullptr, "x", 443, nullptr},
                      Address{"evil.example/x", "y", 443, nullptr},
                      Address{"user@evil.example", "y", 443, nullptr},
                      Address{"h.example:80", "y", 443, nullptr},
                      Address{"h example", "y", 443, nullptr},
                      Address{"h.example", "x", 0, nullptr},
                      Address{"h.example", "x", -443, nullptr},
                      Address{"h.example", "x", 65536, nullptr}));

TEST(HTTPRequestTest, TimeoutAndCapReachTheTransport)
{
    struct Case {
        int timeout;
        int64_t cap;
        int expectedTimeout; // 0: refused
    };
    // A timeout of 0 or below turns into 60 seconds instead of a refusal, so {-5, 10} is sent with
    // 60. The cap gets no such default: 0 and MaxBodyLimit are passed on as they are, while one
    // step outside either end, -1 or MaxBodyLimit + 1, is refused.
    const Case cases[] = {{15, 10, 15},
                          {0, 10, 60},
                          {-5, 10, 60},
                          {5, 0, 5},
                          {5, HTTP::MaxBodyLimit, 5},
                          {5, -1, 0},
                          {5, HTTP::MaxBodyLimit + 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeout " << c.timeout << " cap " << c.cap);
        // A new fake for each case keeps the count below at one; a shared one would report two
        // requests on the second pass.
        FakeHTTPTransport transport;
        HTTP::Request* request = HTTP::get("h.example", "f", 443, c.timeout, c.cap);
        if (!c.expectedTimeout) {
            expectRefused(request, transport);
            continue;
        }
        ASSERT_EQ(transport.started().size(), 1u);
        EXPECT_EQ(transport.started()[0].timeoutSeconds, c.expectedTimeout);
        EXPECT_EQ(transport.started()[0].maxBodySize, c.cap);
        HTTP::closeRequest(request);
    }
}

// One post and the content type it must go out with. The name doubles as the test's name, so it
// must be unique in the table and made of letters and digits.
struct Body {
    const char* name;
    int encoding;
    std::string body;
    std::string contentType; // empty: refused
};

void PrintTo(const Body& b, std::ostream* os) { *os << b.name; }

class HTTPPostBodyTest : public ::testing::TestWithParam<Body> {};

TEST_P(HTTPPostBodyTest, ContentTypeFollowsTheEncodingAndTheBoundaryStaysInTheBody)
{
    const Body& b = GetParam();
    FakeHTTPTransport transport;
    // Data and size travel separately, so a body may be empty without being absent: "EmptyForm"
    // passes a valid pointer with size 0 and is sent.
    HTTP::Request* request =
        HTTP::post("h.example", "form", b.body.data(), int64_t(b.body.size()), b.encoding, 443, 5, kCap);
    if (b.contentType.empty()) {
        expectRefused(request, transport);
        return;
    }
    ASSERT_EQ(transport.started().size(), 1u);
    const HTTP::Spec& spec = transport.started()[0];
    EXPECT_EQ(spec.method, "POST");
    EXPECT_EQ(spec.contentType.toStdString(), b.contentType);
    // The boundary is read from the body, not cut out of it, so the body must arrive byte for
    // byte.
    EXPECT_EQ(spec.body.toStdString(), b.body);
    HTTP::closeRequest(request);
}

// One form part without its boundary line; the rows put "--boundary" and a line end in front of
// it.
const std::string kPart = "Content-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n";

// For encoding 1 the boundary is the body's first line without its two hyphens: "--XyZ09\r\n"
// gives XyZ09. "a:b=c" has to be quoted in the header because ":" and "=" may not stand in a bare
// parameter value. Length 70 passes and 71 is refused. The first line must end in a full CR LF, so
// "--XyZ" and "--XyZ\r" are both refused, as is a trailing space. Encoding 7 falls through to the
// plain octet-stream type.
INSTANTIATE_TEST_SUITE_P(Table, HTTPPostBodyTest,
    ::testing::Values(
        Body{"Form", 0, "a=1&b=2", "application/x-www-form-urlencoded"},
        Body{"Multipart", 1, "--XyZ09\r\n" + kPart + "--XyZ09--\r\n", "multipart/form-data; boundary=XyZ09"},
        Body{"MultipartSpecials", 1, "--a:b=c\r\n" + kPart, "multipart/form-data; boundary=\"a:b=c\""},
        Body{"Multipart70", 1, "--" + std::string(70, 'q') + "\r\n", 
             "multipart/form-data; boundary=" + std::string(70, 'q')},
        Body{"OtherEncoding", 7, "\x01\x02", "application/octet-stream"},
        Body{"EmptyForm", 0, "", "application/x-www-form-urlencoded"},
        Body{"MultipartWithoutHyphens", 1, "XyZ\r\n" + kPart, ""},
        Body{"MultipartOneHyphen", 1, "-XyZ\r\n", ""},
        Body{"MultipartEmptyBoundary", 1, "--\r\n" + kPart, ""},
        Body{"MultipartNoLineEnd", 1, "--XyZ", ""},
        Body{"MultipartLineEndOnlyCR", 1, "--XyZ\r", ""},
        Body{"Multipart71", 1, "--" + std::string(71, 'q') + "\r\n", ""},
        Body{"MultipartBadChar", 1, "--a;b\r\n", ""},
        Body{"MultipartQuoteChar", 1, "--a\"b\r\n", ""},
        Body{"MultipartTrailingSpace", 1, "--ab \r\n", ""},
        Body{"MultipartEmptyBody", 1, "", ""}),
    [](const ::testing::TestParamInfo<Body>& info) { return std::string(info.param.name); });

TEST(HTTPRequestTest, PostRefusesBodiesThatAreNotThere)
{
    // One fake can serve all three calls because none of them may start anything.
    FakeHTTPTransport transport;
    expectRefused(HTTP::post("h.example", "p", nullptr, 10, 0, 443, 5, kCap), transport);
    expectRefused(HTTP::post("h.example", "p", "abc", -1, 0, 443, 5, kCap), transport);
    // "abc" is far shorter than the size claimed here, so the size has to be checked before the
    // body is read.
    expectRefused(HTTP::post("h.example", "p", "abc", HTTP::MaxBodyLimit + 1, 0, 443, 5, kCap), transport);
}

// Both calls accept null, so a caller can poll and close a pointer that holds no request.
TEST(HTTPRequestTest, NoRequestGivesNoResult)
{
    EXPECT_EQ(HTTP::checkRequest(nullptr), nullptr);
    HTTP::closeRequest(nullptr);
}

} // namespace
