// User templates (the document and its preview in the add-ons' Templates folder, under
// a name that can't leave it), documents written back as plain images, and image files
// opened as new documents.
#include "document/Cel.h"
#include "document/Layer.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "io/ImageFiles.h"
#include "layers/ShaderProperties.h"
#include "foundation/UtilBinary.h"
#include "support/MagickImages.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TestFiles.h"

#include <QDir>

#include <functional>
#include <memory>

namespace {

// Each test starts from a new document with no Templates folder, and the folder is removed again
// afterwards. Its path ends in a slash, so the tests append file names directly.
class Templates : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        folder = Util::addOnsDirectory() + "/Templates/";
        QDir(QString::fromStdString(folder)).removeRecursively();
    }
    void TearDown() override { QDir(QString::fromStdString(folder)).removeRecursively(); }

    // A new document of one pixel layer showing a 6 x 4 image, one frame: a document that is one image.
    void makeImageDocument()
    {
        app().newFile();
        ImageData image = ImageData::blank(6, 4);
        // Every pixel takes four bytes with alpha last, so pixel 2 has its alpha at byte 11. This
        // makes the whole picture opaque.
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            image.pixels[i * 4 + 3] = 255;
        const std::string path = testfiles::inHome("picture.png");
        ASSERT_TRUE(Util::saveImage(image.pixels, 6, 4, path, 1.0f, false, true));
        ASSERT_NE(app().loadCanvasImage(path, false), nullptr);
        // Drops every layer that isn't a pixel layer, leaving the one that shows the image. It
        // counts down because a removal shifts the layers after it, and counting up would skip
        // one.
        for (int layer = app().getLayerCount() - 1; layer >= 0; --layer)
            if (!app().getLayer(layer)->mStatic.pixelLayer)
                app().removeLayer(layer);
        ASSERT_EQ(app().getLayerCount(), 1);
    }

    std::string folder;
};

} // namespace

TEST_F(Templates, SavingATemplateWritesTheDocumentAndItsSquarePreview)
{
    app().getDocData().canvasColor = 0xff123456u;
    app().saveAsTemplate("Mine.fvd");
    const std::string saved = testfiles::readFile(folder + "Mine.fvd");
    // Comparing whole files shows that the template and the autosave hold the same bytes after the
    // call.
    EXPECT_TRUE(saved == testfiles::readFile(FavelApp::getAutosaveName())) << "the autosave's copy";
    const ImageData preview = Util::loadImage(folder + "Mine.png");
    ASSERT_TRUE(preview.valid);
    EXPECT_EQ(preview.width, 256);
    EXPECT_EQ(preview.height, 256);
}

