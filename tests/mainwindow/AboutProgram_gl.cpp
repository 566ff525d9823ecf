// The built program on a display of its own: the logo opens the About screen and
// Escape closes it; a click on Help > Legal Stuff opens the notices.
#include "support/ProgramOnDisplay.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class AboutProgram : public testsupport::ProgramTest {
protected:
    void keep(const QImage& shot, const char* name)
    {
        const char* dir = std::getenv("FAVELS_TEST_BINARY_DIR");
        shot.save(QString::fromLocal8Bit(dir ? dir : ".") + "/" + name);
    }
};

TEST_F(AboutProgram, TheLogoOpensTheAboutScreenAndEscapeClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QImage before = mDisplay.screenshot();
    // The logo is the top-left button below the menu bar.
    clickInWindow(20, 45);
    ASSERT_TRUE(mDisplay.waitForOutput("Awesome!")) << output();
    mDisplay.readFor(500);
    const QImage about = mDisplay.screenshot();
    keep(about, "about-screen.png");
    EXPECT_NE(about, before);
    pressKeys({"Escape"});
    mDisplay.readFor(500);
    const QImage after = mDisplay.screenshot();
    keep(after, "about-screen-closed.png");
    EXPECT_NE(after, about) << "Escape hides the screen";
}

TEST_F(AboutProgram, ClickingHelpLegalStuffOpensTheNotices)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // Help, the last menu, then its Legal Stuff entry below it.
    clickInWindow(550, 10);
    mDisplay.readFor(500);
    x().moveTo(x().windowX() + 590, x().windowY() + 237);
    mDisplay.readFor(300);
    click({x().windowX() + 590, x().windowY() + 237});
    // The unattended program answers the dialog itself.
    EXPECT_TRUE(mDisplay.waitForOutput("Show legal stuff")) << output();
}

} // namespace
