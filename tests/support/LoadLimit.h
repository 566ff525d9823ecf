#pragma once
// Gives every load a smaller memory budget while it lives, so that a small input
// shows a refusal that on this machine would take a large one.
#include "foundation/LoadBudget.h"

#include <cstdint>

namespace testsupport {

class LoadLimit {
public:
    explicit LoadLimit(uint64_t bytes) { LoadBudget::overrideLimit(bytes); }
    ~LoadLimit() { LoadBudget::overrideLimit(0); }
    LoadLimit(const LoadLimit&) = delete;
    LoadLimit& operator=(const LoadLimit&) = delete;
};

} // namespace testsupport
