/*
 * Turns the export area into a picture that can be dragged and magnified, and shows it as the
 * label's pixmap. With a source set, reset picks the route: it caches the whole raster of a
 * pixel-mode document of moderate size, or empties the cache so that draw renders the view afresh.
 * draw limits the pan, fills in the render data, gets the picture, crops it to the view and the
 * magnification, and passes it to show. The input handlers redraw with the stored settings, so
 * zoom and pan carry over from one event to the next.
 */
#include "io/PreviewWidget.h"

#include "io/ExportPreviewSource.h"
#include "io/ImageProcessing.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixel-mode exports above this many pixels are rendered per redraw instead of cached.
constexpr int64_t kMaxCachedPixels = 16777215;
constexpr float kMinMagnification = 0.01f;

bool hasSize(QMath::IVec2 size) { return size.x != 0 || size.y != 0; }

} // namespace

// These settings hold until reset or draw brings others. The zoom must not be zero, as dragging
// and the pan limits divide by it.
PreviewWidget::PreviewWidget(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    mSettings.zoom = 72.0f;
    mSettings.glowOnly = false;
    mSettings.aaFactor = 2;
    mSettings.aaMethod = 0;
}

QMath::IVec2 PreviewWidget::shownSize() const
{
    const QMath::IVec2 fixed(mSettings.outputWidth, mSettings.outputHeight);
    if (hasSize(fixed) && mSettings.scaleOutput)
        return fixed;
    return mSource->exportPixelSize();
}

void PreviewWidget::reset(const ExportSettings& settings)
{
    mSettings = settings;
    mMagnification = 1.0f;
    // draw rebuilds the scaled picture only when its size differs, so without this an old picture
    // of the same size would stay on show.
    mScaledCache = ImageData();
    if (!mSource)
        return;
    const int pw = mPreviewWidth, ph = mPreviewHeight;
    const RenderData rv = mSource->rasterView();
    // The product is taken in 64 bits. A raster of 4096 x 4096 is one pixel over the limit and is
    // not cached.
    if (!mSource->docData().vectorMode && int64_t(rv.width) * rv.height <= kMaxCachedPixels) {
        mRasterCache = mSource->drawToBuffer(rv, true);
        int w = mRasterCache.width, h = mRasterCache.height;
        if (settings.scaleOutput && int64_t(settings.outputWidth) * settings.outputHeight > 4) {
            w = settings.outputWidth;
            h = settings.outputHeight;
        }
        // The pan is the point at the middle of the view. Half a view puts the picture's edge at
        // the view's edge; for a smaller picture half the gap comes off, which centres it. At zoom
        // 1, a view of 514 and a picture of 200 give 257 - 157 = 100, the picture's middle.
        mPanX = float(pw / 2) / rv.zoom;
        mPanY = float(ph / 2) / rv.zoom;
        if (pw > w)
            mPanX -= float((pw - w) / 2) / rv.zoom;
        if (ph > h)
            mPanY -= float((ph - h) / 2) / rv.zoom;
        return;
    }
    mRasterCache = ImageData();
    const float z = settings.zoom, a = float(pw) / z, b = (float(ph) / z) * 0.75f;
    mPanX = a / 3.0f;
    mPanY = b / 3.0f;
    const QMath::Vec4 area = mSource->exportArea();
    const int ew = int(area.z * z), eh = int(area.w * z);
    // An area narrower than the view is centred: with a view of 500, an area of 300 pixels and
    // zoom 100, a is 5 and the pan 0.3 * 5 = 1.5, half of the area's 3 units.
    if (pw > ew)
        mPanX = (float(pw - ew) * -0.5f / float(pw) + 0.5f) * a;
    if (ph > eh)
        mPanY = (float(ph - eh) * -0.5f / float(ph) + 0.5f) * b;
}

void PreviewWidget::constrainPan()
{
    if (!mSource)
        return;
    const RenderData rd = mSource->currentRenderData();
    QMath::Vec3 low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    // These limits keep 10 pixels of the picture in view. At zoom 1, a view of 514 and a picture
    // of 200 let the pan run from -247 to 447. In the other branch the middle of the view stays
    // within the export area.
    if (rd.pixelSnapScale != 0.0f) {
        const QMath::IVec2 size = shownSize();
        const float z = mSettings.zoom;
        const int pw = mPreviewWidth / 2, ph = mPreviewHeight / 2;
        low = QMath::Vec3(float(10 - pw) / z, float(10 - ph) / z, 0.0f);
        high = QMath::Vec3(float(size.x + pw - 10) / z, float(size.y + ph - 10) / z, 0.0f);
    } else {
        const QMath::Vec4 area = mSource->exportArea();
        high = QMath::Vec3(area.z, area.w, 0.0f);
    }
    // The minimum wins where the limits cross.
    mPanX = std::max(low.x, std::min(high.x, mPanX));
    mPanY = std::max(low.y, std::min(high.y, mPanY));
}

ImageData PreviewWidget::picture(const RenderData& render, float preScale)
{
    // The cached raster is returned whole, and draw crops it; a fresh render already covers just
    // the view.
    if (render.pixelSnapScale != 0.0f && mRasterCache.hasPixels())
        return mRasterCache;
    ImageData image = mSource->drawToBuffer(render, false);
    if (preScale != 1.0f && image.hasPixels())
        image = Util::smartScaleImage(image, QMath::IVec2(mPreviewWidth, mPreviewHeight));
    return image;
}

