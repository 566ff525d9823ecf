#pragma once
// What the process log gained while one of these lived.
#include "foundation/Loggin.h"

#include <string>

class LogTail {
public:
    LogTail() : mStart(Loggin::instance().fullLog().size()) {}
    std::string text() const { return Loggin::instance().fullLog().substr(mStart); }
    bool has(const std::string& part) const { return text().find(part) != std::string::npos; }
    // How often part was logged, overlaps counted.
    int count(const std::string& part) const
    {
        const std::string logged = text();
        int n = 0;
        for (size_t at = logged.find(part); at != std::string::npos; at = logged.find(part, at + 1))
            ++n;
        return n;
    }

private:
    size_t mStart;
};
