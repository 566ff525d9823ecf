#include "document/SingleInstance.h"

#include "foundation/Loggin.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr int kHandOffTimeoutMs = 3000;
constexpr char kLockFileName[] = "favels-instance-lock";
} // namespace

bool SingleInstance::claim(const std::string& dataFolder)
{
    QDir().mkpath(QString::fromStdString(dataFolder));
    const std::string path = dataFolder + kLockFileName;
    // The descriptor stays open for the life of the process; the system drops the
    // lock when the process ends, however it ends.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // without a lock file there is nothing to share either
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    ::close(fd);
    return false;
}

QString SingleInstance::serverName(const std::string& dataFolder)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(dataFolder), QCryptographicHash::Sha1).toHex().left(16);
    const QString runtime = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ? QDir::tempPath()
                                                                           : qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime + "/favels-" + QString::fromLatin1(digest);
}

bool SingleInstance::handOff(const std::string& dataFolder, const QStringList& paths)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(dataFolder));
    if (!socket.waitForConnected(kHandOffTimeoutMs))
        return false;
    QByteArray message;
    for (const QString& path : paths)
        message += QFileInfo(path).absoluteFilePath().toUtf8() + '\n';
    if (message.size() > kMaxMessageBytes)
        message.truncate(message.lastIndexOf('\n', int(kMaxMessageBytes) - 1) + 1);
    socket.write(message.isEmpty() ? QByteArray("\n") : message);
    const bool sent = socket.waitForBytesWritten(kHandOffTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

SingleInstance::SingleInstance(const std::string& dataFolder, QObject* parent)
    : QObject(parent), mServer(std::make_unique<QLocalServer>())
{
    const QString name = serverName(dataFolder);
    QDir().mkpath(QFileInfo(name).absolutePath());
    // A socket file left by a program that ended without cleaning up.
    QLocalServer::removeServer(name);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!mServer->listen(name))
        Loggin::instance()(LOG_WARN, "Can't listen for other starts at %s:  %s\n", name.toLocal8Bit().constData(),
                           mServer->errorString().toLocal8Bit().constData());
    connect(mServer.get(), &QLocalServer::newConnection, this, &SingleInstance::receive);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::listening() const { return mServer->isListening(); }

void SingleInstance::receive()
{
    while (QLocalSocket* socket = mServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            // Only whole lines count; a sender that floods is cut off.
            if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->abort();
                return;
            }
            while (socket->canReadLine()) {
                const QString path = QString::fromUtf8(socket->readLine()).trimmed();
                Loggin::instance()(LOG_ECHO, "Another start handed over %s\n", path.toLocal8Bit().constData());
                if (!path.isEmpty() && QDir::isAbsolutePath(path))
                    QCoreApplication::postEvent(QCoreApplication::instance(), new QFileOpenEvent(path));
            }
        });
    }
}
