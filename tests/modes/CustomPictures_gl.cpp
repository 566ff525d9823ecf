// The Custom pane's pictures, drawn in the canvas's context off screen: the editor
// view at the label's size, the preset icons from the pane's third paint on, and
// the selected cells' outline one line width inside their edges.
#include "modes/CustomDrawerWidget.h"
#include "modes/CustomFixture.h"
#include "foundation/Settings.h"
#include "render/GLResources.h"
#include "support/GLFixture.h"
#include "ui_CustomDrawer.h"

#include <QGLWidget>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kCanvasColour = 0xff336699;

class CustomPictures : public CustomTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(mCanvas.problem(), "");
        // The work framebuffers ask the settings whether float textures may be used.
        Settings::instance().reload();
        CustomTest::SetUp();
        pane = dynamic_cast<CustomDrawerWidget*>(custom->getUIWidget());
        ASSERT_NE(pane, nullptr);
        pane->attachCanvas(mCanvas.widget());
        // The pane lives for the whole run: its paints are counted from here.
        pane->mPaints = 0;
        pane->updateInterfaceForCurrentVersion();
    }
    void TearDown() override
    {
        pane->attachCanvas(nullptr);
        mCanvas.widget()->makeCurrent();
        app().getGLResources().targets[0].reset();
        CustomTest::TearDown();
    }
    Ui_CustomDrawer& ui() { return *pane->mUi; }
    void paint()
    {
        QPaintEvent event(pane->rect());
        QApplication::sendEvent(pane, &event);
    }
    QImage iconOf(int preset)
    {
        const ZwGridComboBox& box = *ui().mLoadBox;
        const QTableWidgetItem* cell = box.mGrid->item(1 + preset / box.mColumns, preset % box.mColumns);
        return cell ? cell->icon().pixmap(CustomDrawer::kIconSide).toImage() : QImage();
    }
    // The canvas shown, its window's picture filled with one colour.
    void fillCanvasWindow()
    {
        QGLWidget& canvas = *mCanvas.widget();
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        canvas.makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Pixels of the canvas window's picture that are not the fill colour.
    int canvasWindowChanges()
    {
        mCanvas.widget()->makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        const int w = mCanvas.widget()->width(), h = mCanvas.widget()->height();
        QImage picture(w, h, QImage::Format_RGBA8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
        int changed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                changed += picture.pixel(x, y) != kCanvasColour;
        return changed;
    }

    testsupport::GLContext mCanvas;
    // Another context, current when the pane is asked to draw.
    testsupport::GLContext mOther;
    CustomDrawerWidget* pane = nullptr;
};

TEST_F(CustomPictures, TheIconsComeWithTheThirdPaintOnceAndLeaveTheCanvasWindowAlone)
{
    fillCanvasWindow();
    const int pixels = 10;
    ASSERT_EQ(custom->mPresets[size_t(pixels)].name, "Pixels");
    const uint32_t shape = custom->mShape.hash();
    custom->mSelectedPoint = 2;
    mOther.widget()->makeCurrent();
    paint();
    paint();
    EXPECT_TRUE(iconOf(pixels).isNull()) << "two paints show the names alone";
    EXPECT_EQ(ui().mLoadBox->mGrid->item(1 + pixels / ui().mLoadBox->mColumns, pixels % ui().mLoadBox->mColumns)->toolTip(),
              "Pixels");
    paint();
    const QImage icon = iconOf(pixels);
    ASSERT_FALSE(icon.isNull()) << "the third paint makes the icons";
    EXPECT_EQ(QGLContext::currentContext(), mCanvas.widget()->context()) << "drawn in the canvas's context";
    // The square tiling at 64 pixels a unit around the icon's middle: an edge half a unit out, grey.
    EXPECT_EQ(qGray(icon.pixel(64, 64)), 0) << "a cell's middle";
    EXPECT_NEAR(qGray(icon.pixel(96, 64)), 178, 4) << "the edge to the right";
    EXPECT_NEAR(qGray(icon.pixel(64, 32)), 178, 4) << "the edge above";
    EXPECT_EQ(custom->mShape.hash(), shape) << "the current shape is back";
    EXPECT_EQ(custom->mSelectedPoint, 2);
    EXPECT_EQ(ui().mLoadBox->itemText(0), "Preset...");

    const qint64 made = iconOf(pixels).cacheKey();
    paint();
    EXPECT_EQ(iconOf(pixels).cacheKey(), made) << "later paints make nothing again";
    ui().mPointSpinner->setValue(7);
    EXPECT_EQ(custom->getNumPoints(), 7) << "the controls answer after the pass";
    EXPECT_EQ(canvasWindowChanges(), 0) << "every picture went to a framebuffer";
}

// The brightest grey within 3 pixels of (x, y).
int brightestNear(const QImage& picture, int x, int y)
{
    int best = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            best = std::max(best, qGray(picture.pixel(x + dx, y + dy)));
    return best;
}

TEST_F(CustomPictures, TheEditorPictureIsTheViewAtTheLabelsSize)
{
    ui().mGLWidget->setFixedSize(200, 150);
    custom->setShape(shapeOf({{0, 0.5f, 0}, {-0.5f, -0.4f, 0}, {0.5f, -0.4f, 0}}), true);
    custom->mSelectedPoint = 0;
    custom->mTileColors[3] = QMath::Vec4(1, 0, 0, 1); // the home cell's tile
    mOther.widget()->makeCurrent();
    pane->updateGL();
    const QImage picture = ui().mGLWidget->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_EQ(picture.size(), QSize(200, 150));
    // The view spans 2.4 units high around the origin, y up: 62.5 pixels a unit.
    const auto px = [](float x) { return int(std::lround(100 + 62.5f * x)); };
    const auto py = [](float y) { return int(std::lround(75 - 62.5f * y)); };
    const QColor middle = picture.pixelColor(px(0), py(-0.1f));
    EXPECT_NEAR(middle.red(), 128, 2) << "the home tile at half strength over black";
    EXPECT_EQ(middle.green(), 0);
    EXPECT_GT(brightestNear(picture, px(0), py(0.5f)), 200) << "the selected apex's white handle, up";
    EXPECT_LT(brightestNear(picture, px(0), py(-0.5f)), 200) << "nothing white where a flipped picture has it";

    ui().mGLWidget->setFixedSize(600, 150);
    pane->updateGL();
    EXPECT_EQ(ui().mGLWidget->pixmap(Qt::ReturnByValue).size(), QSize(200, 150))
        << "a view of 512 or more keeps its picture";
}

TEST_F(CustomPictures, ASelectedCellsOutlineLiesOneLineWidthInsideItsEdges)
{
    CustomShape turned = shapeOf({{0, 0.5f, 0}, {-0.5f, -0.4f, 0}, {0.6f, -0.3f, 0}, {0.4f, 0.3f, 0}});
    turned.colAngleDelta = 30;
    custom->setShape(turned, true);
    app().getDocData().zoom = 40; // a line of 2 pixels is 0.05 canvas units
    custom->drawLinesBegin(false, 2.0f);
    custom->drawLinesEnd(false);
    const float width = 2.0f / app().view().zoom();
    for (const QMath::IVec2 cell : {QMath::IVec2(0, 0), QMath::IVec2(1, 0), QMath::IVec2(3, 2)}) {
        const std::vector<QMath::Vec3> inner = custom->offsetOutline(cell.x, cell.y);
        const int n = int(inner.size());
        ASSERT_EQ(n, 4);
        for (int i = 0; i < n; ++i) {
            const QMath::Vec3 p = inner[size_t(i)];
            for (int edge : {(i + n - 1) % n, i}) {
                const QMath::Vec3 a = custom->getFavelPoint(edge, cell.x, cell.y);
                const QMath::Vec3 b = custom->getFavelPoint((edge + 1) % n, cell.x, cell.y);
                const QMath::Vec3 d = b - a, q = p - a;
                const float distance = std::fabs(d.x * q.y - d.y * q.x) / d.length();
                EXPECT_NEAR(distance, width, 1e-4f) << "cell " << cell.x << ", " << cell.y << " corner " << i;
            }
            EXPECT_LT(p.length(), custom->getFavelPoint(i, cell.x, cell.y).length()) << "inside";
        }
    }
}

} // namespace
