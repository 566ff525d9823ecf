/*
 * Path handling, whole-file reading and file replacement. Paths are kept in the local 8-bit
 * encoding: toQPath and fromQPath convert them for Qt, while system calls take them as they are.
 * New contents go to a temporary file that takes the destination's place only once it is complete.
 * FileReplacement does this through QSaveFile, opened in the constructor, written any number of
 * times and finished by commit; copyFileAtomically does it with descriptors and Linux calls.
 */
#include "foundation/UtilFiles.h"

#include "foundation/Loggin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Util {

QString toQPath(const std::string& path) { return QString::fromLocal8Bit(path.data(), static_cast<int>(path.size())); }

std::string fromQPath(const QString& path) { return path.toLocal8Bit().toStdString(); }

bool fileExists(const std::string& path)
{
    const QString qpath = toQPath(path);
    QFile file(qpath);
    // Asks for more than existence: a folder, or a file the user may not read, gives false. The
    // file is closed again when the function returns.
    return QFileInfo(qpath).isFile() && file.open(QIODevice::ReadOnly);
}

int64_t getFileModTime(const std::string& path)
{
    const QFileInfo info(toQPath(path));
    return info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
}

bool createDirectory(const std::string& path)
{
    // Trying first and asking afterwards leaves no gap between a check and the creation. One level
    // is made; a missing parent is a failure.
    if (::mkdir(path.c_str(), 0775) == 0)
        return true;
    // Kept at once, since the calls below may change errno.
    const int error = errno;
    if (error == EEXIST && QFileInfo(toQPath(path)).isDir())
        return true;
    Loggin::instance()(8, "Mkdir result for %s:  %i\n", path.c_str(), error);
    return false;
}

// Files come first, then folders, each group sorted by name without regard to case. When
// recursive, a folder shows up only through the files in it, as "sub/a.png", so an empty one
// leaves no entry.
std::vector<std::string> listDir(const std::string& path, bool recursive)
{
    const QDir dir(toQPath(path));
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    std::vector<std::string> entries;
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, order))
        entries.push_back(fromQPath(name));
    // Linked folders are not followed, so a link loop cannot recurse forever.
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | (recursive ? QDir::NoSymLinks : QDir::Filters());
    for (const QString& qname : dir.entryList(folders, order)) {
        const std::string name = fromQPath(qname);
        if (!recursive) {
            entries.push_back(name);
            continue;
        }
        for (const std::string& inner : listDir(path + "/" + name, true))
            entries.push_back(name + "/" + inner);
    }
    return entries;
}

std::string pwd() { return fromQPath(QDir::currentPath()); }

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// "/..." or a drive-letter path "C:\..." / "C:/...".
bool startsAbsolute(const std::string& path)
{
    return (!path.empty() && isSeparator(path[0])) || (path.size() > 2 && path[1] == ':' && isSeparator(path[2]));
}

} // namespace

std::string getDirectoryForFile(const std::string& path)
{
    if (!startsAbsolute(path)) {
        Loggin::instance()(8, "GetDirectoryForFile can only handle absolute paths for now\n");
        return std::string();
    }
    // startsAbsolute has made sure of a separator. "/a/b.png" gives "/a", and "/b.png" gives an
    // empty string.
    return path.substr(0, lastSeparator(path));
}

std::string getFileSansDirectory(const std::string& path)
{
    const size_t at = lastSeparator(path);
    if (at == std::string::npos || at + 1 == path.size())
        return path;
    return path.substr(at + 1);
}

std::string changeExtension(const std::string& path, std::string extension)
{
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    const size_t separator = lastSeparator(path);
    const size_t dot = path.rfind('.');
    // A dot in a folder's name does not start an extension: "/a.b/pic" with "png" becomes
    // "/a.b/pic.png", not "/a.png".
    const bool hasExtension = dot != std::string::npos && (separator == std::string::npos || dot > separator);
    std::string result = hasExtension ? path.substr(0, dot) : path;
    if (!extension.empty())
        result += "." + extension;
    return result;
}

std::string relativePathForFile(const std::string& file, const std::string& directory)
{
    if (file.empty())
        return std::string();
    return fromQPath(QDir(toQPath(directory)).relativeFilePath(toQPath(file)));
}

bool pathIsAbsolute(const std::string& path) { return QDir::isAbsolutePath(toQPath(path)); }

std::string cleanupPath(const std::string& path) { return fromQPath(QDir::cleanPath(toQPath(path))); }

namespace {
constexpr int64_t kAnySize = std::numeric_limits<int64_t>::max();
} // namespace

