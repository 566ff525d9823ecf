// Path pieces, folders and listings, copying default files, and text in files.
#include "foundation/UtilFiles.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testfiles::inHome;
using testfiles::readFile;
using testfiles::writeFile;

TEST(UtilFiles, PathPieces)
{
    EXPECT_EQ(Util::getDirectoryForFile("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(Util::getDirectoryForFile("C:\\x\\y.txt"), "C:\\x");
    // Short relative folders come back empty and not as "a" or "ab", so an empty result does not
    // mean that the path had no separator.
    EXPECT_EQ(Util::getDirectoryForFile("a/b"), "");
    EXPECT_EQ(Util::getDirectoryForFile("ab/c"), "");

    EXPECT_EQ(Util::getFileSansDirectory("/a/b.txt"), "b.txt");
    EXPECT_EQ(Util::getFileSansDirectory("a\\b"), "b");
    // A path that ends in its separator has no file name after it; the whole text is returned in
    // place of an empty one.
    EXPECT_EQ(Util::getFileSansDirectory("dir/"), "dir/");
    EXPECT_EQ(Util::getFileSansDirectory("plain"), "plain");

    // From /a/d the way goes up one level to /a and then down to b/c.txt. An empty file name stays
    // empty and does not turn into a path to the folder.
    EXPECT_EQ(Util::relativePathForFile("/a/b/c.txt", "/a/d"), "../b/c.txt");
    EXPECT_EQ(Util::relativePathForFile("", "/a"), "");
    // The doubled slash and the single dot are dropped, and the two dots take away the c before
    // them, which leaves /a/b/d.
    EXPECT_EQ(Util::cleanupPath("/a//b/./c/../d"), "/a/b/d");
    EXPECT_TRUE(Util::pathIsAbsolute("/a"));
    EXPECT_FALSE(Util::pathIsAbsolute("a/b"));
}

TEST(UtilFiles, ChangeExtensionTouchesOnlyTheFileName)
{
    // The extension may come with or without its dot, and an empty one removes the old. A dot in a
    // folder name is no extension: /work/my.proj/file gains .png and my.proj stays as it is, with
    // either kind of separator.
    struct Case {
        const char* path;
        const char* extension;
        const char* result;
    } cases[] = {
        {"pic.png", ".jpg", "pic.jpg"},
        {"pic.png", "", "pic"},
        {"noext", "png", "noext.png"},
        {"/work/my.proj/file", "png", "/work/my.proj/file.png"},
        {"/work/my.proj/file.tif", ".png", "/work/my.proj/file.png"},
        {"my.proj\\file", "fvd", "my.proj\\file.fvd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::changeExtension(c.path, c.extension), c.result) << c.path;
}

TEST(UtilFiles, FoldersAndListings)
{
    const std::string root = inHome("list");
    // The names cover plain files, a folder with a file in it, a hidden file, and a folder whose
    // single entry is hidden.
    for (const char* name : {"b", "A", "c/d", ".hidden", "empty.d/.keep"})
        writeFile(root + "/" + name, "x");
    using Names = std::vector<std::string>;
    EXPECT_EQ(Util::listDir(root, false), (Names{"A", "b", "c", "empty.d"}));
    // The recursive listing gives files by their relative path and no folders of their own: c
    // turns into c/d, and empty.d vanishes because it holds nothing but a hidden file.
    EXPECT_EQ(Util::listDir(root, true), (Names{"A", "b", "c/d"}));
    EXPECT_EQ(Util::listDir(inHome("missing"), true), Names{});

    // A folder that is already there counts as success.
    EXPECT_TRUE(Util::createDirectory(root + "/c"));
    EXPECT_TRUE(Util::createDirectory(root + "/new"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(root + "/new")).isDir());
    EXPECT_FALSE(Util::createDirectory(root + "/b"));        // a file is in the way
    EXPECT_FALSE(Util::createDirectory(root + "/x/y/z"));    // one level at a time

    EXPECT_TRUE(Util::fileExists(root + "/b"));
    // A folder is not a file to fileExists, though something exists at that path.
    EXPECT_FALSE(Util::fileExists(root + "/c"));
    EXPECT_FALSE(Util::fileExists(root + "/nothing"));
    EXPECT_GT(Util::getFileModTime(root + "/b"), 0);
    // 0 stands for a file whose time cannot be read, so callers need no separate check for a
    // missing one.
    EXPECT_EQ(Util::getFileModTime(root + "/nothing"), 0);
}

namespace {

void setModTime(const std::string& path, qint64 msecs)
{
    QFile file(QString::fromStdString(path));
    // setFileTime needs an open file, and ReadWrite opens it without emptying it, so the contents
    // written before stay in place.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(msecs), QFileDevice::FileModificationTime));
}

} // namespace

TEST(UtilFiles, CreateFileIfNecessaryCopiesMissingOrStaleFiles)
{
    const std::string source = inHome("src/tip.txt");
    const std::string destination = inHome("dst/tip.txt");
    writeFile(source, "shipped");
    // Fixed times, in milliseconds since the epoch, make old and new independent of how fast the
    // test runs. The edited copy is later set one second newer than this, and then far older.
    setModTime(source, 2000000000000);
    // The target folder has to exist, as createFileIfNecessary makes none; the no-folder case at
    // the end shows the refusal.
    QDir().mkpath(QString::fromStdString(inHome("dst")));

    EXPECT_TRUE(Util::createFileIfNecessary(destination, source, false));
    EXPECT_EQ(readFile(destination), "shipped");

    writeFile(destination, "edited");
    setModTime(destination, 2000000001000); // newer than the source: kept
    EXPECT_TRUE(Util::createFileIfNecessary(destination, source, false));
    EXPECT_EQ(readFile(destination), "edited");

    setModTime(destination, 1000000000000); // older: replaced
    EXPECT_TRUE(Util::createFileIfNecessary(destination, source, false));
    EXPECT_EQ(readFile(destination), "shipped");

    writeFile(destination, "edited");
    EXPECT_TRUE(Util::createFileIfNecessary(destination, source, true));
    EXPECT_EQ(readFile(destination), "shipped");

    EXPECT_FALSE(Util::createFileIfNecessary(inHome("dst/other.txt"), inHome("src/none.txt"), false));
    EXPECT_FALSE(Util::createFileIfNecessary(inHome("no-folder/tip.txt"), source, false));
    // readFile answers "<missing>" when there is no file to read, so this shows that the refused
    // copy left nothing behind.
    EXPECT_EQ(readFile(inHome("no-folder/tip.txt")), "<missing>");
}

// A refused write says why in the user's words and leaves what was at the path, and
// no temporary file beside it.
TEST(UtilFiles, WritingAFileIsAllOrNothing)
{
    const std::string folder = inHome("out");
    writeFile(folder + "/old.txt", "previous");
    QDir().mkpath(QString::fromStdString(folder + "/taken"));
    // An empty refusal means success, and message() is then expected to be empty too, so one
    // column serves both checks. The path named taken is a folder, for which readFile gives
    // "<missing>" as well.
    struct Case {
        std::string path;
        const char* refusal; // empty: written
        const char* afterwards;
    } cases[] = {
        {folder + "/new.txt", "", "fresh bytes"},
        {folder + "/old.txt", "", "fresh bytes"},
        {folder + "/taken", "A file with that name was already there.", "<missing>"},
        {folder + "/none/new.txt", "We weren't able to create the file or read a file that was there.", "<missing>"},
    };
    const std::string bytes = "fresh bytes";
    for (const Case& c : cases) {
        const Util::Result result = Util::writeFileAtomically(c.path, bytes.data(), int64_t(bytes.size()));
        EXPECT_EQ(result.ok(), std::string(c.refusal).empty()) << c.path;
        EXPECT_EQ(result.message(), c.refusal) << c.path;
        EXPECT_EQ(readFile(c.path), c.afterwards) << c.path;
    }
    // The two written files and the folder are what the listing may hold; the refused writes add
    // no entry.
    EXPECT_EQ(Util::listDir(folder, false), (std::vector<std::string>{"new.txt", "old.txt", "taken"}));
}

TEST(UtilFiles, CopyingAFileIsAllOrNothingAndKeepsTheDestinationsMode)
{
    const std::string folder = inHome("copies");
    const std::string source = folder + "/source.bin";
    std::string bytes;
    // This makes 3145733 bytes, 5 more than 3 MiB, so a copy that works in blocks of a power of
    // two ends on a short one. The values run through all 256 byte values, zero included, which
    // would expose a copy that stops at a zero byte.
    for (int i = 0; i < (3 << 20) + 5; ++i)
        bytes.push_back(char(i * 7));
    writeFile(source, bytes);
    writeFile(folder + "/old.bin", "previous");
    // chmod is not subject to the umask, so the mode is exactly 0640. A copy that puts a new file
    // in place has to carry this mode over.
    ASSERT_EQ(chmod((folder + "/old.bin").c_str(), 0640), 0);
    QDir().mkpath(QString::fromStdString(folder + "/taken"));
    // The rows build on each other: old.bin receives the new bytes in the second row, and the
    // third row, with a missing source, must leave those bytes alone.
    struct Case {
        std::string from, to;
        bool copied;
        std::string afterwards;
    } cases[] = {
        {source, folder + "/new.bin", true, bytes},
        {source, folder + "/old.bin", true, bytes},
        {folder + "/none.bin", folder + "/old.bin", false, bytes},
        {source, folder + "/taken", false, "<missing>"},
        {source, folder + "/none/new.bin", false, "<missing>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::copyFileAtomically(c.from, c.to).ok(), c.copied) << c.to;
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of binary data.
        EXPECT_TRUE(readFile(c.to) == c.afterwards) << c.to;
    }
    struct stat old {};
    ASSERT_EQ(stat((folder + "/old.bin").c_str(), &old), 0);
    // st_mode also holds the file type; the mask leaves the permission bits.
    EXPECT_EQ(old.st_mode & 0777, 0640u);
    EXPECT_EQ(Util::listDir(folder, false), (std::vector<std::string>{"new.bin", "old.bin", "source.bin", "taken"}))
        << "no temporary file is left behind";
}

// A file written in pieces appears whole at the commit, and not before; dropped
// uncommitted or with a piece that did not fit, it leaves the old file and nothing else.
TEST(UtilFiles, AFileReplacedInPiecesIsAllOrNothing)
{
    const std::string folder = inHome("pieces");
    const std::string path = folder + "/doc.bin";
    writeFile(path, "previous");
    {
        // The inner block ends the object's life without a commit, which has to discard the piece
        // written.
        Util::FileReplacement dropped(path);
        EXPECT_TRUE(dropped.write("abc", 3));
    }
    EXPECT_EQ(readFile(path), "previous");

    Util::FileReplacement file(path);
    EXPECT_FALSE(file.failed());
    // An empty piece is a valid write. The && chain stops at the first failure, so the text is
    // complete when this holds.
    EXPECT_TRUE(file.write("one ", 4) && file.write("", 0) && file.write("two", 3));
    EXPECT_EQ(readFile(path), "previous") << "nothing shows before the commit";
    EXPECT_TRUE(file.commit().ok());
    EXPECT_EQ(readFile(path), "one two");

    // A full disk, as a limit on the size of files in a child process.
    const pid_t child = fork();
    if (child == 0) {
        // Going past the size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error that can be checked.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 4 bytes. They hold for the child process, so the parent can
        // go on writing larger files.
        const rlimit cap{4, 4};
        setrlimit(RLIMIT_FSIZE, &cap);
        Util::FileReplacement full(path);
        const bool firstFits = full.write("1234", 4);
        // The fifth byte goes over the limit, and from then on the failure sticks: a later piece
        // is refused as well.
        const bool secondFails = !full.write("5", 1) && full.failed() && !full.write("6", 1);
        const bool refused = full.commit().message() == "The file was opened, but there was another error saving." &&
                             full.systemReason() == "File too large";
        // The result travels as the exit code, since a failed expectation in the child would not
        // be counted in the parent. _exit also skips the destructors, so whatever the replacement
        // clears away must be gone after the refused commit.
        _exit(firstFits && secondFails && refused ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // WIFEXITED is asked first, because a child killed by a signal has no valid exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFile(path), "one two");

    Util::FileReplacement nowhere(folder + "/none/doc.bin");
    // The missing folder is noticed at construction. The object stays usable: write refuses, and
    // commit reports the reason that was kept.
    EXPECT_TRUE(nowhere.failed());
    EXPECT_FALSE(nowhere.write("x", 1));
    EXPECT_EQ(nowhere.commit().message(), "We weren't able to create the file or read a file that was there.");
    EXPECT_EQ(nowhere.systemReason(), "No such file or directory");
    EXPECT_EQ(Util::listDir(folder, false), (std::vector<std::string>{"doc.bin"}))
        << "no temporary file is left behind";
}

TEST(UtilFiles, ReadingAWholeFileKeepsToItsLimit)
{
    const std::string path = inHome("ten.bin");
    writeFile(path, "0123456789");
    QByteArray bytes;
    EXPECT_TRUE(Util::readWholeFile(path, 10, bytes));
    EXPECT_EQ(bytes, QByteArray("0123456789"));
    // The limit is inclusive. Ten bytes pass with a limit of 10, while a limit of 9 refuses the
    // file and does not cut it short.
    EXPECT_FALSE(Util::readWholeFile(path, 9, bytes));
    EXPECT_FALSE(Util::readWholeFile(inHome("none.bin"), 10, bytes));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; not every compiler ships its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                        void (*)(const volatile void*));

namespace {
// The largest block allocated while the sanitizer's hook is installed.
std::atomic<size_t> gLargestAllocation{0};
// Called from inside the allocator, so it must not allocate itself, and it may run on several
// threads at once.
void noteAllocation(const volatile void*, size_t size)
{
    // A failed exchange reloads seen, and the loop ends once the stored value is at least size.
    // With 100 stored, a block of 300 replaces it and a later one of 200 changes nothing.
    for (size_t seen = gLargestAllocation; size > seen && !gLargestAllocation.compare_exchange_weak(seen, size);) {
    }
}
// The hooks are installed as a pair, but releases do not matter for the largest block.
void noteFree(const volatile void*) {}
} // namespace
#endif

// The limit is no buffer size: a small file is read without a block as large as the
// limit, a file past the limit is refused, and one of several pieces reads whole.
TEST(UtilFiles, ReadingAFileAtMostALimitReservesNoBufferOfTheLimit)
{
    const std::string path = inHome("ten.bin");
    writeFile(path, "0123456789");
    std::string bytes;
    constexpr int64_t kLimit = int64_t(64) << 20;
#if defined(__SANITIZE_ADDRESS__)
    gLargestAllocation = 0;
    // The hooks surround the single read, so allocations made by the expectations are not
    // measured.
    __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree);
    const bool read = Util::readFileAtMost(path, kLimit, bytes).ok();
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    // A sixteenth of 64 MiB is 4 MiB. That leaves room for a read buffer of fixed size but not for
    // one of the limit's size.
    EXPECT_LT(gLargestAllocation, size_t(kLimit) / 16);
#else
    const bool read = Util::readFileAtMost(path, kLimit, bytes).ok();
#endif
    EXPECT_TRUE(read);
    EXPECT_EQ(bytes, "0123456789");
    // A file exactly as long as the limit must still be read whole; one byte less is refused
    // below.
    EXPECT_TRUE(Util::readFileAtMost(path, 10, bytes).ok());
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_FALSE(Util::readFileAtMost(path, 9, bytes).ok());
    const std::string large = inHome("large.bin");
    // 3145733 bytes, long enough to need several pieces if the reader works in blocks of up to 1
    // MiB, with a short one at the end.
    const size_t size = (size_t(3) << 20) + 5;
    writeFile(large, std::string(size, 'x'));
    EXPECT_TRUE(Util::readFileAtMost(large, int64_t(size), bytes).ok());
    EXPECT_EQ(bytes, std::string(size, 'x'));
    EXPECT_FALSE(Util::readFileAtMost(large, int64_t(size) - 1, bytes).ok());
}

TEST(UtilFiles, LoadTextFileEndsEveryLine)
{
    // A line end is added where the last line lacks one. Text that already ends in a line feed
    // keeps its bytes, carriage returns included, and an empty file stays empty and does not
    // become one blank line.
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"a\nb", "a\nb\n"},
        {"a\r\n", "a\r\n"},
        {"", ""},
        {"\n\n", "\n\n"},
    };
    for (const Case& c : cases) {
        writeFile(inHome("text.txt"), c.bytes);
        // ok starts with the opposite of the expected value, here and in the missing-file check,
        // so the function has to set it itself.
        bool ok = false;
        EXPECT_EQ(Util::loadTextFile(inHome("text.txt"), ok), c.text);
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    EXPECT_EQ(Util::loadTextFile(inHome("missing.txt"), ok), "");
    EXPECT_FALSE(ok);
}

TEST(UtilFiles, ZeroTerminatedStringsInFiles)
{
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(Util::writeStringToFile("first", file));
    EXPECT_TRUE(Util::writeStringToFile("", file));
    // fputs writes no terminating zero, so this last string runs into the end of the file.
    fputs("unterminated", file);
    // C requires a repositioning between writing and reading on the same stream; this one also
    // goes back to the start.
    rewind(file);
    std::string s = "start";
    EXPECT_TRUE(Util::readStringFromFile(s, file));
    EXPECT_EQ(s, "first");
    EXPECT_TRUE(Util::readStringFromFile(s, file));
    EXPECT_EQ(s, "");
    // A failed read must leave the string as it was, both at the unterminated text and again at
    // the end of the file.
    s = "kept";
    EXPECT_FALSE(Util::readStringFromFile(s, file));
    EXPECT_EQ(s, "kept");
    EXPECT_FALSE(Util::readStringFromFile(s, file));
    fclose(file);
}

TEST(UtilFiles, RemoveCommentsKeepsPositions)
{
    struct Case {
        const char* text;
        const char* masked;
    } cases[] = {
        {"a; // note\nb;", "a;  XXXXXX\nb;"},
        {"x /* one\ntwo */ y", "x  XXXXX\nXXXX   y"},
        {"/**/z", " X  z"},
        {"/*/ still */", " XXXXXXXXX  "},
        {"// go on \\\nstill\nout", " XXXXXXXXX\nXXXXX\nout"},
        {"code /* open", "code  XXXXX "},
        {"no comments", "no comments"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // removeComments edits its argument in place, so it works on a copy of the table's text.
        std::string text = c.text;
        Util::removeComments(text);
        EXPECT_EQ(text, c.masked) << c.text;
    }
}
