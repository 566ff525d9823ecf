// The window's import commands on the started application, with the dialogs answered:
// several pictures as layers or one animation (a GIF among them makes each its own
// layer), Import Image and Import Spritesheet through their file dialogs, a picture in
// a window of its own, and synthetic file drags and drops.
#include "mainwindow/ImportCommands.h"

#include "document/Favels.h"
#include "foundation/UtilFiles.h"
#include "render/GLResources.h"
#include "support/MagickImages.h"
#include "support/ModalAnswerer.h"
#include "support/StartedApp.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the import commands against the running application and checks what they leave in the
// document, the undo stack and the drop preview. Each test begins with a new document, writes its
// input under the temporary home and passes the paths on directly, through an answered file dialog
// or as drag data. Two callbacks stand for the window: one counts panel refreshes, the other
// records the files it was asked to open. A ModalAnswerer has to exist before a command that opens
// a dialog, because the results are checked as soon as the command returns.
class ImportCommandsTest : public testsupport::StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        app().newFile();
        // One test compares the undo count with 0, so making the document may leave nothing on the
        // stack.
        app().clearUndo();
        // The preview is held by the application and not by this fixture, so it is reset here and
        // in TearDown to keep one test's drag from showing in the next.
        app().setDropPreviewImage("", QMath::IVec2(0, 0));
    }
    void TearDown() override
    {
        app().setDropPreviewImage("", QMath::IVec2(0, 0));
        app().newFile();
    }

    // A 16 x 8 picture in the format its extension names.
    static std::string picture(const QString& name, QColor colour = QColor(200, 40, 10))
    {
        const QString path = testsupport::tempHome() + "/" + name;
        QImage image(16, 8, QImage::Format_ARGB32);
        // JPEG is lossy, so this colour comes back exactly only from a lossless format; the test
        // that reads a cell back uses a PNG.
        image.fill(colour);
        // The function returns a value, which rules out the fatal ASSERT macros; a failed save is
        // reported and the test goes on.
        EXPECT_TRUE(image.save(path)) << name.toStdString();
        return Util::fromQPath(path);
    }
    // Makes a one-byte file for tests where the name alone matters or the content has to be
    // unreadable. The QFile closes on return, so the byte is on disk before the caller uses the
    // path.
    static std::string written(const QString& name)
    {
        QFile file(testsupport::tempHome() + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return Util::fromQPath(file.fileName());
    }
    // Packs the paths as local file URLs in the order given, which matters because a drag is
    // judged by its first file. The caller owns the data; a temporary passed as *dragOf(...) lives
    // until the call it is passed to has returned.
    static std::unique_ptr<QMimeData> dragOf(const std::vector<std::string>& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.push_back(QUrl::fromLocalFile(Util::toQPath(path)));
        data->setUrls(urls);
        return data;
    }
    // The window point over the middle of the canvas.
    static QMath::IVec2 overCanvas()
    {
        const DocData& doc = app().getDocData();
        const QMath::Vec3 middle = app().getPosForFavel((doc.x0 + doc.x1) / 2, (doc.y0 + doc.y1) / 2);
        const QMath::IVec2 screen = app().localToScreen(QMath::Vec3(middle.x, -middle.y, 0.0f));
        // The vertical axis is turned over here: in a window 600 high, a screen y of 450 becomes
        // 150.
        return QMath::IVec2(screen.x, app().getWindowHeight() - screen.y);
    }
    static bool previewShown() { return app().getGLResources().dropPreviewImage.valid; }

    // This counter and the list below are declared before the commands whose callbacks write to
    // them, so they are built earlier and destroyed later.
    int panelRefreshes = 0;
    std::vector<std::string> opened;
    // The lambda is called on the spot to build the window's callbacks. They capture this fixture,
    // and the counts start afresh for each test because the framework makes a new fixture for
    // each.
    ImportCommands imports{app(), [this] {
                               ImportWindow window;
                               window.documentPanelChanged = [this] { ++panelRefreshes; };
                               window.openFile = [this](const std::string& path, bool alreadyAsked) {
                                   // The suffix puts the flag into the recorded text, so one
                                   // string comparison checks both the path and whether the user
                                   // had already been asked.
                                   opened.push_back(path + (alreadyAsked ? " asked" : " to ask"));
                                   return true;
                               };
                               return window;
                           }()};
};

