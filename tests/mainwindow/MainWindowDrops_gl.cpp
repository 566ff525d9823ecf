// The main window's drag handlers fed the events Qt sends them: a picture dragged over
// the window is previewed under the mouse, in canvas coordinates, and lands as a pixel
// layer; a leave clears the preview; a document is opened only after the drop was
// answered; a drag without files (a picture carried as image data) is refused.
#include "LiveWindow.h"
#include "mainwindow/MainWindow.h"

#include "document/Favels.h"
#include "foundation/UtilFiles.h"
#include "render/GLResources.h"
#include "render/GLWidget.h"
#include "support/ModalAnswerer.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"
#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sends hand-made drag events straight to one main window shared by the whole suite, and checks
// the answers together with the preview, layers and document they leave behind. A test builds its
// data with filesOf, then calls enter, move and drop in the order of a real drag, at window points
// from overCanvas. The preview is read from the application's GL resources and compared with one
// placed directly at the matching canvas point. As window and application outlive each test, SetUp
// and TearDown put the document and preview back.
class MainWindowDropsTest : public WindowSuite<::testing::Test> {
protected:
    static FavelApp& app() { return FavelApp::instance(); }

    void SetUp() override
    {
        window().show();
        // A canvas that never shows fails here, and the test body is then skipped.
        ASSERT_TRUE(testsupport::waitUntil([] { return window().getGLWidget()->isVisible(); }));
        app().newFile();
        // The test for drags without files expects an undo count of exactly zero, so the history
        // is emptied after the new document is made.
        app().clearUndo();
    }
    void TearDown() override
    {
        app().setDropPreviewImage("", QMath::IVec2(0, 0));
        app().newFile();
    }

