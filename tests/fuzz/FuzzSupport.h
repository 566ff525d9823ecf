#pragma once
// What the fuzz targets share: a temporary home, the application with every question
// answered, and the input written to a file.
#include <cstddef>
#include <cstdint>
#include <string>

class BinaryData;

namespace fuzzsupport {

// Points HOME and the XDG folders into a temporary folder kept for the process and
// selects the offscreen platform; the folder.
std::string useTemporaryHome();
// The temporary home and a QCoreApplication, for readers that need no GUI; the home folder.
std::string startCoreApplication(int* argc, char*** argv);
// The temporary home, a QApplication, every question answered with OK so that a reader
// goes as far as it can, empty built-in defaults and a load budget within libFuzzer's
// memory limit; the home folder.
std::string startApplication(int* argc, char*** argv);
// The application as the program starts it, its tools in their slots, on a 16 x 16
// grid with a new document; the home folder.
std::string startProgram(int* argc, char*** argv);
// The bytes as the whole file of that name in the folder, its path; aborts when it
// can't be written.
std::string writeInput(const std::string& folder, const std::string& name, const uint8_t* data, size_t size);
// A record's bytes, to compare a record written again with the first.
std::string bytesOf(const BinaryData& record);

} // namespace fuzzsupport
