// Unattended runs: the file dialogs take the paths the environment lists, in turn,
// and are cancelled after the last; a listed alert is answered OK once a listing.
#include "foundation/UnattendedDialogs.h"

#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileDialogs.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UnattendedDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("FAVELS_UNATTENDED", "1"); }
    void TearDown() override
    {
        qunsetenv("FAVELS_UNATTENDED");
        qunsetenv("FAVELS_UNATTENDED_FILES");
        qunsetenv("FAVELS_UNATTENDED_OK");
    }

    // What each of three open dialogs answers.
    static std::vector<std::string> threeAnswers()
    {
        Util::ModalHook* const previous = Util::modalHook();
        std::vector<std::string> answers;
        {
            const auto hook = UnattendedDialogs::installIfRequested();
            for (int i = 0; i < 3; ++i)
                answers.push_back(Util::getOpenFileName("Open Document", "/", "All files (*.*)"));
        }
        // The test's own answerer takes over again.
        Util::setModalHook(previous);
        return answers;
    }
};

TEST_F(UnattendedDialogsTest, FileDialogsTakeTheListedPathsInTurn)
{
    struct Case {
        const char* listed;
        std::vector<std::string> answers;
    };
    const Case cases[] = {
        {nullptr, {"", "", ""}},
        {"/art/Sky #1.fvd", {"/art/Sky #1.fvd", "", ""}},
        {"/art/a b.fvd\n\n/art/100%.png\n", {"/art/a b.fvd", "/art/100%.png", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed ? c.listed : "none");
        if (c.listed)
            qputenv("FAVELS_UNATTENDED_FILES", c.listed);
        else
            qunsetenv("FAVELS_UNATTENDED_FILES");
        EXPECT_EQ(threeAnswers(), c.answers);
    }
}

TEST_F(UnattendedDialogsTest, AListedAlertIsAnsweredOkOnceForEachListing)
{
    qputenv("FAVELS_UNATTENDED_OK", "Delete it?\nDelete it?\nKeep going?");
    Util::ModalHook* const previous = Util::modalHook();
    std::vector<bool> answers;
    {
        const auto hook = UnattendedDialogs::installIfRequested();
        answers.push_back(Util::showAlert("Something else?", true));
        for (int i = 0; i < 3; ++i)
            answers.push_back(Util::showAlert("Delete it?", true));
        // A yes/no alert is answered Yes.
        for (int i = 0; i < 2; ++i)
            answers.push_back(Util::showAlert("Keep going?", true, true));
    }
    Util::setModalHook(previous);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false, true, false}));
}

} // namespace