TEST_F(ImportCommandsTest, SeveralPicturesBecomeLayersOrOneAnimationAsTheUserAnswers)
{
    const std::vector<std::string> jpegs = {picture("a.jpg"), picture("b.jpg")};
    // Two pictures give either two layers with one frame or one layer with two frames. When
    // asAnimation is true the choice is already made, and no question may appear.
    const struct {
        const char* answer;
        bool asAnimation;
        bool asked;
        int newLayers;
        int frames;
    } cases[] = {
        {"Layers", false, true, 2, 1},
        {"Animation", false, true, 1, 2},
        {"", true, false, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case needs a fresh document, or the layers and frames of the case before would be
        // counted too. The layer count is therefore taken after this call.
        SetUp();
        const int layers = app().getLayerCount();
        testsupport::ModalAnswerer answerer;
        answerer.pressButtonLabelled(c.answer);
        imports.importMultipleImages(jpegs, c.asAnimation, false);
        // This has to be fatal, since front() on an empty list below would be undefined.
        ASSERT_EQ(answerer.texts().size(), c.asked ? 1 : 0);
        if (c.asked)
            EXPECT_EQ(answerer.texts().front(),
                      "Would you like to load these images as layers or a single-layer animation?");
        EXPECT_EQ(app().getLayerCount(), layers + c.newLayers);
        EXPECT_EQ(app().document().getNumAnimationFrames(), c.frames);
    }
}

TEST_F(ImportCommandsTest, AGIFAmongSeveralMakesEachFileALayerOfItsOwnInOneStep)
{
    const int layers = app().getLayerCount();
    testsupport::ModalAnswerer answerer;
    const std::string gif = testfiles::writeWithMagick(testfiles::shades(2), "GIF", "b.gif");
    // The flags are those that made two JPEGs raise the question, so it is the GIF that settles
    // the matter without one.
    imports.importMultipleImages({picture("a.png"), gif, picture("c.png")}, false, false);
    EXPECT_EQ(answerer.texts().size(), 0);
    EXPECT_EQ(app().getLayerCount(), layers + 3);
    // A single undo must remove all three layers; one step per file would leave two of them
    // behind.
    app().undo(false);
    EXPECT_EQ(app().getLayerCount(), layers);
}

TEST_F(ImportCommandsTest, OnePathIsALayerWhenItIsAPictureAndIgnoredOtherwise)
{
    const int layers = app().getLayerCount();
    // Nothing is written at this path in the test: the single path is passed over, with no new
    // layer and no panel refresh.
    const std::string notes = Util::fromQPath(testsupport::tempHome() + "/notes.fvd");
    imports.importMultipleImages({notes}, false, false);
    EXPECT_EQ(app().getLayerCount(), layers);
    EXPECT_EQ(panelRefreshes, 0);
    imports.importMultipleImages({picture("one.png")}, false, false);
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    EXPECT_EQ(panelRefreshes, 1);
}

TEST_F(ImportCommandsTest, ImportImageAsksForAPictureAndRunsTheImportDialog)
{
    const int layers = app().getLayerCount();
    {
        // No file is set, so the request is recorded but brings no choice, and the import must
        // stop before its own dialog. The block ends this answerer before the next one is made.
        testsupport::ModalAnswerer cancelled;
        imports.importImage();
        ASSERT_EQ(cancelled.fileRequests().size(), 1u);
        EXPECT_EQ(cancelled.fileRequests().front().caption, "Import Image");
        EXPECT_EQ(cancelled.dialogsSeen(), 0);
        EXPECT_FALSE(app().mImportInProgress);
    }
    {
        // A file that is no picture is refused before any layer is added.
        testsupport::ModalAnswerer refused;
        // The name says PNG but the content is one byte, so the refusal comes from loading and not
        // from the extension.
        refused.setFiles({Util::toQPath(written("broken.png"))});
        imports.importImage();
        ASSERT_EQ(refused.texts().size(), 1);
        EXPECT_TRUE(refused.texts().front().startsWith("Favels couldn't load the image "));
        EXPECT_EQ(app().getLayerCount(), layers);
        EXPECT_EQ(app().getUndoCount(), 0);
    }
    testsupport::ModalAnswerer answerer(QMessageBox::Ok);
    answerer.setFiles({Util::toQPath(picture("cells.png", QColor(0, 255, 0)))});
    bool suspended = false;
    QString title;
    // The flag is true only during the import, so it is copied while the dialog is open and
    // checked after the call.
    answerer.setInspector([&](QDialog& dialog) {
        suspended = app().mImportInProgress;
        title = dialog.windowTitle();
    });
    imports.importImage();
    EXPECT_EQ(title, "Image Import");
    EXPECT_TRUE(suspended) << "no autosave while the dialog is open";
    EXPECT_FALSE(app().mImportInProgress);
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    // The index is column 3 of row 2, which the 16 x 8 picture must cover. Opaque green reads the
    // same with red and blue swapped, so the check does not depend on their order.
    EXPECT_EQ(app().getCurrentCel()->favels()->cell(3 + 2 * FavelApp::FAVEL_WIDTH).colorWord(), 0xFF00FF00u);
}

TEST_F(ImportCommandsTest, ImportSpritesheetBringsThePiecesAsTheFramesOfOneLayer)
{
    const int layers = app().getLayerCount();
    testsupport::ModalAnswerer answerer(QMessageBox::Ok);
    // 16 x 8: two pieces side by side, guessed from the aspect on first use.
    answerer.setFiles({Util::toQPath(picture("sheet.png"))});
    imports.importSpriteSheet();
    ASSERT_EQ(answerer.fileRequests().size(), 1u);
    EXPECT_EQ(answerer.fileRequests().front().caption, "Import Spritesheet");
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    EXPECT_EQ(app().document().getNumAnimationFrames(), 2);
    EXPECT_FALSE(app().mImportInProgress);
}

TEST_F(ImportCommandsTest, APictureInAWindowOfItsOwnShowsItsPixelsNotAStyleSheet)
{
    // The name holds characters that would end a url() or a rule in a style sheet, so a window
    // that pasted the path into one would lose its picture.
    const std::string path = picture("odd);name{x}.png");
    std::unique_ptr<QWidget> window(ImportCommands::openImageInNewWindow(path));
    auto* label = qobject_cast<QLabel*>(window.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->windowTitle(), Util::toQPath(path));
    EXPECT_EQ(label->objectName(), "PreviewWindow");
    EXPECT_TRUE(label->styleSheet().isEmpty());
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), QSize(16, 8));
    EXPECT_EQ(label->pos(), QPoint(100, 100));
    // The unique_ptr deletes the window, so closing it must not delete it as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

