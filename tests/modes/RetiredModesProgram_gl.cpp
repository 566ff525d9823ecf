// The program in its own process on the X display, opened on a document from another
// writer whose mode section holds the retired modes' blocks among the listed ones':
// it opens without a word in the listed Voronoi mode and saves without them.
#include "document/Favels.h"
#include "files/RetiredModeDocument.h"
#include "modes/VoronoiDrawer.h"
#include "support/ProgramDocument.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class RetiredModesProgram : public testsupport::AutosavedProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        // The document of this process, saved only for the settings that go with it,
        // then replaced by the other writer's.
        FavelApp& app = testsupport::setUpProgramDocument(32, {});
        saveDocument(app, "retired.fvd");
        testfiles::writeFile(mPath, retiredModeDocument(true));
    }
};

TEST_F(RetiredModesProgram, ADocumentWithRetiredBlocksOpensInItsListedModeAndSavesWithoutThem)
{
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    EXPECT_EQ(output().find("display mode"), std::string::npos) << "no word of a missing mode";
    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "s"}, "Menu item:  actionSave")) << output();
    FavelApp& app = FavelApp::instance();
    const std::string copy = testfiles::inHome("saved.fvd");
    std::string saved;
    const bool read = testsupport::waitUntil([&] {
        QFile::remove(QString::fromStdString(copy));
        if (!QFile::copy(QString::fromStdString(mPath), QString::fromStdString(copy)))
            return false;
        saved = testfiles::readFile(copy);
        return saved.find("Cubes") == std::string::npos && app.read(copy, false);
    }, 60000);
    ASSERT_TRUE(read) << output();
    for (const char* retired : {"Bevel", "Plus", "Cubes", "Starburst"})
        EXPECT_EQ(saved.find(retired), std::string::npos) << retired;
    auto* voronoi = dynamic_cast<VoronoiDrawer*>(app.getCurrentDrawer());
    ASSERT_NE(voronoi, nullptr);
    EXPECT_FLOAT_EQ(voronoi->mJitter, 0.3f) << "the listed modes keep their settings";
}

} // namespace
