// A settings pane's GL preview: where the mode's mouse lies across it.
#include "geometry/FavelDrawer.h"
#include "modes/FavelDrawerWidget.h"

#include <QGLWidget>

#include <gtest/gtest.h>

namespace {

// Maps mouse positions, sent in pane coordinates to a bare mode, into a preview 100 wide and 50
// high at (10, 20). The pane takes the position from the mode given to setDrawer, so each move
// comes before its query.
class PreviewPane : public FavelDrawerWidget {
public:
    void setPreview(QGLWidget* preview) { mGLWidget = preview; }
};

class PreviewMode : public FavelDrawer {
public:
    std::string getName() override { return "PreviewMode"; }
};

TEST(DrawerPanePreview, CornersAreMinusOneToOneWithYUp)
{
    PreviewMode mode;
    PreviewPane pane;
    pane.setDrawer(&mode);
    EXPECT_EQ(pane.getMousePosInGLWidget(true), QMath::Vec3()) << "no preview";
    auto* preview = new QGLWidget(&pane);
    preview->setGeometry(10, 20, 100, 50);
    pane.setPreview(preview);
    mode.mouseMoveEvent(0, 0);
    EXPECT_EQ(pane.getMousePosInGLWidget(true), QMath::Vec3(-1, 1, 0)) << "left of and above, clamped";
    mode.mouseMoveEvent(110, 70);
    EXPECT_EQ(pane.getMousePosInGLWidget(true), QMath::Vec3(1, -1, 0));
    mode.mouseMoveEvent(60, 45);
    EXPECT_EQ(pane.getMousePosInGLWidget(false), QMath::Vec3(0, 0, 0));
    // (-90 - 10) / 100 puts the mouse a whole width left of the preview, and -1 * 2 - 1 = -3.
    mode.mouseMoveEvent(-90, 20);
    EXPECT_EQ(pane.getMousePosInGLWidget(false), QMath::Vec3(-3, 1, 0)) << "unclamped";
}

} // namespace
