#pragma once
// A transport that sends nothing: while it exists every request goes to it, is recorded,
// and stays running until the test completes it, as the network would.
#include "TolvarTempsies/HTTP.h"

#include <optional>
#include <vector>

namespace testsupport {

class FakeHTTPTransport : public tolvar::HTTP::Transport {
public:
    class FakeRequest : public tolvar::HTTP::Request {
    public:
        FakeRequest(const tolvar::HTTP::Spec& spec, FakeHTTPTransport& owner);
        ~FakeRequest() override;
        tolvar::HTTP::Result* completedResult() override;

        const tolvar::HTTP::Spec& spec() const { return mSpec; }
        // Completes with this body (the zero byte is added, as the network does).
        void succeed(const QByteArray& body);
        void fail();

    private:
        tolvar::HTTP::Spec mSpec;
        FakeHTTPTransport& mOwner;
        QByteArray mBody;
        tolvar::HTTP::Result mResult;
        bool mComplete = false;
    };

    FakeHTTPTransport();  // installs itself
    ~FakeHTTPTransport() override; // restores the network

    tolvar::HTTP::Request* start(const tolvar::HTTP::Spec& spec) override;

    // Every request started, in order.
    const std::vector<tolvar::HTTP::Spec>& started() const { return mStarted; }
    // The request not yet closed whose URL is url, or null.
    FakeRequest* openRequest(const QUrl& url) const;
    // Completes the open request for url with the body, or fails it without one; a
    // fatal test failure when there is none.
    void answer(const QUrl& url, const std::optional<QByteArray>& body);

private:
    std::vector<tolvar::HTTP::Spec> mStarted;
    std::vector<FakeRequest*> mOpen;
};

} // namespace testsupport
