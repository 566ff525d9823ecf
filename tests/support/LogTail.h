#pragma once
// What the process log gained while one of these lived.
#include "foundation/Loggin.h"

#include <string>

class LogTail {
public:
    LogTail() : mStart(Loggin::instance().fullLog().size()) {}
    std::string text() const { return Loggin::instance().fullLog().substr(mStart); }
    bool has(const std::string& part) const { return text().find(part) != std::string::npos; }

private:
    size_t mStart;
};
