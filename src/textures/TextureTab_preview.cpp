// The Texture panel's preview: a patch of white cells drawn by the current display
// mode with the current slot mapped as the canvas maps it, rendered in the canvas's
// context into a buffer of the label's size and shown as the label's picture; and
// panning the slot by dragging over it.
#include "textures/TextureTab.h"

#include "document/Favel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "mainwindow/MainWindow.h"
#include "render/GLDiagnostics.h"
#include "render/GLWidget.h"
#include "render/TykFBO.h"
#include "render/TykShader.h"
#include "textures/TextureScale.h"

#include "ui_TextureWidget.h"

#include <GL/glu.h>

#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <cstring>

namespace {

// Cells of the body pass and of the line pass, each way.
constexpr int kBodyCells = 17;
constexpr int kLineCells = 4;
// The preview shows world x from -kHalfWidth to kHalfWidth.
constexpr float kHalfWidth = 1.5f;

// In these modes drawPreview draws the cells without texture and lays the texture over them as a
// separate quad.
bool isOnTop(uint8_t mode) { return mode == Texturer::TILE_ON_TOP || mode == Texturer::TILE_ON_TOP_HIDE_FAVEL; }

// Builds a free-standing cell that belongs to no document, with all other members zero. Channels
// are expected from 0 to 1 and are rounded to bytes: 0.25 * 255 = 63.75 becomes 64. The index
// follows the canvas's row layout, x + y * FAVEL_WIDTH.
Favel whiteCell(int x, int y, int slot, QMath::Vec4 colour)
{
    Favel cell{};
    const float channels[4] = {colour.x, colour.y, colour.z, colour.w};
    for (int i = 0; i < 4; ++i)
        cell.color[i] = uint8_t(std::lround(channels[i] * 255.0f));
    cell.texID = uint8_t(slot);
    cell.x = int16_t(x);
    cell.y = int16_t(y);
    cell.index = x + y * FavelApp::FAVEL_WIDTH;
    return cell;
}

} // namespace

// Turns the drag by the slot's rotation, given in degrees (57.3 to the radian), so the image
// follows the mouse however it is turned. At rotation 0 and scale 1, dragging 10 pixels right
// lowers panX by 0.1 and 10 pixels down raises panY by 0.1. At 90 degrees the drag to the right
// lowers panY instead. A larger scale makes the steps smaller. The caller has to recalculate the
// transforms.
void TextureTab::panSlot(Texturer::Favture& slot, int dx, int dy)
{
    const float theta = slot.rotation / 57.3f;
    const float s = std::sin(theta), c = std::cos(theta);
    const float k = 0.01f / Textures::usableScale(slot.scale);
    slot.panX -= (s * float(dy) + c * float(dx)) * k;
    slot.panY -= (s * float(dx) - c * float(dy)) * k;
}

void TextureTab::setCanvas(QGLWidget* canvas) { mCanvas = canvas; }

QGLWidget* TextureTab::canvas()
{
    // The guarded pointer turns null when the canvas widget is destroyed, and the main window is
    // then asked again. The result may still be null, which callers must check.
    if (!mCanvas)
        if (MainWindow* window = MainWindow::getMW())
            mCanvas = window->getGLWidget();
    return mCanvas;
}

