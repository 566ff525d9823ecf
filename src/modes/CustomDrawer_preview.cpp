// The Custom mode's pictures for its pane: the editor view and the preset icons,
// both drawn off screen in the work framebuffer of the current context (the
// canvas's: the pane has no GL of its own) and read back as RGBA bytes.
#include "modes/CustomDrawer.h"

#include "foundation/Loggin.h"
#include "geometry/DrawerContext.h"
#include "render/GLResources.h"

#include <GL/glew.h>

#include <algorithm>
#include <exception>

namespace {

// The canvas's context is context 0; its first worker is borrowed between renders.
constexpr int kCanvasContext = 0;
constexpr int kWorkSlot = 0;

} // namespace

bool CustomDrawer::renderToBytes(int width, int height, const std::function<void()>& draw, uint8_t* out)
{
    GLResources& gl = context().glResources();
    // A buffer made in a context that is gone names nothing here: it is made again.
    if (TykFBO* made = gl.targets[kWorkSlot].get(); made && made->texturesMade() > 0 && !made->texturesAreValid())
        gl.targets[kWorkSlot].reset();
    TykFBO& buffer = gl.framebuffer(kWorkSlot, QMath::IVec2(width, height), kCanvasContext);
    if (buffer.mWidth < width || buffer.mHeight < height)
        return false;
    buffer.enable();
    if (!buffer.capture(1)) {
        buffer.disable();
        return false;
    }
    // The canvas sets its own state per frame, but a pass between its frames must not leave ours.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(matrix);
        glPushMatrix();
    }
    glViewport(0, 0, width, height);
    draw();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(matrix);
        glPopMatrix();
    }
    glPopAttrib();
    buffer.disable();
    return true;
}

bool CustomDrawer::drawToBuffer()
{
    const int width = mGLViewportSize.x, height = mGLViewportSize.y;
    if (width >= kPreviewSide || height >= kPreviewSide || width < 1 || height < 1 || isHidden())
        return false;
    try {
        mPreviewPixels.resize(size_t(kPreviewSide) * kPreviewSide * 4);
        return renderToBytes(width, height, [this] { drawInterfaceGL(); }, mPreviewPixels.data());
    } catch (const std::exception&) {
        Loggin::instance()(LOG_WARN, "Encountered an exception while updating the custom shape preview\n");
        return false;
    }
}

void CustomDrawer::drawPresetIcon(const CustomShape& preset)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.7f, 0.7f, 0.7f);
    glLineWidth(4);
    const QMath::Vec4 box = preset.bounds();
    const float extent = std::max(2.0f, 1.5f * std::max(box.z - box.x, std::abs(box.y - box.w)));
    const float cx = (box.x + box.z) / 2, cy = (box.y + box.w) / 2;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(cx - extent / 2, cx + extent / 2, -cy - extent / 2, -cy + extent / 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setShape(preset, true);
    for (int c = -1; c <= 1; ++c)
        for (int r = -1; r <= 1; ++r) {
            const QMath::Vec3 pos = getPosForFavel(c, r);
            glBegin(GL_LINE_LOOP);
            for (int k = 0; k < getNumPoints(); ++k) {
                const QMath::Vec3 q = getFavelPoint(k, c, r);
                glVertex2f(q.x + pos.x, -(q.y + pos.y));
            }
            glEnd();
        }
}

std::vector<std::vector<uint8_t>> CustomDrawer::renderPresetIcons()
{
    const CustomShape shape = mShape;
    const int selected = mSelectedPoint;
    std::vector<std::vector<uint8_t>> icons;
    for (const CustomShape& preset : std::vector<CustomShape>(mPresets)) {
        icons.emplace_back(size_t(kIconSide) * kIconSide * 4);
        if (!renderToBytes(kIconSide, kIconSide, [&] { drawPresetIcon(preset); }, icons.back().data())) {
            icons.clear();
            break;
        }
    }
    setShape(shape, true);
    mSelectedPoint = selected;
    return icons;
}
