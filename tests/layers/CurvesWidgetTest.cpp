// The curves editors without GL: the uniforms they send, reading curves back from
// a set (masks, short and damaged point lists), the auto points, and editing
// points with the mouse.
#include "layers/CurvesWidget.h"
#include "layers/CurveMath.h"
#include "layers/ProCurvesWidget.h"

#include "document/Favels.h"
#include "render/TykShader.h"

#include "EditorShaders.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using QMath::Vec3;
using QMath::Vec4;

namespace {

// The prefixes of the uniform names, in the order of the editor's channel numbers: RGB is 0, R is
// 1 and G is 2 in the tests.
const char* const kChannels[] = {"RGB", "R", "G", "B", "A", "VALUE", "HUE"};

class Curves : public ::testing::Test {
protected:
    void SetUp() override
    {
        shader = editortest::loadEffect("Curves.frag");
        ASSERT_TRUE(shader);
        editor = std::make_unique<CurvesWidget>(nullptr, false);
        editor->setShader(shader.get());
    }
    Vec4 sent(const std::string& name) { return editor->properties.getProperty(name)->values[0]; }
    ShaderProperties setWith(const std::string& name, Vec4 value)
    {
        ShaderProperties set(shader.get());
        set.getProperty(name)->fill(value);
        return set;
    }
    // The widget position of a point in curve space (the inverse of mouseToCoords).
    QPoint at(float x, float y)
    {
        // The plot keeps a 2 pixel margin on each side and y runs upwards: x = 0 lands at r.x() +
        // 2, y = 1 at r.y() + 2 and y = 0 at r.y() + r.height() - 2. Rounding to whole pixels
        // means that a height read back after a drag needs a tolerance.
        const QRect r = editor->mPlotLabel->geometry();
        return QPoint(int(std::lround(r.x() + 2 + x * (r.width() - 4))),
                      int(std::lround(r.height() - 4 + r.y() + 2 - y * (r.height() - 4))));
    }
    void mouse(QEvent::Type type, float x, float y, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at(x, y), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &event);
    }
    void click(float x, float y)
    {
        mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, x, y, Qt::NoButton);
    }
    size_t activePoints() { return editor->getPointsForChannel(editor->mCurrentChannel, false).size(); }

    // Declared before the editor so that it is destroyed after it: the editor is given the bare
    // pointer.
    std::unique_ptr<TykShader> shader;
    std::unique_ptr<CurvesWidget> editor;
};

// The mask 126 has bits 1 to 6 set, one for each point between the ends, so only points 0 and 7
// are active. Point i lies at (i/7, i/7), and a uniform packs two points as x, y, x, y: RGB34
// starts with 2/7 and ends with 3/7. The slopes checked in K1 and K2 are the diagonal's, 1.
TEST_F(Curves, DefaultsSendTheDiagonalAsUnused)
{
    editor->applyDefaults();
    for (const char* n : kChannels) {
        const std::string c = n;
        EXPECT_EQ(sent(c + "_Active").x, 0.0f) << c;
        EXPECT_EQ(sent(c + "_MASK").x, 126.0f) << c;
        const Vec4 p34 = sent(c + "34"), p78 = sent(c + "78");
        EXPECT_NEAR(p34.x, 2.0f / 7.0f, 1e-6f) << c;
        EXPECT_NEAR(p34.w, 3.0f / 7.0f, 1e-6f) << c;
        EXPECT_EQ(p78.z, 1.0f) << c;
        EXPECT_NEAR(sent(c + "K1").x, 1.0f, 1e-4f) << c;
        EXPECT_NEAR(sent(c + "K2").w, 1.0f, 1e-4f) << c;
    }
    EXPECT_EQ(editor->getPointsForChannel(0, false).size(), 2u);
}

// Only the low byte counts, so 300, which is 256 + 44, gives 44. A mask that would hide an end
// point is replaced whole by 126 instead of losing just that bit: 125 has bit 0 set and would
// otherwise give 124, and 384 leaves 128, which is bit 7.
TEST_F(Curves, MasksReadFromASet)
{
    struct Case {
        float mask;
        uint32_t kept;
    } cases[] = {{125, 126}, {124, 124}, {300, 44}, {384, 126}, {-2, 126}, {std::nanf(""), 126}};
    for (const Case& c : cases) {
        editor->updateFromProperties(setWith("G_MASK", Vec4(c.mask, 0, 0, 0)));
        EXPECT_EQ(editor->mInactiveMask[2], c.kept) << c.mask;
    }
}

