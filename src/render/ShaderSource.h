#pragma once
// Turns a shader source file into the text the compiler and the annotation
// reader get: every line ends in a line feed, short files are padded to a fixed
// line count so that messages about a file appended after them keep a fixed
// offset, the caller's defines go in front and the first file of a stage starts
// with the GLSL version line.
#include <cstddef>
#include <map>
#include <string>

namespace ShaderSource {

// A file is padded with empty lines up to this many lines.
constexpr int kPaddedLines = 999;
// Shader files are small; a larger one is refused rather than read.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr const char* kVersionLine = "#version 120\n";

// Reads and prepares one file; false (text untouched) when it cannot be read or
// is larger than kMaxFileBytes.
bool prepare(const std::string& path, const std::map<std::string, bool>& defines, bool firstOfStage,
             std::string& text);

} // namespace ShaderSource
