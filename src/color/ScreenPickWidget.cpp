/*
 * A small splash window that follows the pointer, magnifies a patch of the screen and offers its
 * centre pixel as a colour. Each updateImage call grabs the patch, stores the centre in mColor and
 * moves the window; nothing here repeats that call, so the caller must. A click or key then passes
 * the stored colour through acceptColor to the owning picker, or to the painting colour when there
 * is no owner. Showing, hiding and destruction are reported to mShownTo.
 */
#include "color/ScreenPickWidget.h"

#include "color/ColorPicker.h"
#include "color/PaintingColor.h"
#include "color/ScreenPickerState.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "render/GLWidget.h"
#include "mainwindow/MainWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <cstring>

using QMath::IVec2;
using QMath::Vec4;

ScreenPickWidget::ScreenPickWidget(IVec2 size, bool showPreview, QWidget* parent, ScreenPickerState* shownTo)
    : mSize(size), mShowPreview(showPreview), mShownTo(shownTo)
{
    // The parent owns the sampler, which stays a frameless window of its own.
    setParent(parent, windowFlags());
    // The cross of the cursor image lies at (16, 16), on the pixel that is sampled.
    mCursor = QCursor(QPixmap("./Resources/ui/cursors/alt_cross.png"), 16, 16);
    setCursor(mCursor);
    // Without a preview this faint grey stays the window's picture, since updateImage replaces it
    // only when mShowPreview is set.
    QImage first(size.x, size.x, QImage::Format_ARGB32);
    first.fill(QColor(128, 128, 128, 15));
    setPixmap(QPixmap::fromImage(first));
}

// A sampler deleted while shown hides no more through this class.
ScreenPickWidget::~ScreenPickWidget() { tellShown(false); }

void ScreenPickWidget::tellShown(bool shown)
{
    if (mShownTo)
        mShownTo->setShown(this, shown);
}

// Only Qt's X11 platform, xcb, passes. The test for a primary screen also protects updateImage,
// which uses that pointer only after this check.
bool ScreenPickWidget::screenGrabAvailable()
{
    return QGuiApplication::platformName() == "xcb" && QGuiApplication::primaryScreen();
}

void ScreenPickWidget::refuse()
{
    Loggin::instance()(LOG_WARN, "Screen picking is unavailable on this display\n");
    if (mOwner)
        mOwner->stopScreenPicker();
    // Hidden before the alert: an updateImage call arriving while the alert is open finds the
    // window invisible and returns early, without a second alert.
    hide();
    Util::showAlert("Picking colors from the screen is not available on this display.");
}

// Returns the magnified patch, cross and frame included, as 2w by 2h pixels, or an empty ImageData
// when the window is hidden or the grab fails.
ImageData ScreenPickWidget::updateImage()
{
    if (!isVisible())
        return ImageData();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint mouse = QCursor::pos();
    const int w = mSize.x, h = mSize.y;
    QImage grab;
    // With w = 20 the grab covers columns 10 to 29 right of the pointer, while the preview window
    // covers -30 to 9, so it stays out of its own picture.
    if (screenGrabAvailable())
        grab = screen->grabWindow(0, mouse.x() + w - w / 2, mouse.y() + h - h / 2, w, h).toImage();
    if (grab.isNull()) {
        refuse();
        return ImageData();
    }
    // Bytes in memory order red, green, blue, alpha.
    QImage image = grab.convertToFormat(QImage::Format_RGBA8888).scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (Util::weAreFrontApp())
        raise();
    // Read before the cross is drawn, because the cross paints over this pixel.
    const uchar* centre = image.constScanLine(h / 2) + (w / 2) * 4;
    mColor = Vec4(centre[0] / 255.0f, centre[1] / 255.0f, centre[2] / 255.0f, centre[3] / 255.0f);
    const QRgb grey = qRgba(150, 150, 150, 255);
    // The arms are seven pixels long; the bounds checks matter for patches smaller than that.
    for (int d = -3; d <= 3; ++d) {
        if (w / 2 + d >= 0 && w / 2 + d < w)
            image.setPixel(w / 2 + d, h / 2, grey);
        if (h / 2 + d >= 0 && h / 2 + d < h)
            image.setPixel(w / 2, h / 2 + d, grey);
    }
    image = image.scaled(2 * w, 2 * h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    {
        // The block ends the painter before the image is used again. drawRect covers one pixel
        // more than its width and height, hence the -1.
        QPainter frame(&image);
        frame.setPen(QColor(0, 0, 0, 255));
        frame.drawRect(0, 0, 2 * w - 1, 2 * h - 1);
    }
    if (mShowPreview)
        setPixmap(QPixmap::fromImage(image));
    if (mShowPreview)
        move(mouse.x() - int(1.5 * w), mouse.y() - int(1.5 * h));
    else
        move(mouse.x() - int(0.8 * w), int(mouse.y() - 0.8 * h));
    ImageData out = ImageData::blank(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.pixels + int64_t(y) * image.width() * 4, image.constScanLine(y), size_t(image.width()) * 4);
    return out;
}

// Uses the colour of the last updateImage call and does not sample again. With close false the
// sampler stays open, so more colours can be taken.
void ScreenPickWidget::acceptColor(bool close)
{
    if (mOwner) {
        if (close) {
            mOwner->raise();
            mOwner->stopScreenPicker();
        }
        mOwner->setRGB(mColor);
    } else {
        PaintingColor::apply(FavelApp::instance(), mColor);
    }
    if (close) {
        setCursor(Qt::CrossCursor);
        hide();
    }
}

void ScreenPickWidget::mousePressEvent(QMouseEvent* event)
{
    std::printf("ScreenPickWidget mouse press!\n");
    // The base class hides a splash screen on a click, so hideEvent has already run when the
    // colour is accepted.
    QSplashScreen::mousePressEvent(event);
    acceptColor(true);
}

void ScreenPickWidget::keyPressEvent(QKeyEvent* event)
{
    std::printf("ScreenPickWidget key press %c\n", event->text().isEmpty() ? ' ' : event->text().at(0).toLatin1());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: acceptColor(true); break;
    case Qt::Key_Space: acceptColor(false); break;
    case Qt::Key_Escape:
        if (mOwner)
            mOwner->stopScreenPicker();
        hide();
        break;
    default: break;
    }
}

// Releases go on to the canvas, which would otherwise miss the release of a key pressed there
// before the sampler took the keyboard.
void ScreenPickWidget::keyReleaseEvent(QKeyEvent* event)
{
    MainWindow* window = MainWindow::getMW();
    if (window && window->getGLWidget())
        QCoreApplication::sendEvent(window->getGLWidget(), event);
}

void ScreenPickWidget::showEvent(QShowEvent* event)
{
    QSplashScreen::showEvent(event);
    // acceptColor leaves a plain cross cursor behind, so the sampling cursor is set again on each
    // showing.
    setCursor(mCursor);
    tellShown(true);
}

void ScreenPickWidget::hideEvent(QHideEvent* event)
{
    QSplashScreen::hideEvent(event);
    tellShown(false);
}
