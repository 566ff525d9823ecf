#pragma once
// The least work that leaves a file as durable as the program's atomic write does:
// the bytes written to a file beside it, their data synced, the file renamed over
// the target. The floors of the text exports write this way, so that an export and
// its floor promise the same about the file once they return.
#include <unistd.h>

#include <cstdio>
#include <string>

namespace bench {

inline bool writeDurably(const std::string& path, const std::string& text)
{
    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    written = ::fdatasync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    return written && std::rename(partial.c_str(), path.c_str()) == 0;
}

} // namespace bench