// One pair of points is too short a list and the defaults stay, so point 1 is still at height 1/7
// and not at the declared 0.8. Two pairs are enough for the first point's 0.5 to be taken.
TEST_F(Curves, ShortPointListsKeepTheDefaults)
{
    auto partial = editortest::loadShader("Curves", "UI_Uniform_Vec4(RGB12, 0.1, 0.9, 0.2, 0.8)\n");
    auto four = editortest::loadShader("Curves", "UI_Uniform_Vec4(RGB12, 0.0, 0.5, 0.2, 0.8)\n"
                                                 "UI_Uniform_Vec4(RGB34, 0.4, 0.6, 0.6, 0.4)\n");
    CurvesWidget two(nullptr, false);
    two.setShader(partial.get());
    two.updateFromProperties(ShaderProperties(partial.get()));
    EXPECT_TRUE(two.channelIsDefault(0));
    EXPECT_NEAR(two.mPoints[0][1].y, 1.0f / 7.0f, 1e-6f);

    CurvesWidget loaded(nullptr, false);
    loaded.setShader(four.get());
    loaded.updateFromProperties(ShaderProperties(four.get()));
    EXPECT_FLOAT_EQ(loaded.mPoints[0][0].y, 0.5f);
    EXPECT_FALSE(loaded.channelIsDefault(0));
}

TEST_F(Curves, DamagedPointsAreRepairedToFiniteSlopes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ShaderProperties set(shader.get());
    for (const char* pair : {"RGB12", "RGB34", "RGB56", "RGB78"})
        set.getProperty(pair)->fill(Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    // Overwrites what the loop gave points 2 and 3: they become (NaN, 2) and (-3, NaN), among
    // others that all share x = 0.5.
    set.getProperty("RGB34")->fill(Vec4(nan, 2.0f, -3.0f, nan));
    // With no point hidden, none is placed by the editor, so the damaged ones have to be repaired
    // themselves.
    set.getProperty("RGB_MASK")->fill(Vec4(0, 0, 0, 0));
    editor->updateFromProperties(set);
    const std::vector<Vec3>& p = editor->mPoints[0];
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_TRUE(std::isfinite(p[i].z)) << i;
        EXPECT_TRUE(p[i].x >= 0.0f && p[i].x <= 1.0f && p[i].y >= 0.0f && p[i].y <= 1.0f) << i;
        if (i > 0) {
            // Points at one x would have no finite slope between them. The bound is slightly below
            // the 0.002 gap that a dragged end point keeps, to allow for rounding.
            EXPECT_GE(p[i].x - p[i - 1].x, 0.0019f) << i;
        }
    }
    for (const char* k : {"RGBK1", "RGBK2"}) {
        const Vec4 v = sent(k);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)) << k;
    }
}

TEST_F(Curves, AutoPointsSitEvenlyOnTheCurveOfTheActiveOnes)
{
    ShaderProperties set(shader.get());
    set.getProperty("RGB12")->fill(Vec4(0.0f, 0.2f, 0.3f, 0.7f));
    // Points 2 to 6 placed by the editor: where they were saved does not matter.
    set.getProperty("RGB34")->fill(Vec4(0.4f, 0.0f, 0.5f, 0.0f));
    set.getProperty("RGB56")->fill(Vec4(0.6f, 0.0f, 0.8f, 0.0f));
    // Only the second half counts: point 6 is hidden by the mask 124, bits 2 to 6, while point 7
    // is the active end at (1, 0.4).
    set.getProperty("RGB78")->fill(Vec4(0.9f, 0.9f, 1.0f, 0.4f));
    set.getProperty("RGB_MASK")->fill(Vec4(124, 0, 0, 0));
    editor->updateFromProperties(set);
    const std::vector<Vec3> active = editor->getPointsForChannel(0, false);
    ASSERT_EQ(active.size(), 3u);
    const std::vector<Vec3>& p = editor->mPoints[0];
    // From point 1 at 0.3 to point 7 at 1 there are six equal steps; point 4, for one, belongs at
    // 0.3 + 0.7 * 3 / 6 = 0.65.
    for (int i = 2; i <= 6; ++i) {
        EXPECT_NEAR(p[size_t(i)].x, 0.3f + 0.7f * float(i - 1) / 6.0f, 1e-5f) << i;
        EXPECT_NEAR(p[size_t(i)].y, cubicInterpolate(p[size_t(i)].x, active), 1e-5f) << i;
    }
    EXPECT_EQ(sent("RGB_Active").x, 1.0f);
}

// The two ends are active at the start, so click i leaves 3 + i. The sixth uses up the middle
// points, the mask becomes 0 and a seventh click adds nothing.
TEST_F(Curves, ClicksAddPointsUpToEight)
{
    const float xs[] = {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f};
    for (size_t i = 0; i < 6; ++i) {
        click(xs[i], 0.1f);
        EXPECT_EQ(activePoints(), 3 + i) << i;
    }
    click(0.5f, 0.9f);
    EXPECT_EQ(activePoints(), 8u);
    EXPECT_EQ(editor->mInactiveMask[0], 0u);
}

