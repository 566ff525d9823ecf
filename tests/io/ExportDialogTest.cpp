// The export dialog over a document of known sizes whose renders are recorded: what
// it shows for the settings loaded, the limits of its controls, the fixed output
// size kept in step, what OK and Cancel hand back, and the preview's wheel and size.
#include "io/ExportDialog.h"

#include "io/ExportPreviewSource.h"
#include "io/PreviewWidget.h"
#include "support/ModalAnswerer.h"
#include "ui_ExportDialog.h"

#include <QApplication>
#include <QResizeEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A document with an export area and, in pixel mode, an export pixel size; its
// renders are blank images of the size asked for.
class FakeDocument : public ExportPreviewSource {
public:
    // The dialog reads this through a reference, so a test changes it first and then loads
    // settings.
    DocData doc;
    // Left, top, width and height in canvas units; the zoom functions below divide by the width in
    // z and the height in w.
    QMath::Vec4 area{0.0f, 0.0f, 100.0f, 100.0f};
    QMath::IVec2 pixels{0, 0};
    // The canvas units that the zoom limits count per side (the area's by default).
    std::optional<QMath::Vec4> zoomUnits;
    // The render requests in the order they came, which lets a test count them and check their
    // sizes.
    std::vector<RenderData> renders;

    FakeDocument() { doc.vectorMode = 1; }
    // Derives the area from the pixel size at 4 pixels a unit, so the two agree: 400 by 200 pixels
    // become 100 by 50 units.
    void pixelMode(int width, int height)
    {
        doc.vectorMode = 0;
        doc.pixelsPerCell = 4;
        pixels = QMath::IVec2(width, height);
        area = QMath::Vec4(0.0f, 0.0f, float(width) / 4.0f, float(height) / 4.0f);
    }

    const DocData& docData() override { return doc; }
    QMath::Vec4 exportArea() override { return area; }
    QMath::IVec2 exportPixelSize() override { return pixels; }
    float desiredExportZoom() override { return -1.0f; }
    // The zoom at which the area is p pixels wide: 8192 pixels over the default 100 units give
    // 81.92.
    float zoomForPixelWidth(float p) override { return p / zoomUnits.value_or(area).z; }
    float zoomForPixelHeight(float p) override { return p / zoomUnits.value_or(area).w; }
    std::string modeName() override { return "Standard"; }
    bool modeSupportsSVG() override { return true; }
    bool canRender() override { return true; }
    RenderData currentRenderData() override
    {
        RenderData render;
        // The snap scale is the 4 pixels a unit of pixelMode; zero goes with a vector document.
        render.pixelSnapScale = doc.vectorMode ? 0.0f : 4.0f;
        return render;
    }
    RenderData rasterView() override { return RenderData(pixels.x, pixels.y, 4.0f, 0.0f, 0.0f); }
    ImageData drawToBuffer(const RenderData& render, bool) override
    {
        // Recorded before the image is made, so the request counts whatever the dialog does with
        // the result.
        renders.push_back(render);
        return ImageData::blank(render.width, render.height);
    }
    void keyDown(int, bool) override {}
};

// Works the dialog through the widgets of its form, with no parent window, and collects what it
// hands to its host.
class ExportDialogTest : public ::testing::Test {
protected:
    FakeDocument document;
    std::vector<ExportSettings> started;
    bool optionsAnswer = true;
    int optionsAsked = 0;
    // Members are built in this order: the document and the values that the host's callbacks use
    // must come before the dialog, and the form reference after it.
    ExportDialog dialog{nullptr, document, host()};
    Ui_ExportDialog& f = dialog.form();

    ExportDialog::Host host()
    {
        ExportDialog::Host h;
        // Both option questions share one callback, so the counter does not tell them apart; the
        // answer is read at the time of the call, and a test can change it later.
        h.askPSDOptions = h.askSVGOptions = [this](ExportSettings&) {
            ++optionsAsked;
            return optionsAnswer;
        };
        h.startExport = [this](const ExportSettings& s) { started.push_back(s); };
        return h;
    }
    void load(float zoom, int type = 0, uint8_t aaFactor = 2)
    {
        ExportSettings s;
        s.zoom = zoom;
        s.type = type;
        s.aaFactor = aaFactor;
        dialog.reconfigure(s);
    }
};

