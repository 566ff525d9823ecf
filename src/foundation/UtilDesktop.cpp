/*
 * Hands addresses and files to the desktop's default applications and answers questions about the
 * user and the session. openURL and openFileWithOS both send local files through openLocal, the
 * one place that checks for existence and for programs before QDesktopServices is called; other
 * addresses go by a short list of schemes. Refusals are logged and come back as false.
 */
#include "foundation/UtilDesktop.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Util {
namespace {

// The system would run these instead of showing them.
bool isProgram(const QFileInfo& info)
{
    // Folders usually carry the execute bit too, so without isFile they would be refused as
    // programs.
    return info.isFile() && (info.isExecutable() || info.suffix().compare("desktop", Qt::CaseInsensitive) == 0);
}

bool openLocal(const QString& path)
{
    const QFileInfo info(path);
    const std::string name = fromQPath(path);
    if (!info.exists()) {
        Loggin::instance()(8, "Not opening %s: there is no such file\n", name.c_str());
        return false;
    }
    if (isProgram(info)) {
        Loggin::instance()(8, "Not opening %s: the system would run it as a program\n", name.c_str());
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// "file:" followed by a path, as the program builds them ("file:/" + "/home/…"),
// or a proper "file:///…" address.
QString pathOfFileAddress(const QString& address)
{
    QString path = address.mid(5);
    while (path.startsWith("//"))
        path.remove(0, 1);
    return path;
}

bool isFileAddress(const QString& text) { return text.startsWith("file:", Qt::CaseInsensitive); }

} // namespace

bool openURL(const std::string& url)
{
    const QString text = QString::fromUtf8(url.c_str());
    // File addresses leave here first, so that they meet the checks in openLocal; the scheme list
    // below has no "file".
    if (isFileAddress(text))
        return openLocal(pathOfFileAddress(text));
    const QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != "http" && scheme != "https" && scheme != "mailto")) {
        Loggin::instance()(8, "Not opening the address %s\n", url.c_str());
        return false;
    }
    return QDesktopServices::openUrl(address);
}

bool openFileWithOS(const std::string& path)
{
    const QString text = toQPath(path);
    return openLocal(isFileAddress(text) ? pathOfFileAddress(text) : text);
}

void setIconForFile(const std::string& imagePath, const std::string& file)
{
    Loggin::instance()(2, "Would set the icon of %s to the image %s\n", file.c_str(), imagePath.c_str());
}

void setIconForFile(const unsigned char*, int width, int height, const std::string& file)
{
    Loggin::instance()(2, "Would set the icon of %s to a %i x %i preview\n", file.c_str(), width, height);
}

std::string getFilenameFromMimeData(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return std::string();
    // toLocalFile gives an empty path for a web address, which then counts as no file.
    const QString path = data->urls().first().toLocalFile();
    return path.isEmpty() ? std::string() : fromQPath(unmangleYosemiteFilename(path));
}

QString unmangleYosemiteFilename(const QString& path)
{
    if (path.startsWith("/.file/id="))
        Loggin::instance()(2, "Would resolve the file reference %s\n", path.toUtf8().constData());
    return path;
}

std::string getUserFullName()
{
    // The strings that entry points to live in this buffer, so the name is copied out before it
    // goes.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return std::string();
    // The full name is the first comma-separated field of the account's comment.
    const std::string gecos = found->pw_gecos;
    // "Ann,Room 5" gives "Ann"; without a comma find returns npos and substr keeps the whole text.
    return gecos.substr(0, gecos.find(','));
}

std::string getOSDescription() { return QSysInfo::prettyProductName().toStdString(); }

bool weAreFrontApp()
{
    // Before the application object exists the answer is false.
    return QGuiApplication::instance() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace Util
