#pragma once
// Every test runs with HOME and the XDG folders pointing into a fresh temporary
// folder, so that no test reads or writes the real user folders.
#include <QString>

namespace testsupport {

// The temporary home of the running test (empty outside a test).
QString tempHome();

// Installs the gtest listener that creates and removes the temporary home per test.
void installTempHomeListener();

} // namespace testsupport
