/*
 * Delays or performs a show: setVisible() either calls showNow() at once or queues showPutOff() on
 * a zero timer, and mShowPutOff carries the latest wish between them. drawContents() writes the
 * version over the picture.
 */
#include "mainwindow/SplashScreen.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilVersion.h"
#include "io/ImageCodec.h"
#include "io/ImageFiles.h"

#include <QPainter>
#include <QThread>
#include <QTimer>

namespace {

QPixmap splashPicture()
{
    const std::string path = FavelApp::getSplashImage();
    const ImageData image = Util::loadImage(path);
    if (!image.pixels) {
        Loggin::instance()(LOG_WARN, "The splash screen %s wasn't found!\n", path.c_str());
        return QPixmap();
    }
    return QPixmap::fromImage(ImageCodec::wrapRGBA(image.pixels, image.width, image.height).copy());
}

bool eventLoopRuns() { return QThread::currentThread()->loopLevel() > 0; }

} // namespace

void SplashScreen::setVisible(bool visible)
{
    // Each call overwrites the flag. Two shows before the loop runs queue two timers; the first
    // shows the splash and clears the flag, so the second does nothing.
    mShowPutOff = visible && !eventLoopRuns();
    if (mShowPutOff)
        QTimer::singleShot(0, this, &SplashScreen::showPutOff);
    else
        showNow(visible);
}

void SplashScreen::showPutOff()
{
    if (mShowPutOff)
        showNow(true);
}

void SplashScreen::showNow(bool visible)
{
    mShowPutOff = false;
    // A picture that failed to load leaves the pixmap null, so the next show tries again.
    if (visible && pixmap().isNull())
        setPixmap(splashPicture());
    QSplashScreen::setVisible(visible);
}

void SplashScreen::drawContents(QPainter* painter)
{
    QFont font = painter->font();
    font.setFamily("Trebuchet MS Bold");
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(QColor(230, 243, 226));
    painter->drawText(width() - 120, 313, QString::fromStdString(Util::getShortVersionString()));
}
