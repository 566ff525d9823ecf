#pragma once
// Every test runs with HOME, the XDG folders and the settings store pointing into a
// fresh temporary folder, and every suite's set-up and tear-down into one of the
// suite's, so that nothing reads or writes the real user folders, nor another test's.
#include <QString>

namespace testsupport {

// The temporary home of the running test (empty outside a test).
QString tempHome();

// Installs the gtest listener that creates and removes the temporary home per test.
void installTempHomeListener();

} // namespace testsupport