TEST_F(ExportDialogTest, TheSizeWarningShowsFromTwoGigabytesOn)
{
    // At zoom 72 the 100 units are 7200 pixels a side, about 200 MB at 4 bytes a pixel; at 300
    // they are 30000 a side, or 3.6 billion bytes.
    load(72.0f);
    EXPECT_EQ(f.mSizeBox->text(), "") << "196 MB";
    load(300.0f);
    EXPECT_EQ(f.mSizeBox->text(), "Image too big!  Try reducing zoom!") << "3432 MB";
}

// Anti-aliasing samples count at OK, not in the warning; a refused image keeps the
// dialog open with its settings, and an SVG is never refused.
TEST_F(ExportDialogTest, OKRefusesAnImageBeyondTheLimitButNotAnSVG)
{
    // Counting one unit a side lifts the zoom limit above 200, while the image still covers 100
    // units. That makes 20000 pixels a side, 1.6 billion bytes: under 2 GiB for the warning, but
    // past it once the samples of factor 2 are counted.
    document.zoomUnits = QMath::Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    document.doc.antiAliasOff = 0;
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type);
        started.clear();
        load(200.0f, type);
        dialog.show();
        EXPECT_EQ(f.mSizeBox->text(), "");
        testsupport::ModalAnswerer answerer;
        dialog.accept();
        EXPECT_EQ(answerer.texts().size(), type == 1 ? 0 : 1);
        EXPECT_EQ(dialog.isVisible(), type != 1);
        ASSERT_EQ(started.size(), type == 1 ? 1u : 0u);
    }
    // The SVG type runs last and the list is emptied on each pass, so the entry left is the SVG's.
    EXPECT_FLOAT_EQ(started.front().zoom, 200.0f);
}

TEST_F(ExportDialogTest, TheZoomStaysWithinItsLimits)
{
    // With one unit a side the 8192 pixel limit would allow a zoom of 8192, so the fixed maximum
    // of 1024 is what takes effect.
    document.zoomUnits = QMath::Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    load(72.0f);
    f.mRezBox->setValue(1500);
    EXPECT_EQ(f.mRezBox->value(), 1024);
    // The slider ends at 200, and its clamped position must not be fed back into the zoom, which
    // stays at 1024.
    EXPECT_EQ(f.mRezSlider->value(), 200);
    EXPECT_FLOAT_EQ(dialog.workingSettings().zoom, 1024.0f);
    document.zoomUnits.reset();
    load(72.0f);
    EXPECT_EQ(f.mRezBox->maximum(), 81) << "8192 pixels over 100 units";
    EXPECT_EQ(f.mRezSlider->maximum(), 81);
}

TEST_F(ExportDialogTest, AWidthTypedForAVectorDocumentSetsTheZoomAndTheHeightFollows)
{
    document.area = QMath::Vec4(0.0f, 0.0f, 10.0f, 5.0f);
    load(20.0f);
    EXPECT_EQ(f.mWidthBox->value(), 200);
    // 720 pixels over 10 units give a zoom of 72, and 5 units at 72 give the height of 360.
    f.mWidthBox->setValue(720);
    EXPECT_FLOAT_EQ(dialog.workingSettings().zoom, 72.0f);
    EXPECT_EQ(f.mRezBox->value(), 72);
    EXPECT_EQ(f.mHeightBox->value(), 360);
}

