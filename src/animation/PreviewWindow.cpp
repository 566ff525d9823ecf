/*
 * Renders the preview picture into a label and lets the page play, scrub or follow the document's
 * current frame. Each steppedUpdate adds to the play time and calls updatePreview, which picks the
 * exported frame, asks the application for its image and fits it to the label. The label's paint
 * events are caught by the event filter and drawn in paints, with the main view's outline on top.
 * mSliderHeld and the play button's checked state decide the mode, while mUpdating marks slider
 * changes made by the page itself.
 */
#include "animation/PreviewWindow.h"

#include "document/Favels.h"
#include "document/RenderData.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilIcons.h"
#include "panels/ZwFloatingWindow.h"
#include "ui_PreviewWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

FavelApp& app() { return FavelApp::instance(); }
int tweenScale() { return FavelApp::instance().getDocData().tweening + 1; }

// A label coordinate; far outside values are held where no edge can be drawn.
int labelPixel(float v) { return std::isfinite(v) ? int(std::clamp(v, -1.0e6f, 1.0e6f)) : -1000000; }

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : FFGItem(parent), mUI(std::make_unique<Ui_PreviewWidget>())
{
    mUI->setupUi(this);
    connect(mUI->mScrubSlider, &QSlider::valueChanged, this, qOverload<const int&>(&PreviewWindow::changeValue));
    connect(mUI->mScrubSlider, &QSlider::sliderPressed, this, &PreviewWindow::hitButton);
    connect(mUI->mPlayButton, &QToolButton::clicked, this, &PreviewWindow::hitButton);
    mUI->mPreview->installEventFilter(this);
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::currentExportedFrame() { return app().getCurrentFrame() * tweenScale(); }

bool PreviewWindow::eventFilter(QObject* object, QEvent* event)
{
    const bool handled = FFGItem::eventFilter(object, event);
    // Returning true keeps the label from painting itself, so what paints draws is all that
    // appears.
    if (object == mUI->mPreview && event->type() == QEvent::Paint) {
        paints(mUI->mPreview);
        return true;
    }
    return handled;
}

void PreviewWindow::mousePressEvent(QMouseEvent* event) { focusOnPoint(QMath::IVec2(event->x(), event->y())); }

void PreviewWindow::mouseMoveEvent(QMouseEvent* event) { focusOnPoint(QMath::IVec2(event->x(), event->y())); }

float PreviewWindow::steppedUpdate(float dt)
{
    const float running = FFGItem::steppedUpdate(dt);
    // The time runs on while idle too; hitButton sets it to zero when a playback starts.
    mPlayTime += dt;
    const QMath::Vec3 pan(app().view().panX(), app().view().panY());
    // The outline depends on the main view's pan, so a pan made elsewhere needs a repaint even
    // when the picture stays the same.
    if (pan.x != mSeenPan.x || pan.y != mSeenPan.y) {
        update();
        mSeenPan = pan;
    }
    updatePreview(-1);
    return running;
}

void PreviewWindow::changeValue(const int& value)
{
    if (mUpdating || sender() != mUI->mScrubSlider)
        return;
    mShownFrame = value;
    updateUI();
}

void PreviewWindow::hitButton()
{
    if (sender() == mUI->mScrubSlider) {
        mSliderHeld = true;
        mPlayTime = 0.0f;
        // setChecked does not emit clicked, so stopping the playback here does not enter the play
        // button's branch.
        if (mUI->mPlayButton->isChecked())
            mUI->mPlayButton->setChecked(false);
    } else if (sender() == mUI->mPlayButton) {
        mPlayTime = 0.0f;
        // No current frame equals -1, so updateUI takes its changed-frame branch: it releases a
        // held slider, which would otherwise win over the playback, and returns the handle to the
        // current frame.
        mSeenFrame = -1;
        updateUI();
    }
}

void PreviewWindow::finishInit()
{
    if (mInitDone)
        return;
    mInitDone = true;
    Util::recolorIconsInStylesheet(mUI->mLoopBox, {"./Resources/ui/loop_press.png"});
    Util::recolorIconsInStylesheet(mUI->mPlayButton,
                                   {"./Resources/ui/play_press.png", "./Resources/ui/pause_press.png"});
}

void PreviewWindow::updateUI()
{
    mUpdating = true;
    // The maximum comes before the value, since a slider clamps its value to the range: moving to
    // exported frame 20 under an old maximum of 11 would end at 11.
    mUI->mScrubSlider->setMaximum(app().getTotalExportedFrameCount() - 1);
    // A change of the document's current frame ends a scrub, and the page follows the document
    // again.
    if (app().getCurrentFrame() != mSeenFrame) {
        mSliderHeld = false;
        mUI->mScrubSlider->setValue(currentExportedFrame());
        mSeenFrame = app().getCurrentFrame();
    }
    const bool controls = app().getDocData().showTimeline != 0;
    // Equal means the controls are shown when they should not be, or the reverse; otherwise the
    // layout is left alone.
    if (mUI->mPlaybackControls->isHidden() == controls) {
        mUI->mPlaybackControls->setVisible(controls);
        // The floating window settles its container only on the second pass.
        updateSize();
        updateSize();
    }
    updatePreview(-1);
    mUpdating = false;
    update();
}

void PreviewWindow::updateSize()
{
    // The label's maximum height is what updatePreview last gave it, so that must be set before
    // this runs. Equal minimum and maximum fix the page's height.
    const int height = mUI->mPreview->maximumHeight() +
                       (mUI->mPlaybackControls->isHidden() ? 0 : mUI->mPlaybackControls->minimumHeight());
    setMinimumHeight(height);
    setMaximumHeight(height);
    if (mFloatingWindow)
        mFloatingWindow->updateContainerSize();
}

bool PreviewWindow::playedFrame(int& frame)
{
    const DocData& doc = app().getDocData();
    const int scale = tweenScale();
    const int exported = app().getTotalExportedFrameCount();
    // In double, so that a page left playing for hours cannot overflow.
    const double position = double(doc.fps) * double(mPlayTime) * scale;
    // At 12 fps with tweening 1, 1.5 seconds is position 36; looped over 30 exported frames this
    // shows frame 6.
    if (mUI->mLoopBox->isChecked()) {
        frame = exported > 0 ? int(std::fmod(position, double(exported))) : 0;
    } else if (position < double(exported)) {
        frame = int(position);
    } else {
        // The last frame holds for half a second, then the page stops.
        if (mPlayTime < float(double(exported) / (double(scale) * double(doc.fps)) + 0.5))
            return false;
        // For 24 exported frames at 12 fps without tweening this is reached after 2.5 seconds, and
        // the page returns to the document's current frame.
        mUI->mPlayButton->setChecked(false);
        frame = currentExportedFrame();
    }
    // False tells updatePreview to keep the picture, so a frame is not rendered again on each tick
    // it stays up.
    if (frame == mShownFrame)
        return false;
    // The flag is lowered so that the slider's signal reaches changeValue, then put back because
    // updateUI may be running further up the call.
    const bool updating = mUpdating;
    mUpdating = false;
    mUI->mScrubSlider->setValue(frame);
    mUpdating = updating;
    mSliderHeld = false;
    mShownFrame = frame;
    return true;
}

void PreviewWindow::updatePreview(int frame)
{
    // A held slider wins over the playback, and the playback over the document's current frame.
    int f = currentExportedFrame();
    if (mSliderHeld)
        f = mShownFrame;
    else if (mUI->mPlayButton->isChecked() && !playedFrame(f))
        return;
    if (frame != -1)
        f = frame;
    // Exported frame 5 with tweening 1 asks for authored frame 2.5.
    ImageData image = app().getPreviewForFramef(float(f) / float(tweenScale()));
    // The height check also protects the division for the aspect below.
    if (!image.valid || image.height < 1)
        return;
    const float aspect = float(image.width) / float(image.height);
    const int width = mUI->mPreview->maximumWidth();
    QSize target(width, int(float(width) / aspect));
    // The picture takes the label's full width unless that makes it too high: at aspect 0.5 a
    // width of 300 would need 600, so it becomes 200 by 400.
    if (target.height() > kMaxPreviewHeight)
        target = QSize(int(aspect * float(kMaxPreviewHeight)), kMaxPreviewHeight);
    if (!mPreviewIcon.updateFromData(image, QMath::IVec2(target.width(), target.height())))
        return;
    mUI->mPreview->setMinimumHeight(target.height());
    mUI->mPreview->setMaximumHeight(target.height());
    const QPixmap picture = QPixmap::fromImage(mPreviewIcon.image);
    mUI->mPreview->setPixmap(picture);
    // paints draws from this icon, not from the label's pixmap.
    mIcon = QIcon(picture);
    updateSize();
}

void PreviewWindow::paints(QWidget* label)
{
    QPainter painter(label);
    const QRect whole = label->rect();
    mIcon.paint(&painter, whole, Qt::AlignCenter);
    const QMath::Vec4 accent = Util::getUIHighlightColor();
    painter.setPen(QColor::fromRgbF(double(accent.x), double(accent.y), double(accent.z), 1.0));
    const RenderData view = app().getCurrentRenderData();
    const QMath::Vec4 area = app().getCroppedExportArea();
    // A playing page shows no outline, and the size checks keep zeros out of the divisions below.
    if (!mUI->mPlayButton->isChecked() && view.zoom > 0.0f && area.z > 0.0f && area.w > 0.0f) {
        // The visible part in canvas units: 800 pixels at zoom 2 show 400.
        const float vw = float(view.width) / view.zoom;
        const float vh = float(view.height) / view.zoom;
        const int lw = whole.width();
        const int lh = whole.height();
        // The pan is the negated canvas centre in x. With panX -500, vw 400, an area from 0 that
        // is 1000 wide and a label 200 wide, the left edge is 300 / 1000 * 200 = 60 and the right
        // one 140.
        const int left = labelPixel((-view.panX - vw / 2 - area.x) / area.z * float(lw));
        const int top = labelPixel((area.y + (view.panY - vh / 2)) / area.w * float(lh));
        const int right = labelPixel(vw / area.z * float(lw) + float(left));
        const int bottom = labelPixel(vh / area.w * float(lh) + float(top));
        // Only the edges that fall inside the preview are drawn.
        for (const int x : {left, right})
            if (x >= 0 && x <= lw)
                painter.drawLine(x, top, x, bottom);
        for (const int y : {top, bottom})
            if (y >= 0 && y <= lh)
                painter.drawLine(left, y, right, y);
    }
    const QColor flash = mFloatingWindow ? mFloatingWindow->getFlashColor() : QColor();
    if (flash.isValid() && flash.alpha() > 0)
        painter.fillRect(rect(), flash);
}

void PreviewWindow::focusOnPoint(QMath::IVec2 p)
{
    const QRect preview = mUI->mPreview->geometry();
    // Taking at least 1 avoids dividing by zero before the label has a size.
    const float fx = float(p.x - preview.x()) / float(std::max(1, preview.width()));
    const float fy = float(p.y - preview.y()) / float(std::max(1, preview.height()));
    // Points outside the label are ignored, so a drag that leaves it stops panning until it
    // returns.
    if (fx < 0.0f || fx >= 1.0f || fy < 0.0f || fy >= 1.0f)
        return;
    const QMath::Vec4 area = app().getCroppedExportArea();
    std::printf("canvas:  (%.2f, %.2f):  %.2f x %.2f\n", double(area.x), double(area.y), double(area.z),
                double(area.w));
    // The reverse of the mapping in paints, so the outline ends up centred on the point: halfway
    // across an area from 0 that is 1000 wide gives pan x -500.
    const QMath::Vec3 pan(-(fx * area.z + area.x), fy * area.w - area.y);
    std::printf("panning to %.2f, %.2f\n", double(pan.x), double(pan.y));
    app().setPan(pan.x, pan.y);
    Util::updateScrollBars();
}
