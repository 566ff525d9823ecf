#pragma once
// Benchmarks keep the program's log and settings out of the real home: a
// temporary home set before the first log line, removed with what the run left in
// it (saved documents, backups) when the run ends.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace bench {

inline std::string& tempHomeFolder()
{
    static std::string folder;
    return folder;
}

inline const bool kTempHome = [] {
    char folder[] = "/tmp/favels-bench-XXXXXX";
    if (!mkdtemp(folder))
        return false;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        setenv(name, folder, 1);
    tempHomeFolder() = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(tempHomeFolder(), ignored);
    });
    return true;
}();

} // namespace bench
