#pragma once
// Benchmarks keep the program's log and settings out of the real home: a
// temporary home set before the first log line.
#include <cstdlib>
#include <initializer_list>

namespace bench {

inline const bool kTempHome = [] {
    char folder[] = "/tmp/favels-bench-XXXXXX";
    if (!mkdtemp(folder))
        return false;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        setenv(name, folder, 1);
    return true;
}();

} // namespace bench
