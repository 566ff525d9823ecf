#pragma once
// One running program per user data folder: a second start would share the first
// one's log, lock file and autosave (and remove them when it quits), so it hands
// its file arguments to the running program and ends. The hand-off socket lies in a
// folder only the user can enter, and each side makes sure that the other one runs
// as the same user before it trusts the connection.
#include <QObject>
#include <QStringList>

#include <memory>
#include <string>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The most bytes one hand-off may carry.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // How long a later start keeps trying to reach the running program.
    static constexpr int kHandOffWaitMs = 5000;

    enum class Start {
        Claimed,    // this process holds the folder and listens for later starts
        HandedOver, // the running program has the paths
        Unanswered, // the running program could not be reached; this process opens the paths
    };
    // Claims dataFolder for this process (a lock held until the process ends) and opens
    // its hand-off socket at once, or hands the absolute paths to the program that holds
    // it. That program may not listen yet, so the hand-off is retried for waitMs; when
    // the program ends meanwhile, this process claims the folder after all.
    static Start claimOrHandOff(const std::string& dataFolder, const QStringList& paths,
                                int waitMs = kHandOffWaitMs);
    // The hand-off socket for dataFolder: in the user's runtime folder, else in a folder
    // of dataFolder that this makes one only the user can enter (the first of a few
    // numbered ones that can be); empty when there is none.
    static QString serverName(const std::string& dataFolder);
    // Delivers each absolute path as a desktop file-open event to the application.
    static void open(const QStringList& paths);

    // Takes over the socket that claimOrHandOff opened and answers the hand-offs that
    // wait there and that follow.
    explicit SingleInstance(const std::string& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;
    bool listening() const;

private:
    void receive();

    std::unique_ptr<QLocalServer> mServer;
};
