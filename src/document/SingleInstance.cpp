#include "document/SingleInstance.h"

#include "foundation/Loggin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A hand-off is each path followed by a zero byte, then one more zero byte; the running
// program answers with kReceived once it has taken the paths.

namespace {
constexpr char kLockFileName[] = "favels-instance-lock";
constexpr char kSocketFolderName[] = "favels-instance";
constexpr char kReceived = 'k';
constexpr int kRetryMs = 50;
// Numbered socket folders tried after the first, when its name is taken.
constexpr int kSocketFolderTries = 16;

// The socket that claimOrHandOff opened, until SingleInstance takes it over.
int gListening = -1;

bool isPrivateFolder(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// The folder, made if need be, as one that only this user can enter: a folder of
// theirs that others could enter is closed to them again. False for what can't be
// made so: another user's folder, a link, a file.
bool makePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool ours = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
    if (ours && (info.st_mode & 077) != 0) {
        ours = ::fchmod(fd, 0700) == 0;
        Loggin::instance()(LOG_WARN, "The hand-off folder %s was open to other users; %s\n", name.constData(),
                           ours ? "it is closed to them again" : "it can't be closed to them");
    }
    ::close(fd);
    return ours;
}

// The first folder below dataFolder that makePrivateFolder makes private, so that every
// start of this user finds the same one: the folder of the hand-off's name, else its
// numbered siblings.
QString socketFolderIn(const std::string& dataFolder)
{
    QDir().mkpath(QString::fromStdString(dataFolder));
    const QString first = QString::fromStdString(dataFolder) + kSocketFolderName;
    for (int i = 0; i < kSocketFolderTries; ++i) {
        const QString folder = i == 0 ? first : first + "-" + QString::number(i);
        if (makePrivateFolder(folder))
            return folder;
    }
    return QString();
}

bool peerIsThisUser(int fd)
{
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

bool socketAddress(const QString& name, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(name);
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// The descriptor stays open for the life of the process; the system drops the lock
// when the process ends, however it ends.
bool lockFolder(const std::string& dataFolder)
{
    QDir().mkpath(QString::fromStdString(dataFolder));
    const std::string path = dataFolder + kLockFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // without a lock file there is nothing to share either
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(fd);
    return false;
}

// Listens at name, in place of a socket file left by a program that ended without
// removing it; -1 when that fails.
int listenAt(const QString& name)
{
    sockaddr_un address;
    if (!socketAddress(name, address))
        return -1;
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::listen(fd, SOMAXCONN) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

QByteArray handOffMessage(const QStringList& paths)
{
    QByteArray message;
    for (const QString& path : paths) {
        const QByteArray entry = path.toUtf8().append('\0');
        if (message.size() + entry.size() >= SingleInstance::kMaxMessageBytes)
            break;
        message += entry;
    }
    return message.append('\0');
}

bool sendAll(int fd, const QByteArray& bytes)
{
    for (qint64 sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// One try. True when the program at name, run by this user, confirmed the paths, or
// still holds the connection when the time is up (it reads them once it has started).
bool tryHandOff(const QString& name, const QByteArray& message, const QDeadlineTimer& deadline)
{
    sockaddr_un address;
    const int fd = socketAddress(name, address) ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    if (fd < 0)
        return false;
    bool delivered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && peerIsThisUser(fd)
        && sendAll(fd, message)) {
        pollfd answer = {fd, POLLIN, 0};
        const int ready = ::poll(&answer, 1, int(deadline.remainingTime()));
        char reply = 0;
        delivered = ready == 0 || (ready > 0 && ::recv(fd, &reply, 1, 0) == 1 && reply == kReceived);
    }
    ::close(fd);
    return delivered;
}

// Takes one whole hand-off once it has arrived; a sender that floods is cut off.
void readHandOff(QLocalSocket* socket)
{
    const QByteArray waiting = socket->peek(SingleInstance::kMaxMessageBytes + 1);
    const QList<QByteArray> entries = waiting.split('\0');
    const int end = entries.indexOf(QByteArray());
    if (end < 0 || end == entries.size() - 1) {
        if (waiting.size() > SingleInstance::kMaxMessageBytes)
            socket->abort();
        return;
    }
    QStringList paths;
    for (int i = 0; i < end; ++i) {
        paths << QString::fromUtf8(entries[i]);
        Loggin::instance()(LOG_ECHO, "Another start handed over %s\n", entries[i].constData());
    }
    socket->readAll();
    SingleInstance::open(paths);
    socket->write(&kReceived, 1);
    socket->disconnectFromServer();
}

} // namespace

SingleInstance::Start SingleInstance::claimOrHandOff(const std::string& dataFolder, const QStringList& paths,
                                                     int waitMs)
{
    const QString name = serverName(dataFolder);
    const QByteArray message = handOffMessage(paths);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (lockFolder(dataFolder)) {
            gListening = name.isEmpty() ? -1 : listenAt(name);
            return Start::Claimed;
        }
        if (name.isEmpty() || deadline.hasExpired())
            return Start::Unanswered;
        if (tryHandOff(name, message, deadline))
            return Start::HandedOver;
        ::usleep(kRetryMs * 1000);
    }
}

QString SingleInstance::serverName(const std::string& dataFolder)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(dataFolder), QCryptographicHash::Sha1).toHex().left(16);
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !isPrivateFolder(folder))
        folder = socketFolderIn(dataFolder);
    return folder.isEmpty() ? QString() : folder + "/favels-" + QString::fromLatin1(digest);
}

void SingleInstance::open(const QStringList& paths)
{
    for (const QString& path : paths)
        if (!path.isEmpty() && QDir::isAbsolutePath(path))
            QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(path));
}

SingleInstance::SingleInstance(const std::string& dataFolder, QObject* parent)
    : QObject(parent), mServer(std::make_unique<QLocalServer>())
{
    connect(mServer.get(), &QLocalServer::newConnection, this, &SingleInstance::receive);
    if (gListening < 0 || !mServer->listen(gListening))
        Loggin::instance()(LOG_WARN, "Can't listen for other starts at %s\n",
                           serverName(dataFolder).toLocal8Bit().constData());
    gListening = -1;
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const { return mServer->isListening(); }

void SingleInstance::receive()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(int(socket->socketDescriptor()))) {
            Loggin::instance()(LOG_WARN, "Refused a hand-off from another user\n");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, socket, [socket] { readHandOff(socket); });
    }
}
