#pragma once
// The shipped draw shaders for GL tests that draw through a display mode.
#include <initializer_list>

namespace testsupport {

// Puts the shipped draw shaders of those names into the application's catalogue,
// each made once per process (a mode keeps the first it finds), and links every
// catalogued draw shader again in the current context.
void installDrawShaders(std::initializer_list<const char*> names);

} // namespace testsupport