FileReplacement::FileReplacement(const std::string& path) : mFile(std::make_unique<QSaveFile>(toQPath(path)))
{
    // Unbuffered, so that a short write (a full disk) shows here: commit does not
    // report a failed flush.
    if (!mFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        noteSystemReason();
        mOpened = Refusal{QFileInfo::exists(toQPath(path))
                              ? "A file with that name was already there."
                              : "We weren't able to create the file or read a file that was there."};
    }
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::noteSystemReason()
{
    if (mSystemReason.empty())
        mSystemReason = mFile->errorString().toStdString();
}

bool FileReplacement::write(const char* bytes, int64_t size)
{
    // A short write counts as a failure. mWritten is not set back here, so one failure spoils the
    // whole replacement, and commit reports it even when the caller ignores this result.
    if (!failed() && mFile->write(bytes, size) == size)
        return true;
    if (mOpened.ok())
        noteSystemReason();
    mWritten = false;
    return false;
}

Result FileReplacement::commit()
{
    if (!mOpened.ok())
        return mOpened;
    if (!mWritten)
        mFile->cancelWriting(); // commit then removes the temporary file
    const bool committed = mFile->commit();
    if (!committed)
        noteSystemReason();
    if (!committed || !mWritten)
        return Refusal{"The file was opened, but there was another error saving."};
    return Result();
}

Result writeFileAtomically(const std::string& path, const char* bytes, int64_t size)
{
    FileReplacement file(path);
    // The result can be ignored, since commit returns a failure to open or to write.
    file.write(bytes, size);
    return file.commit();
}

namespace {

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return mFd; }
    // Closes it now, reporting whether the last writes reached the file.
    bool close()
    {
        // Forgotten before closing, so that the destructor does not close the same number again,
        // which may by then belong to another file.
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

private:
    int mFd;
};

// Copies size bytes from in to out, in the kernel where the file systems allow it.
bool copyBytes(int in, int out, int64_t size)
{
    // Both ways of copying move the descriptors' own offsets, so the fallback carries on where the
    // kernel copy stopped. size is what is still to come: a source that ends early gives no more
    // bytes and the copy fails.
    bool inKernel = true;
    std::vector<char> buffer;
    while (size > 0) {
        ssize_t copied = -1;
        if (inKernel) {
            copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(size), 0);
            if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false;
                buffer.resize(1 << 20);
                continue;
            }
        } else {
            const ssize_t read = ::read(in, buffer.data(), std::min(buffer.size(), size_t(size)));
            copied = read > 0 && ::write(out, buffer.data(), size_t(read)) == read ? read : -1;
        }
        if (copied <= 0)
            return false;
        size -= copied;
    }
    return true;
}

// The mode a new file gets: what the user's file-creation mask leaves of rw-rw-rw-.
mode_t newFileMode()
{
    // The mask can only be read by setting one, so the second call puts it back. With a mask of
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Puts the temporary file in the place of the destination. An existing file is
// exchanged with it and then removed, not renamed over: a rename over a file makes
// some file systems (ext4) start writing the whole copy at once, and the next sync
// of any file waits for it, while the copy is not meant to be synced.
bool replaceWith(const std::string& temporary, const std::string& destination, bool destinationIsFile)
{
    // After the exchange the temporary name stands for the old contents, so the unlink removes
    // those, not the copy.
    if (destinationIsFile &&
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) == 0) {
        ::unlink(temporary.c_str());
        return true;
    }
    return ::rename(temporary.c_str(), destination.c_str()) == 0;
}

} // namespace

Result copyFileAtomically(const std::string& source, const std::string& destination)
{
    Descriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat from {};
    if (in.get() < 0 || ::fstat(in.get(), &from) != 0 || !S_ISREG(from.st_mode))
        return Refusal{"The file to copy could not be read."};
    // Beside the destination, because a rename cannot cross file systems. mkostemp writes the name
    // it chose over the six X's, so temporary names the real file afterwards.
    std::string temporary = destination + ".XXXXXX";
    Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0)
        return Refusal{"We weren't able to create the file."};
    struct stat existing {};
    const bool exists = ::stat(destination.c_str(), &existing) == 0;
    // mkostemp opens the file to its owner alone, so fchmod sets the mode: that of the file being
    // replaced, without the type bits, or the default for a new one.
    const mode_t mode = exists ? existing.st_mode & 07777 : newFileMode();
    const bool copied = ::fchmod(out.get(), mode) == 0 && copyBytes(in.get(), out.get(), int64_t(from.st_size));
    // The order matters: close runs even after a failed copy, and the destination is touched only
    // when copying and closing both succeeded. Each failure removes the temporary file.
    if (!out.close() || !copied || !replaceWith(temporary, destination, exists && S_ISREG(existing.st_mode))) {
        ::unlink(temporary.c_str());
        return Refusal{"The file was opened, but there was another error saving."};
    }
    return Result();
}