    static QString picture(const QString& name)
    {
        const QString path = testsupport::tempHome() + "/" + name;
        QImage image(12, 6, QImage::Format_ARGB32);
        image.fill(QColor(30, 160, 90));
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The events keep only a pointer to this data, so the caller has to hold the result until the
    // last event is sent.
    static std::unique_ptr<QMimeData> filesOf(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.push_back(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        return data;
    }
    // A window point over the canvas, off the window's corner, so that the canvas
    // point it maps to differs from it.
    static QPoint overCanvas(QPoint fromCentre = QPoint())
    {
        QWidget* canvas = window().getGLWidget();
        return canvas->mapTo(&window(), canvas->rect().center() + fromCentre);
    }
    static QMath::IVec2 canvasPointOf(QPoint windowPoint)
    {
        // The inverse of overCanvas: for overCanvas(QPoint(40, 25)) it gives the canvas centre
        // plus (40, 25).
        const QPoint point = window().getGLWidget()->mapFrom(&window(), windowPoint);
        return QMath::IVec2(point.x(), point.y());
    }
    // Refers to the live preview, so its values change with each event and each call of
    // previewOffsetFor.
    static const ImageData& preview() { return app().getGLResources().dropPreviewImage; }
    // Where the preview stands for a drag at this canvas point, as placed directly.
    static QMath::IVec2 previewOffsetFor(QMath::IVec2 canvasPoint)
    {
        // The name is copied first, because the call below changes the preview it is read from.
        // The preview stays at the new place afterwards, so callers save the offsets they want to
        // compare beforehand.
        const std::string name = preview().name;
        app().setDropPreviewImage(name, canvasPoint);
        return QMath::IVec2(preview().offsetX, preview().offsetY);
    }

    template <typename Event> static bool sent(Event& event)
    {
        QCoreApplication::sendEvent(&window(), &event);
        // Qt creates drag and drop events ignored, so an accepted one was accepted by a handler.
        return event.isAccepted();
    }
    static bool enter(const QMimeData& data, QPoint at)
    {
        QDragEnterEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The action matters besides the acceptance: a source told that its files were moved may
        // delete them.
        return sent(event) && event.dropAction() == Qt::CopyAction;
    }
    static bool move(const QMimeData& data, QPoint at)
    {
        QDragMoveEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        return sent(event);
    }
    static bool drop(const QMimeData& data, QPoint at)
    {
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        return sent(event) && event.dropAction() == Qt::CopyAction;
    }
};

TEST_F(MainWindowDropsTest, APictureIsPreviewedUnderTheMouseOnTheCanvasAndLandsAsALayer)
{
    // With the canvas in the window's corner both coordinate systems would agree, and a missing
    // conversion would go unnoticed.
    ASSERT_NE(window().getGLWidget()->mapTo(&window(), QPoint(0, 0)), QPoint(0, 0));
    const auto files = filesOf({picture("dropped.png")});
    const int layers = app().getLayerCount();

    const QPoint first = overCanvas(), second = overCanvas(QPoint(40, 25));
    ASSERT_TRUE(enter(*files, first));
    ASSERT_TRUE(preview().valid);
    QMath::IVec2 shown(preview().offsetX, preview().offsetY);
    EXPECT_EQ(shown, previewOffsetFor(canvasPointOf(first)));
    ASSERT_TRUE(move(*files, second));
    shown = QMath::IVec2(preview().offsetX, preview().offsetY);
    EXPECT_EQ(shown, previewOffsetFor(canvasPointOf(second)));
    // Guards against a preview that stands still, since both expected places could otherwise be
    // the same.
    EXPECT_NE(shown, previewOffsetFor(canvasPointOf(first))) << "the preview follows the mouse";

    EXPECT_TRUE(drop(*files, second));
    EXPECT_EQ(app().getLayerCount(), layers + 1);
    EXPECT_FALSE(preview().valid);
    // A single undo has to take the whole drop back.
    app().undo(false);
    EXPECT_EQ(app().getLayerCount(), layers) << "one step";
}

TEST_F(MainWindowDropsTest, ALeaveClearsThePreviewAndAMoveWithoutOneIsRefused)
{
    const auto files = filesOf({picture("passing.png")});
    ASSERT_TRUE(enter(*files, overCanvas()));
    ASSERT_TRUE(preview().valid);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&window(), &leave);
    EXPECT_FALSE(preview().valid);
    // The same files were accepted a moment ago; with the preview gone, the move is refused.
    EXPECT_FALSE(move(*files, overCanvas()));
}

// The drag source waits for the drop's answer: the save question and the load must not
// run inside it.
TEST_F(MainWindowDropsTest, ADocumentDroppedOpensOnlyAfterTheDropWasAnswered)
{
    const QString path = testsupport::tempHome() + "/Dropped.fvd";
    {
        // Saves a real document to drop, with the answerer supplying the path. The block ends its
        // life before the second answerer starts counting dialogs.
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({path});
        app().setNeedsSave();
        window().form().actionSave_Ass->trigger();
    }
    ASSERT_TRUE(QFile::exists(path));
    // The new document has no file name, so a name appearing later can come only from the drop.
    // Marking it unsaved makes the opening ask its question.
    app().newFile();
    app().setNeedsSave();

    testsupport::ModalAnswerer answerer(QMessageBox::Discard);
    const auto files = filesOf({path});
    ASSERT_TRUE(enter(*files, overCanvas()));
    EXPECT_FALSE(preview().valid) << "a document has no preview";
    EXPECT_TRUE(drop(*files, overCanvas()));
    // Checked as soon as the drop returns: no question asked yet and no file opened.
    EXPECT_EQ(answerer.dialogsSeen(), 0);
    EXPECT_TRUE(app().getFilename().empty());

    ASSERT_TRUE(testsupport::waitUntil([&] { return !app().getFilename().empty(); }));
    EXPECT_EQ(Util::toQPath(app().getFilename()), path);
    // Exactly one question is expected, answered with Discard so that the load goes ahead.
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().front().startsWith("Save changes to "));
}

TEST_F(MainWindowDropsTest, ADragWithoutFilesIsRefused)
{
    const int layers = app().getLayerCount();
    QMimeData image;
    QImage pixels(8, 8, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    image.setImageData(pixels);
    QMimeData empty;
    for (const QMimeData* data : {&image, &empty}) {
        EXPECT_FALSE(enter(*data, overCanvas()));
        EXPECT_FALSE(preview().valid);
        // The drop is sent although the enter was refused, so the drop handler has to refuse such
        // data by itself.
        EXPECT_FALSE(drop(*data, overCanvas()));
    }
    EXPECT_EQ(app().getLayerCount(), layers);
    EXPECT_EQ(app().getUndoCount(), 0);
}

} // namespace
