#pragma once
// The library's small operating-system layer: the application id, the library's
// per-user data folder, file handles, handing files and links to the desktop, and
// the library's own log, routed to whoever installed a receiver. GUI thread only.
#include <cstdio>
#include <string>

namespace tolvar {

class Platform {
public:
    using LogCallback = void (*)(const char* message);

    // The id given to init; empty before.
    static const std::string& AppID;

    // Stores the id and creates <application support>/Tolvar/<id>. Folder errors are
    // ignored: later file opens in it fail and their callers report that.
    static void init(const char* appId);

    // The application-support folder: $XDG_DATA_HOME when it is an absolute path, else
    // ~/.local/share; no trailing slash. False, out unchanged, when there is no home.
    static bool getApplicationSupportDirectory(std::string& out);
    // <application support>/Tolvar/<id>, no trailing slash; false as above.
    static bool getUserDataDirectory(std::string& out);
    static bool getAppDataDirectory(std::string& out);

    // fopen of path with mode; null when either is missing or the open fails.
    static FILE* fileOpen(const char* path, const char* mode);
    // Flushes and closes; nothing for null.
    static void fileClose(FILE* file);

    // Ask the desktop to open a file with its default application / to open a link.
    // True when the desktop accepted. Links other than http, https and mailto are
    // refused: they come from the network and must not reach local handlers.
    static bool launchFile(const char* path);
    static bool launchURL(const char* url);

    // Null silences the library's log.
    static void setLogCallback(LogCallback callback);
    static void log(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;
};

} // namespace tolvar