bool readWholeFile(const std::string& path, int64_t maxBytes, QByteArray& bytes)
{
    QFile file(toQPath(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return false;
    bytes = file.readAll();
    return bytes.size() == file.size();
}

Result readFileAtMost(const std::string& path, int64_t maxBytes, std::string& bytes)
{
    QFile file(toQPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return Refusal{"it can't be opened"};
    // In pieces: one read of the limit would reserve a buffer as large as the limit
    // first, however small the file.
    constexpr int64_t kPieceBytes = int64_t(1) << 20;
    QByteArray read;
    while (read.size() <= maxBytes) {
        // Asks for up to one byte past the limit, to tell a full file from a larger one: with a
        // limit of 10, 11 bytes read mean refusal and 10 are accepted. The caller's bytes stay
        // untouched on refusal.
        const QByteArray piece = file.read(std::min(kPieceBytes, maxBytes + 1 - read.size()));
        if (piece.isEmpty())
            break;
        read += piece;
    }
    if (read.size() > maxBytes)
        return Refusal{"it is larger than " + std::to_string(maxBytes) + " bytes"};
    bytes = read.toStdString();
    return {};
}

bool createFileIfNecessary(const std::string& destination, const std::string& source, bool always)
{
    Loggin& log = Loggin::instance();
    if (!always) {
        // A missing source has time 0, so an existing destination then counts as up to date.
        if (fileExists(destination) && getFileModTime(destination) >= getFileModTime(source))
            return true;
        log(4, "Couldn't open the checked file %s!  Loading the placeholder source\n", destination.c_str());
    }
    QByteArray bytes;
    if (!readWholeFile(source, kAnySize, bytes)) {
        log(4, "Placeholder file %s wasn't found either!\n", source.c_str());
        return false;
    }
    if (!always)
        log(4, "This file is %i bytes\n", static_cast<int>(bytes.size()));
    if (!writeFileAtomically(destination, bytes.constData(), bytes.size()).ok()) {
        log(4, "Couldn't open the destination file to clone!\n");
        return false;
    }
    if (!always)
        log(4, "Destination file created\n");
    return true;
}

std::string loadTextFile(const std::string& path, bool& ok)
{
    QByteArray bytes;
    ok = readWholeFile(path, kAnySize, bytes);
    if (!ok) {
        Loggin::instance()(8, "Couldn't open the file %s\n", path.c_str());
        return std::string();
    }
    std::string text = bytes.toStdString();
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return text;
}

bool writeStringToFile(const std::string& s, FILE* file)
{
    // The closing zero is written too, as the end mark readStringFromFile looks for: "ab" takes 3
    // bytes.
    return fwrite(s.c_str(), 1, s.size() + 1, file) == s.size() + 1;
}

bool readStringFromFile(std::string& s, FILE* file)
{
    std::string read;
    // An int, so that the byte 0xFF stays distinct from EOF. The caller's string changes only once
    // the zero is found.
    for (int c = fgetc(file); c != EOF; c = fgetc(file)) {
        if (c == 0) {
            s = std::move(read);
            return true;
        }
        read += static_cast<char>(c);
    }
    return false;
}

void removeComments(std::string& text)
{
    enum class State { Code, LineComment, BlockComment };
    // The tests read this copy, since text is being overwritten on the way.
    const std::string original = text;
    State state = State::Code;
    for (size_t i = 0; i + 1 < original.size(); ++i) {
        const char c = original[i];
        const char next = original[i + 1];
        if (state == State::Code) {
            if (c == '/' && (next == '/' || next == '*')) {
                state = next == '/' ? State::LineComment : State::BlockComment;
                text[i] = ' ';
                text[++i] = 'X'; // the opener's second character belongs to the comment
            }
        } else if (state == State::BlockComment && c == '*' && next == '/') {
            text[i] = ' ';
            text[++i] = ' ';
            state = State::Code;
        } else if (c == '\n') {
            // A backslash before the line break carries a line comment on to the next line.
            if (state == State::LineComment && (i == 0 || original[i - 1] != '\\'))
                state = State::Code;
        } else {
            text[i] = 'X';
        }
    }
    // The loop looks at pairs and does not start one at the last character, so a comment still
    // open there is finished here.
    if (state != State::Code && !text.empty())
        text.back() = ' ';
}

} // namespace Util
