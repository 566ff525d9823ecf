// The animation preview page on a small document whose exported frames have
// previews of their own: the size it shows them at, its own playback with and
// without looping, the main view's outline over it and panning by a click.
#include "animation/PreviewWindow.h"

#include "foundation/UtilIcons.h"
#include "support/SmallDocument.h"
#include "ui_PreviewWidget.h"

#include <QApplication>
#include <QDir>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class PreviewWindowTest : public SmallDocument {
protected:
    void SetUp() override
    {
        mOldDir = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR); // the page's sheets name ./Resources pictures
        SmallDocument::SetUp();
        makeDocument(1, 24);
        canvasOnWholeGrid();
        app().getDocData().fps = 12.0f;
        app().getDocData().showTimeline = 1;
        setPreviews(16, 16);
        page = std::make_unique<PreviewWindow>(nullptr);
        page->finishInit();
        page->updateUI();
    }
    void TearDown() override
    {
        page.reset();
        app().mTweenPreviews.clear();
        SmallDocument::TearDown();
        QDir::setCurrent(mOldDir);
    }
    // One preview per exported frame, each with its own first pixel.
    static void setPreviews(int width, int height)
    {
        app().mTweenPreviews.clear();
        for (int f = 0; f < app().getTotalExportedFrameCount(); ++f) {
            ImageData image = ImageData::blank(width, height);
            image.pixels[0] = uint8_t(f + 1);
            image.pixels[3] = 255;
            app().mTweenPreviews.push_back(image);
        }
    }
    Ui_PreviewWidget& ui() { return page->form(); }
    // Ticks of 10 ms.
    void play(int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
            page->steppedUpdate(0.01f);
    }

    std::unique_ptr<PreviewWindow> page;
    QString mOldDir;
};

TEST_F(PreviewWindowTest, PreviewsAreAsWideAsTheLabelAndAtMost400High)
{
    const struct {
        int width, height;
        QSize shown;
    } cases[] = {{16, 16, {290, 290}}, {16, 32, {200, 400}}, {32, 16, {290, 145}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        setPreviews(c.width, c.height);
        page->updatePreview(0);
        ASSERT_NE(ui().mPreview->pixmap(), nullptr);
        EXPECT_EQ(ui().mPreview->pixmap()->size(), c.shown);
        EXPECT_EQ(ui().mPreview->maximumHeight(), c.shown.height());
        EXPECT_EQ(page->maximumHeight(), c.shown.height() + 26);
        EXPECT_EQ(page->minimumHeight(), page->maximumHeight());
    }
}

TEST_F(PreviewWindowTest, WithoutLoopingThePagePlaysOnceHoldsHalfASecondThenStops)
{
    ui().mPlayButton->click();
    ASSERT_TRUE(ui().mPlayButton->isChecked());
    play(101); // 1.01 s
    EXPECT_EQ(page->shownFrame(), 12);
    EXPECT_EQ(ui().mScrubSlider->value(), 12);
    play(95); // 1.96 s
    EXPECT_EQ(page->shownFrame(), 23);
    // The end of the frames at 2 s; the last frame holds until 2.5 s.
    play(44); // 2.4 s
    EXPECT_TRUE(ui().mPlayButton->isChecked());
    EXPECT_EQ(page->shownFrame(), 23);
    play(20); // 2.6 s
    EXPECT_FALSE(ui().mPlayButton->isChecked());
    EXPECT_EQ(page->shownFrame(), 0); // the current frame again
}

TEST_F(PreviewWindowTest, WithLoopingThePageCyclesAndTheSliderHoldsItsFrame)
{
    ui().mLoopBox->setChecked(true);
    ui().mPlayButton->click();
    play(226); // 2.26 s: exported frame 27 of 24
    EXPECT_TRUE(ui().mPlayButton->isChecked());
    EXPECT_EQ(page->shownFrame(), 3);
    // Pressing the slider stops the page's playback where the slider is.
    emit ui().mScrubSlider->sliderPressed();
    EXPECT_FALSE(ui().mPlayButton->isChecked());
    ui().mScrubSlider->setValue(9);
    play(100);
    EXPECT_EQ(page->shownFrame(), 9);
    // A change of the current frame releases the slider onto it (exported scale).
    app().getDocData().tweening = 1;
    setPreviews(16, 16);
    app().setFrame(5);
    page->updateUI();
    EXPECT_EQ(ui().mScrubSlider->value(), 10);
    EXPECT_EQ(ui().mScrubSlider->maximum(), 46);
}

TEST_F(PreviewWindowTest, OnlyClicksOnThePicturePanTheMainView)
{
    page->show();
    QApplication::processEvents();
    const QRect picture = ui().mPreview->geometry();
    const QMath::Vec4 area = app().getCroppedExportArea();
    const float panX = app().view().panX(), panY = app().view().panY();
    for (const QPoint outside : {QPoint(picture.left() - 1, picture.center().y()),
                                 QPoint(picture.center().x(), picture.bottom() + 5)}) {
        QTest::mouseClick(page.get(), Qt::LeftButton, Qt::NoModifier, outside);
        EXPECT_EQ(app().view().panX(), panX);
        EXPECT_EQ(app().view().panY(), panY);
    }
    QTest::mouseClick(page.get(), Qt::LeftButton, Qt::NoModifier,
                      picture.topLeft() + QPoint(picture.width() / 2, picture.height() / 2));
    EXPECT_NEAR(app().view().panX(), -(0.5f * area.z + area.x), area.z / 100);
    EXPECT_NEAR(app().view().panY(), 0.5f * area.w - area.y, area.w / 100);
}

// Pixels of the accent colour in the painted preview.
int outlinePixels(QWidget& label)
{
    const QImage shot = label.grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += shot.pixel(x, y) == qRgb(255, 0, 255);
    return count;
}

TEST_F(PreviewWindowTest, OnlyTheViewsEdgesInsideThePictureAreOutlined)
{
    Util::setUIHighlightColor(QMath::Vec4(1, 0, 1, 1));
    page->show();
    page->updatePreview(0);
    QApplication::processEvents();
    const QMath::Vec4 area = app().getCroppedExportArea();
    app().setWindowSize(100, 100);
    DocData& doc = app().getDocData();
    // A view half the picture's size, centred on it: four edges.
    doc.zoom = 100.0f / (area.z / 2);
    doc.viewPanX = -(area.x + area.z / 2);
    doc.viewPanY = area.w / 2 - area.y;
    const int inside = outlinePixels(*ui().mPreview);
    EXPECT_GT(inside, 4 * 100);
    // A view twice the picture's size: every edge outside, nothing drawn.
    doc.zoom = 100.0f / (area.z * 2);
    EXPECT_EQ(outlinePixels(*ui().mPreview), 0);
    // While the page plays there is no outline.
    doc.zoom = 100.0f / (area.z / 2);
    ui().mPlayButton->setChecked(true);
    EXPECT_EQ(outlinePixels(*ui().mPreview), 0);
}

TEST_F(PreviewWindowTest, TheLayersViewHidesThePlaybackControls)
{
    page->updatePreview(0);
    EXPECT_FALSE(ui().mPlaybackControls->isHidden());
    app().getDocData().showTimeline = 0;
    page->updateUI();
    EXPECT_TRUE(ui().mPlaybackControls->isHidden());
    EXPECT_EQ(page->minimumHeight(), 290);
    EXPECT_EQ(page->maximumHeight(), 290);
    EXPECT_EQ(page->windowTitle(), "Preview");
}

} // namespace
