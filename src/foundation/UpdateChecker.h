#pragma once
// Starts the update check, polls it from the main window's tick and, once its answer
// has arrived, asks the user once: open the news page, or open the release page of a
// newer version. The main window owns the one checker.

namespace tolvar {
class UpdateRequest;
struct UpdateStatus;
} // namespace tolvar

class UpdateChecker {
public:
    // The application id of the update server's folder and the library's data folder.
    static constexpr const char* kAppID = "favels2";
    // The default setting naming the update server; missing or empty turns checks off.
    static constexpr const char* kServerSetting = "updateServer";
    // Pictures from the server are PNG or JPEG of at most this many pixels a side.
    static constexpr int kMaxPictureSide = 2048;

    UpdateChecker() = default;
    // A check still running is abandoned.
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Once, at the end of start-up: routes the platform layer's log into the program's,
    // initialises it, reads the server and starts a silent check when CheckForUpdates
    // is set.
    void init();
    // Nothing while a check is pending. An interactive check (the user asked) also
    // says when nothing was found and asks again about a skipped version.
    void startUpdateCheck(bool interactive);
    // From the 10 ms tick: polls the pending check and prompts once it has finished.
    void update();

private:
    void prompt(tolvar::UpdateStatus& status);
    void offerUpdate(const tolvar::UpdateStatus& status);
    void showNews(const tolvar::UpdateStatus& status);
    // The answer to a check the user asked for that found nothing to show.
    void sayNothingFound() const;

    tolvar::UpdateRequest* mPending = nullptr;
    bool mInteractive = false;
};
