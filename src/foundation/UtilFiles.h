#pragma once
// Files, paths and folders. Paths are 8-bit strings in the local encoding.
#include "foundation/Refusal.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QSaveFile;

namespace Util {

// A path between the program's strings and the toolkit's, in the local 8-bit encoding.
QString toQPath(const std::string& path);
std::string fromQPath(const QString& path);

// The path names a file that can be opened for reading.
bool fileExists(const std::string& path);
// Milliseconds since 1970-01-01 UTC; 0 when the file does not exist.
int64_t getFileModTime(const std::string& path);
// Creates one folder (0775); true when it was made or is already there.
bool createDirectory(const std::string& path);
// Plain files by name (ignoring case), then sub-folders; with recursive, the files
// of each sub-folder as "sub/name" in place of the sub-folder.
std::vector<std::string> listDir(const std::string& path, bool recursive);
std::string pwd();

// The folder of an absolute path, without its final separator; empty for a relative path.
std::string getDirectoryForFile(const std::string& path);
// The text after the last "/" or "\"; the whole path when there is none or it ends the path.
std::string getFileSansDirectory(const std::string& path);
// Replaces the extension of the file name (after the last separator); an empty
// extension strips it.
std::string changeExtension(const std::string& path, std::string extension);
std::string relativePathForFile(const std::string& file, const std::string& directory);
bool pathIsAbsolute(const std::string& path);
// Repeated separators collapsed, "." and ".." resolved.
std::string cleanupPath(const std::string& path);

// Copies source over destination when the destination is missing or older than the
// source (always: in any case); false when nothing usable is there afterwards.
bool createFileIfNecessary(const std::string& destination, const std::string& source, bool always);

// A file written in pieces to a temporary file beside its path. commit() syncs it
// and renames it over the path only when every piece was written; a replacement
// dropped without a commit removes the temporary file and leaves the path as it was.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary file could not be made, or a piece was not written whole: the
    // commit refuses, saying why, and writes are ignored.
    bool failed() const { return !mOpened.ok() || !mWritten; }
    // False when the piece was not written whole.
    bool write(const char* bytes, int64_t size);
    Result commit();
    // What the system said of the first failure, in its words ("Permission denied");
    // empty while nothing failed.
    const std::string& systemReason() const { return mSystemReason; }

private:
    std::unique_ptr<QSaveFile> mFile;
    Result mOpened;
    bool mWritten = true;
    std::string mSystemReason;

    void noteSystemReason();
};

// Writes the bytes to a temporary file beside the path and renames it over the path
// only when every write succeeded, so that a failed write leaves the old file whole.
Result writeFileAtomically(const std::string& path, const char* bytes, int64_t size);
// Copies the source file to a temporary file beside the destination, in the kernel
// (the bytes do not pass through this program), and puts it in the destination's
// place in one step; on failure the destination is as it was and no temporary file
// is left. The copy is not synced, nor written out at once: it is for copies of a
// file that was synced.
Result copyFileAtomically(const std::string& source, const std::string& destination);
// The whole file, when it opens and holds at most maxBytes.
bool readWholeFile(const std::string& path, int64_t maxBytes, QByteArray& bytes);
// The same for files that a size or position cannot be trusted on (a pipe, a device,
// a file still growing): reads no more than one byte past maxBytes, and refuses, saying
// why, a file that can't be opened or holds more.
Result readFileAtMost(const std::string& path, int64_t maxBytes, std::string& bytes);

// The whole file, every line followed by "\n"; ok is false when it cannot be opened.
std::string loadTextFile(const std::string& path, bool& ok);
// Writes the bytes and a zero byte; false when the write failed.
bool writeStringToFile(const std::string& s, FILE* file);
// Reads up to and including the next zero byte; false, s unchanged, when the file ends first.
bool readStringFromFile(std::string& s, FILE* file);
// Masks the comments of C-like source in place, keeping every character's position.
void removeComments(std::string& text);

} // namespace Util
