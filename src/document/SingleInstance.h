#pragma once
// One running program per user data folder: a second start would share the first
// one's log, lock file and autosave (and remove them when it quits), so it hands
// its file arguments to the running program and ends.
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

    // Claims dataFolder for this process (a lock held until the process ends);
    // false when another running program holds it.
    static bool claim(const std::string& dataFolder);
    // Sends the paths to the program that holds dataFolder, one per line; false
    // when it could not be reached.
    static bool handOff(const std::string& dataFolder, const QStringList& paths);
    // The local socket name for dataFolder, in the user's runtime folder.
    static QString serverName(const std::string& dataFolder);

    // Listens for hand-offs to the program that claimed dataFolder; each path is
    // delivered as a desktop file-open event to the application.
    explicit SingleInstance(const std::string& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;
    bool listening() const;

private:
    void receive();

    std::unique_ptr<QLocalServer> mServer;
};
