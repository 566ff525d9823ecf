/*
 * Shows the application's splash picture with the short version string painted over it; a picture
 * that can't be loaded is logged and leaves the splash empty.
 */
#include "document/SplashScreen.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilVersion.h"

#include <QPainter>

namespace {

QPixmap splashPicture()
{
    const std::string path = FavelApp::getSplashImage();
    QPixmap picture(QString::fromStdString(path));
    if (picture.isNull())
        Loggin::instance()(LOG_WARN, "The splash screen %s wasn't found!\n", path.c_str());
    return picture;
}

} // namespace

SplashScreen::SplashScreen() : QSplashScreen(splashPicture()) {}

// Replaces the base class's drawing, so text given to showMessage isn't painted.
void SplashScreen::drawContents(QPainter* painter)
{
    QFont font = painter->font();
    font.setFamily("Trebuchet MS Bold");
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(QColor(230, 243, 226));
    painter->drawText(width() - 120, 313, QString::fromStdString(Util::getShortVersionString()));
}