void PreviewWidget::draw(const ExportSettings& settings)
{
    if (!mSource || !mSource->canRender())
        return;
    constrainPan();
    mSettings = settings;
    const DocData& doc = mSource->docData();
    const int pw = mPreviewWidth, ph = mPreviewHeight;
    RenderData rd = mSource->currentRenderData();
    float s = 1.0f;
    if (mSettings.scaleOutput && !doc.vectorMode && !mRasterCache.hasPixels()) {
        const int width = mSource->rasterView().width;
        const float t = width != 0 ? float(mSettings.outputWidth) / float(width) : 1.0f;
        // A scale of 2 renders at half the preview's size, and picture then enlarges the result.
        // Smaller ratios are ignored, which keeps the render within five times the preview's
        // sides.
        if (t >= 0.2f)
            s = t;
    }
    float z = mSettings.zoom;
    if (doc.pixelScale != 0 && rd.pixelSnapScale != 0.0f && !doc.vectorMode) {
        z = float(doc.pixelScale) * rd.pixelSnapScale;
        // Stored as well, so that later drags convert mouse pixels with the zoom that was drawn.
        mSettings.zoom = z;
        rd.postZoom = 1.0f;
    }
    rd.width = int(float(pw) / s);
    rd.height = int(float(ph) / s);
    rd.zoom = z;
    // The render takes the pan as a fraction of the view: a pan of 100 at zoom 1 in a view of 500
    // becomes 0.2.
    rd.panX = mPanX / (float(pw) / z);
    rd.panY = mPanY / (float(ph) / z);
    rd.oversampling = rd.supersampling = 1;
    (mSettings.aaMethod == 1 ? rd.supersampling : rd.oversampling) = mSettings.aaFactor;
    rd.fullRender = true;
    rd.exactPan = false;
    rd.glowOnly = mSettings.glowOnly;
    rd.name = "Preview for export view";
    ImageData image = picture(rd, s);
    if (!image.hasPixels())
        return;
    if (rd.pixelSnapScale != 0.0f && mRasterCache.hasPixels()) {
        const QMath::IVec2 fixed(mSettings.outputWidth, mSettings.outputHeight);
        if (hasSize(fixed) && mSettings.scaleOutput) {
            if (mScaledCache.width != fixed.x || mScaledCache.height != fixed.y)
                mScaledCache = Util::smartScaleImage(image, fixed);
            image = mScaledCache;
        }
        // Rows run bottom-up while the pan counts from the top, hence the subtraction for y. A
        // height of 400, a view of 200 and a pan of 100 at zoom 1 start at row 200, the top half.
        const QMath::IVec2 corner(int(mPanX * z - float(pw / 2)), int(float(image.height - ph / 2) - z * mPanY));
        image = Util::cropImage(image, corner, QMath::IVec2(pw, ph), false, false);
    }
    // The middle part is cut out and show stretches it to the full size, so a smaller
    // magnification means a closer look: 0.5 of 514 keeps 257 pixels.
    const int cw = int(float(image.width) * mMagnification), ch = int(float(image.height) * mMagnification);
    const QMath::IVec2 centre(int(float(image.width - cw) * 0.5f), int(float(image.height - ch) * 0.5f));
    show(Util::cropImage(image, centre, QMath::IVec2(cw, ch), false, false));
}

void PreviewWidget::show(const ImageData& image)
{
    if (!image.hasPixels())
        return;
    // rows only refers to the image's memory; the mirrored and scaled results own their pixels.
    const QImage rows(image.pixels, image.width, image.height, image.width * 4, QImage::Format_RGBA8888);
    const QImage shown = rows.mirrored(false, true).scaled(mPreviewWidth, mPreviewHeight, Qt::IgnoreAspectRatio,
                                                           Qt::FastTransformation);
    setPixmap(QPixmap::fromImage(shown));
    repaint();
}

void PreviewWidget::mousePressEvent(QMouseEvent* event)
{
    mLastMouse = event->pos();
    mDragging = true;
    setCursor(Qt::ClosedHandCursor);
    redraw();
}

void PreviewWidget::mouseReleaseEvent(QMouseEvent*)
{
    mDragging = false;
    setCursor(Qt::OpenHandCursor);
    redraw();
}

void PreviewWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    if (mDragging) {
        // At magnification 0.5 a picture pixel covers two on screen, so the same drag moves the
        // pan half as far.
        const float scale = mMagnification / mSettings.zoom;
        mPanX -= float(p.x() - mLastMouse.x()) * scale;
        mPanY -= float(p.y() - mLastMouse.y()) * scale;
        redraw();
    }
    mLastMouse = p;
}

void PreviewWidget::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Rounded down to even, 515 to 514, so that the halves used for centring are exact.
    mPreviewWidth = event->size().width() / 2 * 2;
    mPreviewHeight = event->size().height() / 2 * 2;
    redraw();
}

// The dialog sees the key too: Return is still its OK and Escape its Cancel.
void PreviewWidget::keyPressEvent(QKeyEvent* event)
{
    if (mSource)
        mSource->keyDown(event->key(), event->isAutoRepeat());
    redraw();
    QLabel::keyPressEvent(event);
}

void PreviewWidget::keyReleaseEvent(QKeyEvent* event)
{
    redraw();
    QLabel::keyReleaseEvent(event);
}

void PreviewWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // The clamp makes a usual wheel notch of 120 count as 10, a factor of 0.7 one way and 1.3 the
    // other. The limit of 1 below stops at the whole picture.
    mMagnification *= 1.0f - 0.03f * float(std::clamp(delta, -10, 10));
    mMagnification = std::clamp(mMagnification, kMinMagnification, 1.0f);
    redraw();
}
