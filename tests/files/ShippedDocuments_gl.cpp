// The templates, samples and self-test documents shipped in Resources: each opens whole
// and writes back the same bytes, and they are exactly what their generator makes,
// every time it runs.
#include "document/Favels.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilFiles.h"
#include "support/StartedApp.h"
#include "support/SteppingClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const char* const kFolders[] = {"Templates", "Samples", "tests"};

// Every file below a folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> filesBelow(const QString& folder)
{
    std::map<std::string, std::string> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path).toStdString()] = testfiles::readFile(path.toStdString());
    }
    return files;
}

// The generator's files in a fresh folder of the temporary home.
std::map<std::string, std::string> generate(const std::string& name)
{
    const QString output = QString::fromStdString(testfiles::inHome(name));
    QProcess generator;
    generator.setWorkingDirectory(FAVELS_SOURCE_DIR);
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    generator.start(qEnvironmentVariable("FAVELS_TEST_BINARY_DIR") + "/make_documents", {output});
    EXPECT_TRUE(generator.waitForFinished(120000));
    EXPECT_EQ(generator.exitCode(), 0);
    return filesBelow(output);
}

// A document ends with the version block of the program that wrote it, whose build
// number is the day the program was built and whose text names the system it runs
// on: a shipped document is compared with one written now up to that block's tag.
std::string upToTheVersionText(const std::string& document)
{
    const std::string tag("VersionData\0", 12);
    const size_t at = document.rfind(tag);
    return at == std::string::npos ? document : document.substr(0, at + tag.size());
}

std::map<std::string, std::string> shipped(const char* suffix)
{
    std::map<std::string, std::string> files;
    for (const char* folder : kFolders)
        for (const auto& [name, bytes] : filesBelow(QString(FAVELS_SOURCE_DIR) + "/Resources/" + folder))
            if (QString::fromStdString(name).endsWith(suffix))
                files[std::string(folder) + "/" + name] = bytes;
    return files;
}

} // namespace

// The application started as the generator starts it.
using ShippedDocuments = testsupport::StartedApp;

TEST_F(ShippedDocuments, EachOpensWholeAndWritesBackTheSameBytes)
{
    FavelApp& app = FavelApp::instance();
    const std::map<std::string, std::string> documents = shipped(".fvd");
    ASSERT_GE(documents.size(), 3u) << "a template and two samples";
    for (const auto& [name, bytes] : documents) {
        ASSERT_TRUE(app.read(std::string(FAVELS_SOURCE_DIR) + "/Resources/" + name, true)) << name;
        EXPECT_TRUE(app.verifyCels()) << name;
        // Opening logs itself in the speed-paint record; the files were written without a
        // record, the new log's first events at time 0 (the generator's clock stood still).
        testsupport::SteppingClock still;
        app.stripToTemplate(false);
        Util::ByteWriter out;
        ASSERT_TRUE(app.writeDocument(out)) << name;
        const std::string again = upToTheVersionText(std::string(out.data(), out.size()));
        const std::string before = upToTheVersionText(bytes);
        size_t at = 0;
        while (at < again.size() && at < before.size() && again[at] == before[at])
            ++at;
        EXPECT_TRUE(again == before) << name << " writes other bytes from byte " << at << " of " << before.size()
                                     << " (now " << again.size() << ")";
    }
}

TEST_F(ShippedDocuments, TheGeneratorMakesThemTheSameEveryRun)
{
    const std::map<std::string, std::string> first = generate("first"), second = generate("second");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first)
        EXPECT_TRUE(second.count(name) && second.at(name) == bytes) << "two runs wrote different " << name;
    // The documents and their texts are the shipped ones; the strips and references depend
    // on the renderer.
    for (const char* suffix : {".fvd", ".txt"})
        for (const auto& [name, bytes] : shipped(suffix)) {
            ASSERT_EQ(first.count(name), 1u) << name << " is no longer made";
            const bool document = std::string(suffix) == ".fvd";
            const bool same = document ? upToTheVersionText(first.at(name)) == upToTheVersionText(bytes)
                                       : first.at(name) == bytes;
            EXPECT_TRUE(same) << name << " differs from what the generator makes now: run scripts/make-documents.sh";
        }
}