TEST_F(ExportDialogTest, APixelDocumentsSizeBoxesAllowFourTimesItsSizeAtItsAspect)
{
    document.pixelMode(400, 200);
    load(20.0f);
    // The limits of the boxes agree: 1024 percent of 400 by 200 is 4096 by 2048.
    EXPECT_EQ(f.mWidthBox->maximum(), 4096);
    EXPECT_EQ(f.mHeightBox->maximum(), 2048);
    EXPECT_EQ(f.mWPercentBox->maximum(), 1024);
    EXPECT_EQ(f.mHPercentBox->maximum(), 1024);
    EXPECT_EQ(f.mWidthBox->value(), 400);
    EXPECT_EQ(f.mHeightBox->value(), 200);
    // isVisibleTo tells whether a widget would show if the dialog did, so the dialog need not be
    // opened here.
    EXPECT_FALSE(f.RezStuff->isVisibleTo(&dialog));
    EXPECT_TRUE(f.mPostSizeArea->isVisibleTo(&dialog));
    EXPECT_FALSE(f.mLinkSizeBox->isVisibleTo(&dialog));
}

TEST_F(ExportDialogTest, ALinkedScaledSizeKeepsTheAspectFromEitherSide)
{
    document.pixelMode(400, 200);
    load(20.0f);
    // click() sends the clicked signal as a user's press does; setChecked() would send toggled
    // alone.
    f.mScaledBox->click();
    ASSERT_TRUE(dialog.workingSettings().scaleOutput);
    // 300 of 400 is 75 percent, so the height becomes 150; from the other side, 50 percent of the
    // height gives 200 by 100.
    f.mWidthBox->setValue(300);
    EXPECT_EQ(f.mHeightBox->value(), 150);
    EXPECT_EQ(f.mWPercentBox->value(), 75);
    EXPECT_EQ(f.mHPercentBox->value(), 75);
    EXPECT_EQ(dialog.workingSettings().outputWidth, 300);
    EXPECT_EQ(dialog.workingSettings().outputHeight, 150);
    f.mHPercentBox->setValue(50);
    EXPECT_EQ(f.mHeightBox->value(), 100);
    EXPECT_EQ(f.mWidthBox->value(), 200);
    EXPECT_EQ(dialog.workingSettings().outputWidth, 200);
    EXPECT_EQ(dialog.workingSettings().outputHeight, 100);
    f.mFullSizeBox->click();
    EXPECT_EQ(f.mWidthBox->value(), 400) << "Full Size shows the document's own size";
    EXPECT_EQ(f.mHPercentBox->value(), 100);
}

TEST_F(ExportDialogTest, AStoredFixedSizeOfAnotherAspectIsDiscarded)
{
    document.pixelMode(400, 200);
    ExportSettings s;
    // 300 by 100 is 3:1 against the document's 2:1; the later change to 200 by 100 matches it.
    s.outputWidth = 300;
    s.outputHeight = 100;
    s.scaleOutput = true;
    s.keepAspect = true;
    dialog.reconfigure(s);
    EXPECT_FALSE(dialog.workingSettings().scaleOutput);
    EXPECT_TRUE(f.mFullSizeBox->isChecked());
    EXPECT_EQ(f.mWidthBox->value(), 400);
    EXPECT_EQ(f.mHeightBox->value(), 200);
    s.outputWidth = 200;
    dialog.reconfigure(s);
    EXPECT_TRUE(dialog.workingSettings().scaleOutput) << "the same aspect is kept";
    EXPECT_EQ(f.mWidthBox->value(), 200);
    EXPECT_EQ(f.mHeightBox->value(), 100);
}