TEST_F(ImportCommandsTest, DragsAreJudgedByTheirFirstFileAndPreviewedForPicturesTheCanvasShows)
{
    // The upper-case JPG shows that case does not matter. The BMP is a properly written picture,
    // so its kind is what gets it refused, while the PSD is accepted without a preview.
    const struct {
        const char* name;
        bool accepted;
        bool preview;
    } cases[] = {
        {"picture.png", true, true},
        {"photo.JPG", true, true},
        {"old.bmp", false, false},
        {"layers.psd", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the file's name and presence decide a drag; a PSD is not read for one.
        const std::string path = QString(c.name).endsWith(".psd") ? written(c.name) : picture(c.name);
        const auto drag = dragOf({path});
        EXPECT_EQ(imports.dragEnter(*drag, QMath::IVec2(40, 30)), c.accepted);
        EXPECT_EQ(previewShown(), c.preview);
        // A move answers whether a preview is following the pointer, so it is false for the PSD
        // although its enter was accepted.
        EXPECT_EQ(imports.dragMove(QMath::IVec2(50, 30)), c.preview);
        imports.dragLeave();
        EXPECT_FALSE(previewShown());
    }
}

TEST_F(ImportCommandsTest, DropsImportPicturesOpenOtherFilesAndAskAboutSeveral)
{
    const int layers = app().getLayerCount();
    const std::string png = picture("dropped.png");
    const auto one = dragOf({png});
    ASSERT_TRUE(imports.dragEnter(*one, overCanvas()));
    EXPECT_TRUE(imports.drop(*one, overCanvas()));
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    EXPECT_FALSE(previewShown());
    EXPECT_EQ(panelRefreshes, 1);

    const std::string document = written("x.fvs.fvd");
    EXPECT_TRUE(imports.drop(*dragOf({document}), QMath::IVec2(0, 0)));
    // The drop only queues the opening; sendPostedEvents below delivers it, and the list must
    // still be empty until then.
    EXPECT_TRUE(opened.empty()) << "opened after the drop was answered";
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), document + " to ask");

    testsupport::ModalAnswerer answerer;
    answerer.pressButtonLabelled("Layers");
    EXPECT_TRUE(imports.drop(*dragOf({picture("a.png"), picture("b.jpg")}), QMath::IVec2(0, 0)));
    ASSERT_EQ(answerer.texts().size(), 1);
    // One layer from the first drop and two from this one make three; the recorded opening in
    // between changes no document.
    EXPECT_EQ(app().getLayerCount(), layers + 3);

    EXPECT_FALSE(imports.drop(QMimeData(), QMath::IVec2(0, 0)));
}

} // namespace
