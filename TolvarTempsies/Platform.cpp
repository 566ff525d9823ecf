#include "TolvarTempsies/Platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdarg>
#include <vector>

namespace tolvar {
namespace {

void defaultLog(const char* message) { std::printf("%s", message); }

std::string sAppID;
Platform::LogCallback sLogCallback = defaultLog;

constexpr size_t kLogBufferSize = 1024;

QString applicationSupportFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    const QString home = QDir::homePath();
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return QString();
    return QDir::cleanPath(home + "/.local/share");
}

bool isLaunchableScheme(const QString& scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

} // namespace

const std::string& Platform::AppID = sAppID;

void Platform::init(const char* appId)
{
    sAppID = appId ? appId : "";
    const QString support = applicationSupportFolder();
    if (support.isEmpty())
        return;
    QDir().mkpath(support + "/Tolvar");
    QDir().mkpath(support + "/Tolvar/" + QString::fromStdString(sAppID));
}

bool Platform::getApplicationSupportDirectory(std::string& out)
{
    const QString support = applicationSupportFolder();
    if (support.isEmpty())
        return false;
    out = support.toStdString();
    return true;
}

bool Platform::getUserDataDirectory(std::string& out)
{
    std::string support;
    if (!getApplicationSupportDirectory(support))
        return false;
    out = support + "/Tolvar/" + sAppID;
    return true;
}

bool Platform::getAppDataDirectory(std::string& out) { return getUserDataDirectory(out); }

FILE* Platform::fileOpen(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    return std::fopen(path, mode);
}

void Platform::fileClose(FILE* file)
{
    if (!file)
        return;
    std::fflush(file);
    std::fclose(file);
}

bool Platform::launchFile(const char* path)
{
    if (!path || !*path)
        return false;
    const QString absolute = QFileInfo(QString::fromUtf8(path)).absoluteFilePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

bool Platform::launchURL(const char* url)
{
    if (!url || !*url)
        return false;
    const QUrl parsed(QString::fromUtf8(url), QUrl::StrictMode);
    if (!parsed.isValid() || !isLaunchableScheme(parsed.scheme()))
        return false;
    return QDesktopServices::openUrl(parsed);
}

void Platform::setLogCallback(LogCallback callback) { sLogCallback = callback; }

void Platform::log(const char* format, ...)
{
    if (!sLogCallback || !format)
        return;
    char fixed[kLogBufferSize];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(fixed, sizeof fixed, format, args);
    va_end(args);
    if (needed >= 0 && size_t(needed) < sizeof fixed) {
        sLogCallback(fixed);
    } else if (needed >= 0) {
        std::vector<char> large(size_t(needed) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        sLogCallback(large.data());
    }
    va_end(again);
}

} // namespace tolvar
