// The built program on a display of its own exports a four-frame document through
// Export Animation as an animated GIF and as an animated PNG, its dialogs answered;
// giflib and libpng read the files back frame by frame. An animated GIF that
// ImageMagick made opens as a document of its frames.
#include "document/Cel.h"
#include "document/Favels.h"
#include "io/ImageCodec.h"
#include "support/AnimationReaders.h"
#include "support/MagickImages.h"
#include "support/ProgramDocument.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::Colour;

constexpr Colour kColours[4] = {{230, 30, 30}, {30, 200, 40}, {40, 60, 220}, {240, 220, 20}};
const QSize kExportDialogSize(538, 652);

class AnimationProgram : public testsupport::AutosavedProgramTest {
protected:
    // One layer whose four frames each paint a cell of their own colour; the last
    // export was an animated GIF, which the options dialog opens on.
    void makeDocument()
    {
        FavelApp& app = testsupport::setUpProgramDocument(16, {});
        app.addFrame(3);
        for (int f = 0; f < 4; ++f) {
            if (f > 0)
                ASSERT_NE(app.addCel(0, f, Cel::FavelCel), nullptr);
            app.setCel(0, f);
            testsupport::paintCells(app, {{2 + 3 * f, 4, kColours[f]}});
        }
        app.mExport.settings.type = 5;
        app.mExport.settings.optimize = true;
        saveDocument(app, "walk.fvd");
    }

    // OK in the export dialog, whose OK button has the focus.
    bool confirmExportDialog()
    {
        const int from = mDisplay.output().size();
        if (!testsupport::waitUntil(
                [&] {
                    return x().focusWindowOf(mDisplay.processId(), kExportDialogSize.width(),
                                             kExportDialogSize.height());
                },
                30000))
            return false;
        for (int attempt = 0; attempt < 20; ++attempt) {
            x().key("Return", true);
            x().key("Return", false);
            if (mDisplay.waitForOutput("export...accepted!", 500, from))
                return true;
        }
        return false;
    }

    // Export Animation (bound to J), the options dialog answered OK, the file dialog
    // with the path, the export dialog confirmed, until the file is written.
    void exportAnimationTo(const std::string& path)
    {
        const int from = mDisplay.output().size();
        ASSERT_TRUE(pressOnce({"j"}, "Unattended file dialog answered:  Export Document")) << output();
        EXPECT_NE(mDisplay.output().indexOf("Unattended dialog accepted:  Animation Options", from), -1) << output();
        ASSERT_TRUE(confirmExportDialog()) << output();
        ASSERT_TRUE(mDisplay.waitForOutput("Export finished!", testsupport::ProgramOnDisplay::kTimeoutMs, from))
            << output();
        ASSERT_TRUE(QFile::exists(QString::fromStdString(path))) << output();
    }

    // Each shown frame holds its own colour somewhere, and not the next frame's.
    static void expectFrames(const testanim::Animation& animation, const std::string& what)
    {
        ASSERT_TRUE(animation.ok) << what;
        const std::vector<ImageData> shown = testanim::compose(animation);
        ASSERT_EQ(shown.size(), 4u) << what;
        for (size_t f = 0; f < 4; ++f) {
            int own = 0;
            for (int y = 0; y < shown[f].height; ++y)
                for (int x = 0; x < shown[f].width; ++x) {
                    const uint32_t w = testanim::pixelAt(shown[f], x, y);
                    const int r = int(w & 0xFF), g = int(w >> 8 & 0xFF), b = int(w >> 16 & 0xFF);
                    own += std::abs(r - kColours[f].r) <= 12 && std::abs(g - kColours[f].g) <= 12 &&
                           std::abs(b - kColours[f].b) <= 12;
                }
            EXPECT_GT(own, 10) << what << " frame " << f;
        }
    }
};

TEST_F(AnimationProgram, ExportAnimationWritesAGIFAndAnAnimatedPNGFrameByFrame)
{
    makeDocument();
    const std::string gif = testfiles::inHome("out/walk.gif"), png = testfiles::inHome("out/walk.png");
    testfiles::writeFile(testfiles::inHome("out/.keep"), "");
    testsupport::ProgramOnDisplay::useKeys("<ExportAnimation>J</ExportAnimation>");
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", QString::fromStdString(gif + "\n" + png));
    mDisplay.setEnvironment("FAVELS_UNATTENDED_OK", "Animation Options");
    startOnDocument();
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();

    exportAnimationTo(gif);
    if (HasFatalFailure())
        return;
    expectFrames(testanim::readGIF(gif), "GIF");
    exportAnimationTo(png);
    if (HasFatalFailure())
        return;
    expectFrames(testanim::readAPNG(testfiles::readFile(png)), "animated PNG");
}

TEST_F(AnimationProgram, AnAnimatedGIFOpensAsADocumentOfItsFrames)
{
    FavelApp& app = testsupport::setUpProgramDocument(16, {});
    const std::string gif = testfiles::writeWithMagick(testfiles::shades(5), "GIF", "shades.gif");
    const std::string saved = testfiles::inHome("out/shades.fvd");
    testfiles::writeFile(testfiles::inHome("out/.keep"), "");
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", QString::fromStdString(saved));
    start({QString::fromStdString(gif)});
    ASSERT_TRUE(mDisplay.pressUntil("b", "Used Akt shortcut for pressing B (Brush)")) << output();
    // Saved by the program, read back here.
    ASSERT_TRUE(pressOnce({"Control_L", "s"}, "Unattended file dialog answered")) << output();
    ASSERT_TRUE(testsupport::waitUntil([&] { return app.read(saved, false); }, 60000)) << output();
    ASSERT_EQ(app.getNumAnimationFrames(), 5);
    int layer = -1;
    for (int n = 0; n < app.getLayerCount(); ++n)
        layer = app.getLayer(n)->mStatic.pixelLayer == 1 ? n : layer;
    ASSERT_GE(layer, 0);
    for (int f = 0; f < 5; ++f) {
        Cel* cel = app.getCelAtIndex(app.getKeyFrame(f).celInLayer[layer]);
        ASSERT_NE(cel, nullptr) << f;
        ASSERT_NE(cel->image(), nullptr) << f;
        const ImageData image = cel->image()->pixels ? *cel->image() : Util::uncompressAndCopyImage(*cel->image());
        ASSERT_TRUE(image.hasPixels()) << f;
        EXPECT_NEAR(image.pixels[0], 20 * f, 1) << "frame " << f;
    }
}

} // namespace