// Draws the preview off screen, reads it back and hands it to the label. When it leaves early the
// label keeps its picture and mNeedsRefresh stays set, so steppedUpdate tries again.
void TextureTab::paintToBuffer()
{
    ScopedBlock block("TextureTab::paintToBuffer");
    // A hidden preview waits: the page may be built before the canvas has its GL.
    QGLWidget* gl = canvas();
    if (!gl || !gl->isValid() || !mUi->mPreview->isVisible())
        return;
    // The context must be current before any GL call below, including those that create or resize
    // the buffer.
    gl->makeCurrent();
    const int width = mUi->mPreview->width(), height = mUi->mPreview->height();
    if (width < 1 || height < 1)
        return;
    if (!mPreviewBuffer)
        mPreviewBuffer = std::make_unique<TykFBO>(width, height, false, 1);
    TykFBO& buffer = *mPreviewBuffer;
    // The size is passed on each time, so the buffer follows the label when the panel is resized.
    if (!buffer.glInit() || !buffer.setSize(width, height) || !buffer.texturesAreValid())
        return;
    buffer.enable();
    if (!buffer.capture()) {
        buffer.disable();
        return;
    }
    // The buffer may be smaller than asked for; nothing is read beyond it.
    const int w = std::min(width, buffer.mWidth), h = std::min(height, buffer.mHeight);
    glViewport(0, 0, w, h);
    CHECK_GL_ERRORS("paintToBuffer");
    drawPreview(w, h);
    glDisable(GL_TEXTURE_2D);
    // Four bytes per pixel: a 100 by 50 preview takes 20000 bytes.
    mReadBuffer.resize(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from the framebuffer bound now, so it has to come before the buffer is disabled. The
    // label is updated afterwards from the copy in memory.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, mReadBuffer.data());
    CHECK_GL_ERRORS("paintToBuffer");
    buffer.disable();
    showReadBack(w, h);
}

// Binds the preview's own texture and fills it only when the slot index changed or mNeedsRefresh
// is set. Panning changes neither, so dragging redraws without uploading the image again.
void TextureTab::uploadPreviewTexture(const Texturer::Favture& slot)
{
    const int index = store().getCurrentIndex();
    const bool upload = mNeedsRefresh || mPreviewedIndex != index;
    if (mPreviewTexture == kNoPreviewTexture)
        glGenTextures(1, &mPreviewTexture);
    glEnable(GL_TEXTURE_2D);
    if (upload) {
        glDeleteTextures(1, &mPreviewTexture);
        glGenTextures(1, &mPreviewTexture);
    }
    glBindTexture(GL_TEXTURE_2D, mPreviewTexture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Applied after binding and on each paint, also when the pixels are kept.
    store().setParametersForFavture(index);
    CHECK_GL_ERRORS("paintToBuffer");
    if (!upload)
        return;
    mPreviewedIndex = index;
    mNeedsRefresh = false;
    // Rows are taken as tightly packed, without padding to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char* pixels = slot.croppedBuffer.bytes.get();
    if (pixels && slot.cropWidth > 0 && slot.cropHeight > 0) {
        // Nearest sampling needs only the full-size image; other slots get the smaller levels as
        // well.
        if (slot.samplingMode == Texturer::SAMPLE_NEAREST)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, slot.cropWidth, slot.cropHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels);
        else
            gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, slot.cropWidth, slot.cropHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                              pixels);
    } else {
        // A slot without pixels is shown as a plain white 2 by 2 texture, 16 bytes of 255.
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    CHECK_GL_ERRORS("paintToBuffer");
}

// Draws in the order background, cell bodies, overlaid texture quad, lines, and finally a veil
// when texturing is off. It expects the context current, the buffer bound and the viewport set by
// paintToBuffer.
void TextureTab::drawPreview(int width, int height)
{
    FavelApp& app = FavelApp::instance();
    Texturer& textures = store();
    const Texturer::Favture& slot = current();
    const int index = textures.getCurrentIndex();
    const bool texturesOn = app.getDocData().Favturing != 0;
    uploadPreviewTexture(slot);

    const float grey = texturesOn ? 0.0f : 0.4f;
    glClearColor(grey, grey, grey, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = float(width) / float(height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The width shown is fixed and the height follows the label, so cells aren't stretched: at 200
    // by 100 pixels the aspect is 2 and y runs from -0.75 to 0.75.
    glOrtho(-kHalfWidth, kHalfWidth, -kHalfWidth / aspect, kHalfWidth / aspect, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CHECK_GL_ERRORS("paintToBuffer");

    FavelDrawer* drawer = app.getCurrentDrawer();
    if (!drawer)
        return;
    RenderData render = app.getCurrentRenderData();
    // The slot is shown textured even while the document's texturing is off.
    render.Favturing = true;
    drawer->setCurrentRenderData(render);
    const QMath::Vec3 centre = drawer->getPosForFavel(1, 1);
    TykShader* shader = drawer->getShader();
    if (shader)
        shader->enable();
    drawer->prepShader(index);
    const QMath::Vec3 corner = drawer->getCanvasTopLeft();
    // Moves the canvas's top left corner to the top left of the view, so the patch starts there
    // wherever the drawer places its canvas.
    glTranslatef(-kHalfWidth - corner.x, kHalfWidth / aspect - corner.y, 0.0f);
    CHECK_GL_ERRORS("paintToBuffer");

    const bool onTop = isOnTop(slot.mappingMode);
    const bool hideCells = slot.mappingMode == Texturer::TILE_ON_TOP_HIDE_FAVEL;
    drawer->drawBodiesBegin(true);
    // Closes the primitive that drawBodiesBegin opened, because GL doesn't allow textures to be
    // bound or state to be switched inside one. It is opened again below with the drawer's own
    // primitive type, for drawBodiesEnd to finish.
    glEnd();
    textures.setupStateForTexture(index);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mPreviewTexture);
    if (onTop) {
        glDisable(GL_TEXTURE_2D);
        if (shader)
            shader->setFloatParameter("favturesOn", 0.0f);
    }
    glBegin(GLenum(drawer->getPrimitiveType()));
    const QMath::Vec4 white(1, 1, 1, 1);
    // With hidden cells the loop runs zero times, but the begin and end calls around it stay
    // paired.
    for (int i = 0; i < kBodyCells && !hideCells; ++i) {
        for (int j = 0; j < kBodyCells; ++j) {
            Favel cell = whiteCell(i, j, index, white);
            FavelDrawer::TileDrawRef ref;
            const Favel::HData content = cell.hdata();
            std::memcpy(ref.favelCopy, &content, sizeof(content));
            ref.x = i;
            ref.y = j;
            // Points to the loop's local cell, so the reference is valid only during this draw
            // call.
            ref.favel = &cell;
            drawer->drawFavelBody(ref);
        }
    }
    drawer->drawBodiesEnd(true);
    if (shader)
        shader->disable();
    if (onTop) {
        // Drawn after the shader is disabled, through the fixed pipeline and with the preview
        // texture still bound.
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        drawer->quadat(centre, white, uint8_t(index));
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    CHECK_GL_ERRORS("paintToBuffer");

    if (!hideCells) {
        drawer->calcDrawtimeLinePoints(false, false);
        drawer->drawLinesBegin(false, 2.0f);
        for (int i = 0; i < kLineCells; ++i) {
            for (int j = 0; j < kLineCells; ++j) {
                // Plain lines take the cell's colour: grey, cell (1, 1) white.
                const bool lit = i == 1 && j == 1;
                const QMath::Vec4 colour = lit ? white : QMath::Vec4(0.25f, 0.25f, 0.25f, 1.0f);
                Favel cell = whiteCell(i, j, index, colour);
                glColor4f(colour.x, colour.y, colour.z, colour.w);
                drawer->drawFavelLines(&cell, false, true, false);
            }
        }
    } else {
        // No lines are drawn here; this opens what drawLinesEnd closes.
        drawer->drawLinesBegin(false, 2.0f);
    }
    drawer->drawLinesEnd(false);
    Texturer::resetTextureState();
    CHECK_GL_ERRORS("paintToBuffer");

    if (!texturesOn) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Half-transparent grey dulls the picture while texturing is off: white goes from 1.0 to
        // 0.75 and the 0.4 background to 0.45. The square is 10 units wide against a view of 3, so
        // it covers the whole width.
        glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
        glBegin(GL_POLYGON);
        glVertex2f(centre.x - 5, centre.y - 5);
        glVertex2f(centre.x + 5, centre.y - 5);
        glVertex2f(centre.x + 5, centre.y + 5);
        glVertex2f(centre.x - 5, centre.y + 5);
        glEnd();
    }
    CHECK_GL_ERRORS("paintToBuffer");
}

void TextureTab::showReadBack(int width, int height)
{
    // GL rows run bottom up.
    const QImage image(mReadBuffer.data(), width, height, width * 4, QImage::Format_RGBA8888);
    // The image only borrows the read-back memory, but mirrored returns one with its own pixels,
    // so the label doesn't depend on the buffer that the next paint overwrites.
    mUi->mPreview->setPixmap(QPixmap::fromImage(image.mirrored()));
}

void TextureTab::paintEvent(QPaintEvent* event) { FFGItem::paintEvent(event); }

void TextureTab::mousePressEvent(QMouseEvent* event)
{
    // The event's own position is relative to the panel, so the test goes through screen
    // coordinates to reach the label's. The drag distance is measured in panel coordinates, which
    // is why those are remembered.
    const QPoint inPreview = mUi->mPreview->mapFromGlobal(event->globalPos());
    const QSize size = mUi->mPreview->size();
    if (inPreview.x() > 0 && inPreview.x() < size.width() && inPreview.y() > 0 && inPreview.y() < size.height())
        mDragging = true;
    mLastMouse[0] = event->pos().x();
    mLastMouse[1] = event->pos().y();
}

void TextureTab::mouseMoveEvent(QMouseEvent* e)
{
    const int dx = e->pos().x() - mLastMouse[0], dy = e->pos().y() - mLastMouse[1];
    // Remembered even without a drag, so each step covers only the distance since the previous
    // event.
    mLastMouse[0] = e->pos().x();
    mLastMouse[1] = e->pos().y();
    if (!mDragging)
        return;
    panSlot(current(), dx, dy);
    store().calcXforms();
    paintToBuffer();
    Util::redrawMainViewport("Texturetab mouse drag", true, false);
}

void TextureTab::mouseReleaseEvent(QMouseEvent* event)
{
    // One undo state for the whole drag, recorded at its end rather than at each movement.
    if (mDragging)
        addUndoState();
    mDragging = false;
    mLastMouse[0] = event->pos().x();
    mLastMouse[1] = event->pos().y();
}

float TextureTab::steppedUpdate(float dt)
{
    ScopedBlock block("TextureTab::steppedUpdate");
    if (mNeedsRefresh)
        paintToBuffer();
    const float running = FFGItem::steppedUpdate(dt);
    // Puts a visible panel that has been shifted vertically back at the top of its parent.
    if (isVisible() && y() != 0) {
        move(0, 0);
        repaint();
    }
    return running;
}

void TextureTab::activated()
{
    ScopedBlock block("TextureTab::activated");
    move(0, 0);
    fixPosition();
    // Repeats the redraw after 10 and 200 milliseconds. Naming the panel as the receiver drops a
    // pending call if the panel is destroyed first.
    QTimer::singleShot(10, this, &TextureTab::fixPosition);
    QTimer::singleShot(200, this, &TextureTab::fixPosition);
}

// Only redraws the canvas and the preview; the moving is done by activated and steppedUpdate.
void TextureTab::fixPosition()
{
    ScopedBlock block("TextureTab::fixPosition");
    Util::redrawMainViewport("TextureTab fixposition", true, false);
    paintToBuffer();
}
