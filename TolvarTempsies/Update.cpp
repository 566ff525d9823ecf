#include "TolvarTempsies/Update.h"

#include "TolvarTempsies/Platform.h"
#include "TolvarTempsies/StatusFile.h"

#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace tolvar {
namespace {

std::string sServerHost;

const char* const kNewsFile = ".news";
const char* const kPictureFile = "image.jpg";
const char* const kNewsPrefix = "newsVersion ";
constexpr qint64 kMaxNewsFileBytes = 64;

// <library data folder>/name; empty when there is no data folder.
std::string dataFile(const char* name)
{
    std::string folder;
    if (!Platform::getUserDataDirectory(folder))
        return std::string();
    return folder + "/" + name;
}

bool writeWhole(const std::string& path, const char* bytes, qint64 size)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes, size) != size || !file.commit()) {
        Platform::log("cannot write file '%s'\n", path.c_str());
        return false;
    }
    return true;
}

// The body of a completed request, handed to receive and dropped with the request.
template <typename Receive>
void takeIfComplete(HTTP::Request*& request, Receive receive)
{
    const HTTP::Result* result = HTTP::checkRequest(request);
    if (!result)
        return;
    receive(result);
    HTTP::closeRequest(request);
    request = nullptr;
}

void readStatus(UpdateRequest& check, const HTTP::Result* result)
{
    // A failed request reads as an empty status file: no news, no update.
    const bool received = result->data && result->size > 0;
    const StatusFile status = received ? StatusFile::parse(result->data, size_t(result->size - 1)) : StatusFile();
    check.newsLink = status.newsLink;
    if (status.offersUpdateOver(check.currentVersion)) {
        check.updateVersion = status.updateVersion;
        check.pictureRequest = Update::fetchFile("patch.jpg", 0);
    } else if (status.news > check.storedNewsVersion) {
        check.pictureRequest = Update::fetchFile("news.jpg", 0);
        check.newsVersionToStore = status.news;
    } else {
        check.newsLink.clear();
    }
}

void storePicture(UpdateRequest& check, const HTTP::Result* result)
{
    const std::string path = dataFile(kPictureFile);
    if (!Update::stashFile(path.c_str(), result))
        return;
    check.picturePath = path;
    // Only now is the news item known to be showable; a lost picture leaves it unseen.
    if (check.newsVersionToStore > 0)
        Update::stashNewsVersion(check.newsVersionToStore);
}

} // namespace

UpdateRequest::~UpdateRequest()
{
    HTTP::closeRequest(statusRequest);
    HTTP::closeRequest(pictureRequest);
}

void Update::setServerHost(const std::string& host) { sServerHost = host; }

const std::string& Update::serverHost() { return sServerHost; }

UpdateRequest* Update::sendRequest(int currentVersion)
{
    if (sServerHost.empty()) {
        Platform::log("No update server is set; not checking for updates\n");
        return nullptr;
    }
    auto* check = new UpdateRequest;
    check->storedNewsVersion = loadNewsVersion();
    check->currentVersion = currentVersion;
    check->statusRequest = fetchFile("status.txt", kStatusTimeout);
    return check;
}

HTTP::Request* Update::fetchFile(const char* name, int timeout)
{
    const std::string path = std::string(kServerFolder) + Platform::AppID + "/" + name;
    return HTTP::get(sServerHost.c_str(), path.c_str(), 443, timeout, kMaxFileBytes);
}

bool Update::receiveResponse(UpdateRequest*& request, UpdateStatus& status)
{
    if (!request)
        return false;
    UpdateRequest& check = *request;
    takeIfComplete(check.statusRequest, [&](const HTTP::Result* result) { readStatus(check, result); });
    takeIfComplete(check.pictureRequest, [&](const HTTP::Result* result) { storePicture(check, result); });
    if (check.statusRequest || check.pictureRequest)
        return false;
    status.picturePath = check.picturePath;
    status.link = check.newsLink;
    status.patchVersion = check.updateVersion;
    delete request;
    request = nullptr;
    return true;
}

int Update::loadNewsVersion()
{
    QFile file(QString::fromStdString(dataFile(kNewsFile)));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const std::string text = file.read(kMaxNewsFileBytes).trimmed().toStdString();
    const std::string prefix = kNewsPrefix;
    int version = 0;
    if (text.compare(0, prefix.size(), prefix) != 0 || !StatusFile::readNumber(text.substr(prefix.size()), version))
        return 0;
    return version;
}

bool Update::stashNewsVersion(int version)
{
    const std::string path = dataFile(kNewsFile);
    if (path.empty())
        return false;
    const std::string text = kNewsPrefix + std::to_string(version) + "\n";
    return writeWhole(path, text.data(), qint64(text.size()));
}

bool Update::stashFile(const char* path, const HTTP::Result* result)
{
    if (!path || !*path || !result || !result->data || result->size < 1)
        return false;
    return writeWhole(path, result->data, qint64(result->size) - 1);
}

bool Update::isAllowedLink(const std::string& link)
{
    if (sServerHost.empty())
        return false;
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    QUrl server;
    server.setHost(QString::fromStdString(sServerHost));
    return url.isValid() && url.scheme() == "https" && url.userInfo().isEmpty() && url.port(443) == 443
        && !url.host().isEmpty() && url.host() == server.host();
}

bool Update::openLink(const UpdateStatus& status)
{
    if (status.link.empty())
        return false;
    if (!isAllowedLink(status.link)) {
        Platform::log("Not opening '%s': links are opened only on https://%s\n", status.link.c_str(),
                      sServerHost.c_str());
        return false;
    }
    return Platform::launchURL(status.link.c_str());
}

} // namespace tolvar
