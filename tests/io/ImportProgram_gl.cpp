// The built program on a display of its own: Import Image As Favels (Ctrl+Alt+I) of a
// picture ImageMagick made, its dialog accepted, puts the picture's cells on a second
// layer, which the screen shows and the saved document holds; a picture that xclip
// puts on the X clipboard is pasted with Ctrl+V onto a new pixel layer.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "support/MagickImages.h"
#include "support/ProgramDocument.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace {

// A 6 x 4 opaque picture of one colour, written by ImageMagick as a PNG.
std::string magickPicture(const std::string& name, unsigned char r, unsigned char g, unsigned char b)
{
    MagickBridge::init();
    std::vector<unsigned char> rgba(6 * 4 * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
    }
    Magick::Image image = MagickBridge::fromRGBA(rgba.data(), 6, 4);
    return testfiles::writeWithMagick({image}, "PNG", name);
}

bool showsColour(const QImage& screen, QRgb colour)
{
    int hits = 0;
    for (int y = 0; y < screen.height(); y += 2)
        for (int x = 0; x < screen.width(); x += 2)
            hits += (screen.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return hits > 20;
}

using ImportProgram = testsupport::AutosavedProgramTest;

TEST_F(ImportProgram, AnImportedPictureIsASecondLayerOfItsCellsOnScreenAndInTheSavedDocument)
{
    FavelApp& app = testsupport::setUpProgramDocument(16, {});
    saveDocument(app, "start.fvd");
    const int layers = app.getLayerCount();
    const std::string picture = magickPicture("green.png", 0, 255, 0);
    const std::string saved = testfiles::inHome("out/imported.fvd");
    testfiles::writeFile(testfiles::inHome("out/.keep"), "");
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", QString::fromStdString(picture + "\n" + saved));
    mDisplay.setEnvironment("FAVELS_UNATTENDED_OK", "Image Import");
    startOnDocument();
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    ASSERT_TRUE(pressOnce({"Control_L", "Alt_L", "i"}, "import done")) << output();
    const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return showsColour(s, qRgb(0, 255, 0)); });
    EXPECT_TRUE(showsColour(screen, qRgb(0, 255, 0))) << "the imported cells on screen";

    ASSERT_TRUE(pressOnce({"Control_L", "Shift_L", "s"}, "Unattended file dialog answered")) << output();
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.read(saved, false); }, 60000)) << output();
    EXPECT_EQ(app.getLayerCount(), layers + 1);
    int green = 0;
    for (int n = 0; n < app.getLayerCount(); ++n) {
        Cel* cel = app.getCelAtIndex(app.getKeyFrame(0).celInLayer[n]);
        green += cel && cel->favels() && cel->favels()->cell(3 + 2 * FavelApp::FAVEL_WIDTH).colorWord() == 0xFF00FF00u;
    }
    EXPECT_EQ(green, 1) << "one layer holds the picture's cells";
}

TEST_F(ImportProgram, APictureOnTheXClipboardIsPastedOntoANewPixelLayer)
{
    FavelApp& app = testsupport::setUpProgramDocument(16, {});
    saveDocument(app, "paste.fvd");
    const std::string picture = magickPicture("blue.png", 0, 0, 255);
    startOnDocument();
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", mDisplay.displayName());
    xclip.setProcessEnvironment(environment);
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", QString::fromStdString(picture)});
    ASSERT_TRUE(xclip.waitForStarted()) << "xclip is installed by scripts/install-deps.sh";
    // xclip offers the picture once it owns the clipboard, a moment after it starts.
    const bool offered = testsupport::waitUntil([&] {
        QProcess targets;
        targets.setProcessEnvironment(environment);
        targets.start("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
        return targets.waitForFinished() && targets.readAllStandardOutput().contains("image/png");
    });
    ASSERT_TRUE(offered) << "xclip holds the picture on the clipboard";
    ASSERT_TRUE(pressOnce({"Control_L", "v"}, "Pasting Image to new layer")) << output();
    EXPECT_TRUE(autosavedWhere([](FavelApp& a) {
        for (int n = 0; n < a.getLayerCount(); ++n)
            if (a.getLayer(n)->mStatic.pixelLayer == 1)
                return true;
        return false;
    })) << output();
    xclip.kill();
    xclip.waitForFinished();
}

} // namespace
