/*
 * Keeps a log of every spec started and a list of live requests, which the requests maintain
 * themselves on construction and destruction. A request must therefore not outlive its transport.
 */
#include "support/FakeHTTPTransport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

using tolvar::HTTP;

FakeHTTPTransport::FakeRequest::FakeRequest(const HTTP::Spec& spec, FakeHTTPTransport& owner)
    : mSpec(spec)
    , mOwner(owner)
{
    mOwner.mOpen.push_back(this);
}

FakeHTTPTransport::FakeRequest::~FakeRequest()
{
    auto& open = mOwner.mOpen;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

// The result lies inside the request and is gone once the request is deleted.
HTTP::Result* FakeHTTPTransport::FakeRequest::completedResult() { return mComplete ? &mResult : nullptr; }

void FakeHTTPTransport::FakeRequest::succeed(const QByteArray& body)
{
    mBody = body;
    // The added zero byte counts in the size: a body of 2 bytes gives 3.
    mBody.append('\0');
    mResult.data = mBody.constData();
    mResult.size = mBody.size();
    mComplete = true;
}

void FakeHTTPTransport::FakeRequest::fail() { mComplete = true; }

FakeHTTPTransport::FakeHTTPTransport() { HTTP::setTransport(this); }

FakeHTTPTransport::~FakeHTTPTransport() { HTTP::setTransport(nullptr); }

HTTP::Request* FakeHTTPTransport::start(const HTTP::Spec& spec)
{
    mStarted.push_back(spec);
    // mOpen only observes the request; whoever receives it must delete it.
    return new FakeRequest(spec, *this);
}

FakeHTTPTransport::FakeRequest* FakeHTTPTransport::openRequest(const QUrl& url) const
{
    // Among requests for the same URL the oldest one still alive is found, completed or not.
    for (FakeRequest* request : mOpen)
        if (request->spec().url == url)
            return request;
    return nullptr;
}

void FakeHTTPTransport::answer(const QUrl& url, const std::optional<QByteArray>& body)
{
    FakeRequest* request = openRequest(url);
    ASSERT_NE(request, nullptr) << "no open request for " << url.toString().toStdString();
    if (body)
        request->succeed(*body);
    else
        request->fail();
}

} // namespace testsupport
