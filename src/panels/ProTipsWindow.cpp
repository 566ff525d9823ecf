/*
 * Shows one tip out of a loaded list and steps through the list with wrap-around. The buttons
 * change the index and call tipWasChanged, which restarts the picture clock, fills the labels and
 * stores the following index in the preferences. update advances that clock and swaps the picture
 * when another one is due. The index goes through a modulo before it is used as a subscript, so a
 * stored value one past the end comes back as the first tip.
 */
#include "panels/ProTipsWindow.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilVersion.h"
#include "ui_ProTipDialog.h"

#include <QPixmap>

#include <cstdio>

namespace {

const char* const kTipsFile = "Resources/StartupTips.xml";
// A tip with pictures shows both columns; one without only the left.
constexpr int kWidthWithImage = 580;
constexpr int kWidthWithoutImage = 216;

} // namespace

ProTipsWindow::ProTipsWindow(QWidget* parent) : QDockWidget(parent), mUi(std::make_unique<Ui_ProTipDialog>())
{
    mUi->setupUi(this);
    connect(mUi->mNextTipButton, &QToolButton::clicked, this, &ProTipsWindow::nextTip);
    connect(mUi->mPrevTipButton, &QToolButton::clicked, this, &ProTipsWindow::prevTip);
    Prefs& prefs = Prefs::instance();
    mUi->mShowTipsBox->setChecked(prefs.ShowTipsAtStartup);
    // Connected after setChecked, so putting the stored value into the box does not write the
    // preferences again.
    connect(mUi->mShowTipsBox, &QCheckBox::stateChanged, this, &ProTipsWindow::checkBox);
    // Must be read before readTips, which ends in tipWasChanged and overwrites the stored index
    // with the next one.
    mCurrentTip = prefs.CurrentStartupTip;
    readTips();
    std::printf("now startup tip %i\n", mCurrentTip);
    if (mTips.empty())
        return;
    mCurrentTip %= int(mTips.size());
    tipWasChanged();
    Loggin::instance()(LOG_INFO, "current tip at startup:  %i, show = %i\n", mCurrentTip,
                       int(prefs.ShowTipsAtStartup));
    // The first launch of a version jumps to the tip written for it, whatever index was stored; -1
    // means that no tip names this version.
    if (FavelApp::instance().isFirstLaunchOfVersion() && mFirstTipForVersion >= 0) {
        mCurrentTip = mFirstTipForVersion;
        tipWasChanged();
    }
}

// Defined here because unique_ptr needs the complete Ui_ProTipDialog to delete it, and the header
// only declares that class.
ProTipsWindow::~ProTipsWindow() = default;

void ProTipsWindow::readTips()
{
    StartupTips read = loadStartupTips(kTipsFile, Util::getVersionCombined());
    mTips = std::move(read.tips);
    mFirstTipForVersion = read.firstTipForVersion;
    tipWasChanged();
}

void ProTipsWindow::update(float dt)
{
    if (mTips.empty())
        return;
    mImageTime += dt;
    mCurrentTip %= int(mTips.size());
    const std::string image = mTips[size_t(mCurrentTip)].imageAtTime(mImageTime);
    if (image != mCurrentImage)
        setCurrentImage(image);
}

void ProTipsWindow::nextTip()
{
    Loggin::instance()(LOG_INFO, "Protip next tip!\n");
    if (mTips.empty())
        return;
    mCurrentTip = (mCurrentTip + 1) % int(mTips.size());
    tipWasChanged();
}

void ProTipsWindow::prevTip()
{
    Loggin::instance()(LOG_INFO, "Protip previous tip!!\n");
    if (mTips.empty())
        return;
    const int count = int(mTips.size());
    // Adding the count keeps the left side from going negative: with 5 tips, index 0 gives (5 + 0
    // - 1) % 5 = 4, where -1 % 5 would be -1.
    mCurrentTip = (count + mCurrentTip - 1) % count;
    tipWasChanged();
}

void ProTipsWindow::checkBox(int state)
{
    Loggin::instance()(LOG_INFO, "Protip checkbox!  %i\n", state);
    Prefs::instance().ShowTipsAtStartup = state != 0;
    Prefs::instance().setCallback();
}

void ProTipsWindow::hideEvent(QHideEvent* event)
{
    // May equal the number of tips after the last one; the modulo on the next start turns that
    // into 0.
    Prefs::instance().CurrentStartupTip = mCurrentTip + 1;
    Prefs::instance().setCallback();
    QDockWidget::hideEvent(event);
}

QString ProTipsWindow::shownNumber() const { return mUi->mTipNumber->text(); }
QString ProTipsWindow::shownTitle() const { return mUi->mTitleText->text(); }

// Each change restarts the pictures and stores the next tip, so that closing the
// program at any point still moves the tips on by one.
void ProTipsWindow::tipWasChanged()
{
    if (mTips.empty())
        return;
    mImageTime = 0.0f;
    mCurrentTip %= int(mTips.size());
    // With the clock at zero this puts up the tip's first picture at once, without waiting for a
    // tick.
    update(0.0f);
    Prefs::instance().CurrentStartupTip = mCurrentTip + 1;
    Prefs::instance().setCallback();
    const StartupTip& tip = mTips[size_t(mCurrentTip)];
    mUi->mTextField->setText(QString::fromStdString(tip.text));
    mUi->mTitleText->setText(QString::fromStdString(tip.name));
    mUi->mTipNumber->setText(QString::asprintf("%i/%i", mCurrentTip + 1, int(mTips.size())));
    setFixedWidth(tip.imageAtTime(0.0f).empty() ? kWidthWithoutImage : kWidthWithImage);
}

void ProTipsWindow::setCurrentImage(const std::string& name)
{
    if (name == mCurrentImage)
        return;
    QWidget* widget = mUi->mImageWidget;
    widget->setStyleSheet(QString::asprintf("#%s{background-image: url(Resources/%s);}\n",
                                            widget->objectName().toLocal8Bit().constData(), name.c_str()));
    // Remembered before the file is checked, so a missing picture is logged once and not again on
    // each tick.
    mCurrentImage = name;
    const QPixmap image(QString::fromStdString("Resources/" + name));
    if (!name.empty() && image.isNull()) {
        Loggin::instance()(LOG_WARN, "Couldn't find the image Resources/%s\n", name.c_str());
        return;
    }
    if (!mImageCentreKnown) {
        // Taken before the first resize, while the widget still has its old geometry. Later
        // pictures of other sizes are placed around the same point: with the centre at (300, 200),
        // a 200 by 100 picture goes to (200, 150).
        mImageCentre = QPoint(widget->x() + widget->width() / 2, widget->y() + widget->height() / 2);
        mImageCentreKnown = true;
    }
    widget->setFixedSize(image.size());
    widget->move(mImageCentre - QPoint(image.width() / 2, image.height() / 2));
    repaint();
    widget->repaint();
}