TEST_F(Templates, ANameIsMadeSafeOrRefusedAndNothingLandsOutsideTheFolder)
{
    struct Case {
        const char* typed;
        const char* file; // empty: refused
    };
    // Slashes, backslashes and colons turn into dashes, but two dots in a row refuse the name
    // wherever they stand. So "../x.fvd" doesn't become "..-x.fvd", and "x..y.fvd" is refused
    // though it has no separator.
    const Case cases[] = {{"a/b.fvd", "a-b.fvd"}, {"c\\d.fvd", "c-d.fvd"}, {"e:f.fvd", "e-f.fvd"}, {"../x.fvd", ""},
                          {"..", ""},          {"...", ""},             {"", ""},                {"x..y.fvd", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(FavelApp::templateFileName(c.typed), c.file) << c.typed;

    // Set up before the refused save, so that the dialog the refusal opens is counted.
    testsupport::ModalAnswerer answerer;
    app().saveAsTemplate("../x.fvd");
    EXPECT_EQ(answerer.dialogsSeen(), 1) << "the refusal is said";
    // Looks in both places a mishandled name could land: one folder up, where the dots lead, and
    // in the Templates folder with the dots dropped.
    EXPECT_FALSE(Util::fileExists(Util::addOnsDirectory() + "/x.fvd"));
    EXPECT_FALSE(Util::fileExists(folder + "x.fvd"));
    app().saveAsTemplate("a/b.fvd");
    EXPECT_TRUE(Util::fileExists(folder + "a-b.fvd"));
    EXPECT_FALSE(Util::fileExists(folder + "a/b.fvd"));
}

TEST_F(Templates, OnlyADocumentThatIsOneImageCanBeSavedAsOne)
{
    makeImageDocument();
    EXPECT_TRUE(app().canSaveCurrentDocumentAsImage());
    // Each entry breaks one condition by itself: a second frame, a second layer, a post effect or
    // vector mode.
    const std::function<void()> breakers[] = {
        [] { app().addFrame(1); },
        [] { app().addLayer(Layer::LayerPlain); },
        [] { app().getLayer(0)->mPostEffects.push_back(std::make_shared<ShaderProperties>()); },
        [] { app().getDocData().vectorMode = 1; },
    };
    for (size_t i = 0; i < std::size(breakers); ++i) {
        // Built anew each round, so a refusal comes from this change and not from one left by the
        // round before.
        makeImageDocument();
        breakers[i]();
        EXPECT_FALSE(app().canSaveCurrentDocumentAsImage()) << "change " << i;
    }
    app().newFile();
    EXPECT_FALSE(app().canSaveCurrentDocumentAsImage()) << "a new document is a cell layer";
}

TEST_F(Templates, SavingAsAnImageWritesTheCanvasAndKeepsNeedsSaveOnFailure)
{
    makeImageDocument();
    // Raised by hand so that the successful save has a flag to clear.
    app().setNeedsSave();
    const std::string path = testfiles::inHome("out.png");
    ASSERT_TRUE(app().saveToImage(path));
    const ImageData written = Util::loadImage(path);
    const QMath::IVec2 canvas = app().getExportPixelSize(false, true);
    EXPECT_EQ(written.width, canvas.x);
    EXPECT_EQ(written.height, canvas.y);
    EXPECT_FALSE(app().needsSave());

    // Raised again because the save above cleared it; the folder in the next path doesn't exist,
    // so the write fails.
    app().setNeedsSave();
    EXPECT_FALSE(app().saveToImage(testfiles::inHome("missing/folder/out.png")));
    EXPECT_TRUE(app().needsSave()) << "an image that wasn't written holds no work";
    // With two frames the document is no longer one image, so the save is refused and no file may
    // appear.
    app().addFrame(1);
    EXPECT_FALSE(app().saveToImage(testfiles::inHome("two.png")));
    EXPECT_FALSE(Util::fileExists(testfiles::inHome("two.png")));
}

TEST_F(Templates, AnImageOpensAsANewDocumentOfOnePixelLayer)
{
    ImageData image = ImageData::blank(20, 12);
    // Sets the first and fourth byte of each pixel, colour and alpha, and leaves the two between
    // as they were.
    for (int64_t i = 0; i < image.pixelCount(); ++i)
        image.pixels[i * 4] = image.pixels[i * 4 + 3] = 255;
    const std::string path = testfiles::inHome("photo.png");
    ASSERT_TRUE(Util::saveImage(image.pixels, 20, 12, path, 1.0f, false, true));
    ASSERT_TRUE(app().newFileWithImage(path, false));
    ASSERT_EQ(app().getLayerCount(), 1);
    EXPECT_EQ(app().getLayer(0)->mStatic.pixelLayer, 1);
    const DocData& doc = app().getDocData();
    EXPECT_EQ(doc.pixelWidth, 20);
    EXPECT_EQ(doc.pixelHeight, 12);
    EXPECT_EQ(doc.canvasMode, 1) << "a transparent canvas";
    EXPECT_EQ(doc.antiAliasOff, 1);
    EXPECT_EQ(app().getUndoCount(), 0) << "a new document starts without a history";
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(Templates, AnAnimatedGIFOpensOnItsFirstFrameInFrameByFrameMode)
{
    const std::string path = testfiles::writeWithMagick(testfiles::shades(3), "GIF", "walk.gif");
    ASSERT_TRUE(app().newFileWithImage(path, false));
    EXPECT_EQ(app().getNumAnimationFrames(), 3);
    EXPECT_EQ(app().getDocData().showTimeline, 1);
    EXPECT_EQ(app().getCurrentFrame(), 0);
}

TEST_F(Templates, AFileWithoutAnImageLeavesTheOpenDocument)
{
    app().getDocData().canvasColor = 0xff00ff00u;
    Util::ByteWriter before;
    // The document is written out before and after the failed openings, so a change to anything
    // that is saved shows up, not just to the canvas colour.
    ASSERT_TRUE(app().writeDocument(before));
    const std::string damaged = testfiles::inHome("not-a-picture.png");
    testfiles::writeFile(damaged, "not a picture");
    // Three ways to have no image: an empty path, a file whose content doesn't match its
    // extension, and a path where no file exists.
    for (const std::string& path : {std::string(), damaged, testfiles::inHome("missing.gif")})
        EXPECT_FALSE(app().newFileWithImage(path, false)) << path;
    Util::ByteWriter after;
    ASSERT_TRUE(app().writeDocument(after));
    EXPECT_TRUE(std::string(before.data(), before.size()) == std::string(after.data(), after.size()));
}
