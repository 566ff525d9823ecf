#include "TolvarTempsies/StatusFile.h"

#include <cctype>

namespace tolvar {
namespace {

constexpr size_t kMaxDigits = 9;
constexpr size_t kMaxHostLength = 253;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isPrintable(char c) { return c > ' ' && c < 0x7F; }

// Hands out the tokens of the text one by one. A token that is too long or holds a
// byte that is neither printable ASCII nor a separator is a bad token.
class TokenCursor {
public:
    TokenCursor(const char* text, size_t length) : mPos(text), mEnd(text + length) {}

    // False at the end of the text and for a bad token.
    bool next(std::string& token)
    {
        while (mPos < mEnd && isSeparator(*mPos))
            ++mPos;
        const char* start = mPos;
        while (mPos < mEnd && !isSeparator(*mPos)) {
            if (!isPrintable(*mPos) || size_t(mPos - start) >= StatusFile::kMaxTokenLength)
                return false;
            ++mPos;
        }
        token.assign(start, size_t(mPos - start));
        return !token.empty();
    }

private:
    const char* mPos;
    const char* mEnd;
};

bool isHostName(const std::string& host)
{
    if (host.empty() || host.size() > kMaxHostLength || host.front() == '.' || host.back() == '.' || host.front() == '-')
        return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
            return false;
    return true;
}

// Stores the value of a known key when it passes its check; false for a bad value.
bool readValue(StatusFile& status, const std::string& key, const std::string& value)
{
    int number = 0;
    if (key == "News") {
        if (!StatusFile::readNumber(value, number))
            return false;
        status.news = number;
    } else if (key == "UpdateVersion") {
        if (!StatusFile::readNumber(value, number) || number > StatusFile::kMaxVersion)
            return false;
        status.updateVersion = number;
    } else if (key == "UpdateHost") {
        if (!isHostName(value))
            return false;
        status.updateHost = value;
    } else if (key == "NewsLink") {
        status.newsLink = value;
    } else if (key == "UpdatePathMac") {
        status.updatePath = value;
    }
    return true;
}

} // namespace

bool StatusFile::offersUpdateOver(int currentVersion) const
{
    return updateVersion > currentVersion && !updateHost.empty() && !updatePath.empty();
}

StatusFile StatusFile::parse(const char* text, size_t length)
{
    StatusFile status;
    if (!text)
        return status;
    TokenCursor cursor(text, length);
    std::string key, value;
    while (cursor.next(key) && cursor.next(value))
        if (!readValue(status, key, value))
            break;
    return status;
}

bool StatusFile::readNumber(const std::string& token, int& out)
{
    if (token.empty() || token.size() > kMaxDigits)
        return false;
    int value = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

} // namespace tolvar
