#pragma once
// The network side of the update check: fetches the status file from the update
// server, then the picture of the current news item or of a newer version, and hands
// the outcome to the caller once everything has arrived. Nothing downloaded is run or
// installed: an update is offered as a page to open in the browser, and only pages
// on the update server itself are opened. GUI thread only; the transfers run on the
// HTTP layer's worker threads.
#include "TolvarTempsies/HTTP.h"

#include <cstdint>
#include <string>

namespace tolvar {

// What a finished check found.
struct UpdateStatus {
    std::string picturePath; // the stored picture; empty when none was stored
    std::string link;        // the page the offer opens; empty when nothing is offered
    int patchVersion = 0;    // the newer version on offer; 0 when the check found none
};

// One running check. Destroying it abandons the transfers that still run.
class UpdateRequest {
public:
    UpdateRequest() = default;
    ~UpdateRequest();
    UpdateRequest(const UpdateRequest&) = delete;
    UpdateRequest& operator=(const UpdateRequest&) = delete;

    HTTP::Request* statusRequest = nullptr;
    HTTP::Request* pictureRequest = nullptr;
    int storedNewsVersion = 0;
    // The news number to record as seen once its picture is stored; 0 for none.
    int newsVersionToStore = 0;
    int currentVersion = 0;
    std::string newsLink;
    // The newer version on offer; 0 for none.
    int updateVersion = 0;
    std::string picturePath;
};

class Update {
public:
    // Every file of the check lies below this path on the update server.
    static constexpr const char* kServerFolder = "/vorl/autoupdate/";
    // The status file and the pictures are small; a larger body fails its request.
    static constexpr int64_t kMaxFileBytes = int64_t(1) << 20;
    static constexpr int kStatusTimeout = 15;

    // The host all files are fetched from; empty (the start) means no checks.
    static void setServerHost(const std::string& host);
    static const std::string& serverHost();

    // Starts the status request for a program at currentVersion; null, with a log
    // line, when no server host is set.
    static UpdateRequest* sendRequest(int currentVersion);
    // GET of https://<server host>/<kServerFolder><application id>/<name>.
    static HTTP::Request* fetchFile(const char* name, int timeout);
    // Advances the check. True exactly once, when everything has arrived: status is
    // filled, the request destroyed and request set to null.
    static bool receiveResponse(UpdateRequest*& request, UpdateStatus& status);

    // The number of the last news item stored as seen; 0 when there is none.
    static int loadNewsVersion();
    static bool stashNewsVersion(int version);
    // Replaces the file at path with exactly the body of a successful result (not the
    // zero byte the HTTP layer adds). False for no path, a failed result or a failed
    // write, which is logged.
    static bool stashFile(const char* path, const HTTP::Result* result);

    // An https link without user name on the update server's host and port.
    static bool isAllowedLink(const std::string& link);
    // Opens the status's link in the browser when it is allowed; false otherwise.
    static bool openLink(const UpdateStatus& status);
};

} // namespace tolvar