// The press adds a point and keeps hold of it. Moving it to an end point's x only hides it, and
// the same drag can bring it back; releasing while it is hidden deletes it, which leaves the two
// ends and a default channel.
TEST_F(Curves, DraggingPastANeighbourHidesAndReleasingDeletes)
{
    mouse(QEvent::MouseButtonPress, 0.5f, 0.8f, Qt::LeftButton);
    ASSERT_EQ(activePoints(), 3u);
    mouse(QEvent::MouseMove, 0.0f, 0.8f, Qt::LeftButton);
    EXPECT_EQ(activePoints(), 2u);
    EXPECT_TRUE(editor->mDragHidden);
    mouse(QEvent::MouseMove, 0.4f, 0.8f, Qt::LeftButton);
    EXPECT_EQ(activePoints(), 3u);
    EXPECT_FALSE(editor->mDragHidden);
    mouse(QEvent::MouseMove, 1.0f, 0.8f, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 1.0f, 0.8f, Qt::NoButton);
    EXPECT_EQ(activePoints(), 2u);
    EXPECT_TRUE(editor->channelIsDefault(0));
}

TEST_F(Curves, EndPointsClampInsteadOfHiding)
{
    mouse(QEvent::MouseButtonPress, 0.99f, 0.99f, Qt::LeftButton);
    ASSERT_EQ(editor->mSelectedPoint, 7);
    mouse(QEvent::MouseMove, 0.0f, 0.5f, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, 0.0f, 0.5f, Qt::NoButton);
    const std::vector<Vec3> active = editor->getPointsForChannel(0, false);
    ASSERT_EQ(active.size(), 2u);
    // Point 0 stays at x = 0, so the last point stops 0.002 to its right. This x comes from the
    // limit and can be checked closely, while y comes from a pixel position.
    EXPECT_NEAR(active[1].x, 0.002f, 1e-6f);
    EXPECT_NEAR(active[1].y, 0.5f, 0.01f);
}

TEST_F(Curves, ResetTakesTheCurrentChannelAndResetAllEvery)
{
    auto* ui = editor.get();
    click(0.5f, 0.9f);
    ui->findChild<QToolButton*>("mRButton")->click();
    EXPECT_EQ(editor->mCurrentChannel, 1);
    click(0.5f, 0.1f);
    ui->findChild<QPushButton*>("mResetLever")->click();
    EXPECT_TRUE(editor->channelIsDefault(1));
    EXPECT_FALSE(editor->channelIsDefault(0));
    EXPECT_EQ(sent("RGB_Active").x, 1.0f);
    ui->findChild<QPushButton*>("mResetAllLever")->click();
    EXPECT_TRUE(editor->channelIsDefault(0));
    EXPECT_EQ(sent("RGB_Active").x, 0.0f);
}

TEST(ProCurves, FillsItsChoicesFromTheShadersWords)
{
    auto effect = editortest::loadEffect("Pro_Curves.frag");
    ASSERT_TRUE(effect);
    ShaderCatalogue& catalogue = FavelApp::instance().getShaderCatalogue();
    // The catalogue holds a bare pointer to the test's shader. It has to be popped before the
    // shader is freed, and no ASSERT stands in between, as its early return would skip that.
    catalogue.mPostShaders.push_back(effect.get());
    ProCurvesWidget editor(nullptr);
    editor.setShader(effect.get());
    ShaderProperties set(effect.get());
    set.getProperty("InputChannel")->fill(Vec4(4, 0, 0, 0));
    editor.updateFromProperties(set);
    catalogue.mPostShaders.pop_back();
    auto* input = editor.findChild<QComboBox*>("mInputBox");
    auto* output = editor.findChild<QComboBox*>("mOutputBox");
    ASSERT_EQ(input->count(), 7);
    EXPECT_EQ(input->itemText(0), "Hue");
    EXPECT_EQ(input->itemText(6), "Alpha");
    EXPECT_EQ(input->currentIndex(), 4);
    EXPECT_EQ(output->currentIndex(), 0);
    EXPECT_EQ(editor.getInputChannel(), 'g');
    // Filling the boxes must not write a passing index back over the value that was loaded.
    EXPECT_EQ(editor.properties.getProperty("InputChannel")->values[0].x, 4.0f);
    output->setCurrentIndex(2);
    EXPECT_EQ(editor.properties.getProperty("OutputChannel")->values[0].x, 2.0f);
    // Point 3 is at 0.5 and not at the diagonal's 3/7, and the curve is sent as active without any
    // edit to a point.
    EXPECT_FLOAT_EQ(editor.mPoints[0][3].y, 0.5f);
    EXPECT_EQ(editor.properties.getProperty("RGB_Active")->values[0].x, 1.0f);
}

} // namespace