TEST_F(ExportDialogTest, OKHandsBackTheChoicesAndCancelNothing)
{
    document.doc.antiAliasOff = 1;
    ExportSettings s;
    s.zoom = 30.0f;
    s.path = "/somewhere/picture.png";
    // Nothing in the test changes the path or the first frame, so they must come out of the dialog
    // as they went in.
    s.firstFrame = 3;
    dialog.reconfigure(s);
    dialog.show();
    f.mRezSlider->setValue(80);
    f.mGlowOnlyBox->click();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(started.empty());
    // Loading again must wipe the edits made before the cancel, or the click below would switch
    // the glow choice off instead of on.
    dialog.reconfigure(s);
    dialog.show();
    EXPECT_FALSE(f.mGlowOnlyBox->isChecked()) << "the settings loaded again";
    f.mRezSlider->setValue(80);
    f.mGlowOnlyBox->click();
    dialog.accept();
    ASSERT_EQ(started.size(), 1u);
    const ExportSettings& out = started.front();
    EXPECT_FLOAT_EQ(out.zoom, 80.0f);
    EXPECT_TRUE(out.glowOnly);
    EXPECT_EQ(out.aaFactor, 1) << "anti-aliasing is off";
    EXPECT_EQ(out.path, s.path);
    EXPECT_EQ(out.firstFrame, 3);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ExportDialogTest, CancelInTheLayeredOrSVGOptionsKeepsTheDialogOpen)
{
    optionsAnswer = false;
    // The layered type and the SVG type ask one question each, which makes the two counted below.
    for (const int type : {4, 1}) {
        load(20.0f, type);
        dialog.show();
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << type;
    }
    EXPECT_EQ(optionsAsked, 2);
    EXPECT_TRUE(started.empty());
    // The answer is still a refusal, but a PNG never asks, so the count stays at two.
    load(20.0f, 0);
    dialog.accept();
    EXPECT_EQ(optionsAsked, 2) << "a PNG asks for no options";
}

TEST_F(ExportDialogTest, TheWheelKeepsTheMagnificationWithinAHundredthAndOne)
{
    load(20.0f);
    PreviewWidget& preview = *f.mGLView;
    const auto turn = [&preview](int delta) {
        // A delta of 120 is one notch of an ordinary wheel; the event is sent straight to the
        // widget, which need not be visible.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&preview, &wheel);
    };
    turn(120);
    EXPECT_FLOAT_EQ(preview.magnification(), 0.7f);
    // Far more notches than needed, so the value must stop at the limit and hold there; the same
    // number back then reaches the other end.
    for (int i = 0; i < 30; ++i)
        turn(120);
    EXPECT_FLOAT_EQ(preview.magnification(), 0.01f);
    for (int i = 0; i < 30; ++i)
        turn(-120);
    EXPECT_FLOAT_EQ(preview.magnification(), 1.0f);
}

TEST_F(ExportDialogTest, APreviewRendersAtItsSizeRoundedDownToEvenNumbers)
{
    load(20.0f);
    PreviewWidget& preview = *f.mGLView;
    // The event is sent by hand because the dialog is never shown and so gets no layout of its
    // own.
    QResizeEvent resized(QSize(601, 401), preview.size());
    QApplication::sendEvent(&preview, &resized);
    EXPECT_EQ(preview.previewSize(), QSize(600, 400));
    ASSERT_FALSE(document.renders.empty());
    // Loading may already have rendered at another size, so the latest request is the one to
    // check.
    EXPECT_EQ(document.renders.back().width, 600);
    EXPECT_EQ(document.renders.back().height, 400);
    EXPECT_EQ(preview.pixmap()->size(), QSize(600, 400));
}

// A pixel document is rendered whole once; dragging crops that picture.
TEST_F(ExportDialogTest, APixelDocumentIsRenderedOnceAndDraggingMovesThePan)
{
    document.pixelMode(400, 200);
    load(20.0f);
    ASSERT_EQ(document.renders.size(), 1u);
    EXPECT_EQ(document.renders.front().width, 400);
    PreviewWidget& preview = *f.mGLView;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A move event names no button of its own; the one held down is in the buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(108, 104), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(108, 104), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &press);
    // Read after the press and before the move, so the difference is the drag alone.
    const QPointF before = preview.pan();
    QApplication::sendEvent(&preview, &move);
    QApplication::sendEvent(&preview, &release);
    EXPECT_EQ(document.renders.size(), 1u);
    const float z = preview.settings().zoom;
    // The pan is in canvas units: a drag of 8 pixels right lowers it by 8 divided by the zoom, and
    // the picture follows the mouse.
    EXPECT_NEAR(preview.pan().x(), before.x() - 8.0 / z, 1e-4);
    EXPECT_NEAR(preview.pan().y(), before.y() - 4.0 / z, 1e-4);
}

} // namespace
