#pragma once
// The update server's status file: whitespace-separated key and value tokens naming
// the current news item and the newest version. It comes from the network, so the
// reader is strict: tokens are short printable ASCII, numbers are plain decimal
// within range, and the first value that fails its check ends the reading; what was
// read before it counts.
#include <cstddef>
#include <string>

namespace tolvar {

struct StatusFile {
    int news = 0;          // "News": number of the current news item
    std::string newsLink;  // "NewsLink": the page the news (or update) offer opens
    int updateVersion = 0; // "UpdateVersion": major * 10000 + minor * 100 + sub
    std::string updateHost; // "UpdateHost"
    std::string updatePath; // "UpdatePathMac"

    // The newest version exists and names where it lies.
    bool offersUpdateOver(int currentVersion) const;

    static constexpr size_t kMaxTokenLength = 2048;
    static constexpr int kMaxVersion = 999999;

    // Reads length bytes of text (no terminating zero needed). Unknown keys are
    // skipped together with the token after them.
    static StatusFile parse(const char* text, size_t length);
    // Plain decimal digits, at most nine of them: no sign, no spaces, no base prefix.
    static bool readNumber(const std::string& token, int& out);
};

} // namespace tolvar
