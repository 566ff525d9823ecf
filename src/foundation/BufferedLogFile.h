#pragma once
// A log file written through a buffer of its own: a line costs a copy, and the bytes
// reach the file when the program flushes (once a tick), when the buffer is full, at
// close, and from the handler of a fatal signal, so that a crash keeps its last lines.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

class BufferedLogFile {
public:
    BufferedLogFile() = default;
    ~BufferedLogFile();
    BufferedLogFile(const BufferedLogFile&) = delete;
    BufferedLogFile& operator=(const BufferedLogFile&) = delete;

    // Opens path emptied, as "w" does; false when it cannot be opened.
    bool open(const std::string& path);
    bool isOpen() const { return mFd >= 0; }
    void write(const char* data, size_t size);
    void write(const std::string& text) { write(text.data(), text.size()); }
    // Writes what is buffered to the file.
    void flush();
    // Flushes and closes; a closed file ignores writes.
    void close();

    // Makes SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT write what standard output
    // holds and every open file's buffer before the handler that was installed before
    // runs.
    static void flushOnFatalSignals();

private:
    static constexpr size_t kCapacity = size_t(64) << 10;

    void writeBuffered();
    static void onFatalSignal(int signalNumber);

    int mFd = -1;
    std::unique_ptr<char[]> mBuffer;
    // Read by the signal handler: bytes are copied in before this grows.
    std::atomic<size_t> mUsed{0};
};
