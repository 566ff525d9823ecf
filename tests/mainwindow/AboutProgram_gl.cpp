// The built program on a display of its own: the logo opens the About screen and
// Escape closes it; a click on Help > Legal Stuff opens the notices.
#include "support/CanvasScreen.h"
#include "support/ProgramOnDisplay.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Qt's highlight of the menu title or entry under the pointer.
constexpr testsupport::Colour kHighlight{0, 163, 223};

// Whether the screen shows the credits picture where the About screen puts it, in the
// middle of the screen: nearly all of its opaque pixels, the version drawn over a few.
bool showsCredits(const QImage& screen)
{
    static const QImage credits =
        QImage(FAVELS_SOURCE_DIR "/Resources/ui/splashscreen-credits.png").convertToFormat(QImage::Format_ARGB32);
    const QPoint corner((screen.width() - credits.width()) / 2, (screen.height() - credits.height()) / 2);
    int opaque = 0, same = 0;
    for (int y = 0; y < credits.height(); y += 3)
        for (int x = 0; x < credits.width(); x += 3) {
            const QRgb p = credits.pixel(x, y);
            if (qAlpha(p) < 255 || !screen.rect().contains(corner + QPoint(x, y)))
                continue;
            ++opaque;
            same += testsupport::nearColour(screen.pixel(corner + QPoint(x, y)), {qRed(p), qGreen(p), qBlue(p)}, 8);
        }
    return opaque > 0 && same * 10 >= opaque * 9;
}

class AboutProgram : public testsupport::ProgramTest {
protected:
    void keep(const QImage& shot, const char* name)
    {
        const char* dir = std::getenv("FAVELS_TEST_BINARY_DIR");
        shot.save(QString::fromLocal8Bit(dir ? dir : ".") + "/" + name);
    }
    // The place of the window's part at the offset from its corner, the size given.
    QRect inWindow(int dx, int dy, int width, int height)
    {
        return QRect(x().windowX() + dx, x().windowY() + dy, width, height);
    }
};

TEST_F(AboutProgram, TheLogoOpensTheAboutScreenAndEscapeClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QImage before = mDisplay.screenshot();
    ASSERT_FALSE(showsCredits(before));
    // The logo is the top-left button below the menu bar.
    clickInWindow(20, 45);
    ASSERT_TRUE(mDisplay.waitForOutput("Awesome!")) << output();
    const QImage about = mDisplay.screenshotShowing(showsCredits);
    keep(about, "about-screen.png");
    EXPECT_NE(about, before);
    pressKeys({"Escape"});
    const QImage after = mDisplay.screenshotShowing([](const QImage& s) { return !showsCredits(s); });
    keep(after, "about-screen-closed.png");
    EXPECT_NE(after, about) << "Escape hides the screen";
}

TEST_F(AboutProgram, ClickingHelpLegalStuffOpensTheNotices)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QImage before = mDisplay.screenshot();
    // Help, the last menu, then its Legal Stuff entry below it.
    clickInWindow(550, 10);
    // The open menu covers the canvas's margin below the title.
    const QRect menu = inWindow(560, 200, 60, 20);
    mDisplay.screenshotShowing([&](const QImage& s) { return testsupport::coveredSince(s, before, menu); });
    // The entry under the pointer lights up once the menu has taken its motion.
    const QPoint entry(x().windowX() + 590, x().windowY() + 237);
    const QRect row(entry - QPoint(20, 4), QSize(40, 8));
    const auto chosen = [&](const QImage& s) { return testsupport::countPixels(s, row, kHighlight, 8) > 100; };
    bool lit = false;
    for (int wiggle = 0; wiggle < 40 && !lit; ++wiggle) {
        x().moveTo(entry.x() + wiggle % 2, entry.y());
        lit = chosen(mDisplay.screenshotShowing(chosen, 250));
    }
    EXPECT_TRUE(lit) << "Legal Stuff is chosen under the pointer";
    click(entry);
    // The unattended program answers the dialog itself.
    EXPECT_TRUE(mDisplay.waitForOutput("Show legal stuff")) << output();
}

} // namespace
