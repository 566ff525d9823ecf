#pragma once
// How a helper tells its caller that it did not do what was asked: a result that is
// either ok or a refusal carrying the reason, worded for the user. A broken
// invariant is no refusal; it goes to Util::debuggerBreak.
#include <string>
#include <utility>

namespace Util {

struct Refusal {
    std::string message;
};

class Result {
public:
    // Done.
    Result() = default;
    Result(Refusal refusal) : mRefused(true), mMessage(std::move(refusal.message)) {}

    bool ok() const { return !mRefused; }
    explicit operator bool() const { return ok(); }
    // Why it was refused; empty when ok.
    const std::string& message() const { return mMessage; }

private:
    bool mRefused = false;
    std::string mMessage;
};

} // namespace Util
