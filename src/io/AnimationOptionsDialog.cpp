/*
 * Edits a copy of the last export's settings, with the controls as a view of that copy. setupState
 * takes the copy from mApp.mExport and ticks the button of its type. After that buttonHit and the
 * integer valueChanged find the control through sender(), change the copy and call updateUI, which
 * redraws the form from it. Nothing here writes back to mApp.
 */
#include "io/AnimationOptionsDialog.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "ui_AnimationOptionsDialog.h"

namespace {

constexpr int kGIF = 5, kSpriteSheet = 6, kFolder = 7, kPNG = 8;
constexpr int kThroughTheLastFrame = 9999;

const char* description(int type)
{
    switch (type) {
    case kGIF: return "Animated GIF file, great for easily sharing animations.";
    case kSpriteSheet: return "Spritesheet, suitable for use in games.";
    case kFolder: return "Each frame will be its own file in the selected folder.";
    case kPNG: return "Animated PNG file, higher quality than GIF.";
    default: return "This isn't an animation mode!";
    }
}

// The result is a temporary, so constData() on it is valid only within the same full expression,
// as in the log calls below.
QByteArray nameOf(const QObject* control) { return control ? control->objectName().toUtf8() : QByteArray(); }

} // namespace

AnimationOptionsDialog::AnimationOptionsDialog(FavelApp& app, QWidget* parent)
    : ZwSlottedDialog(parent), ui(new Ui::AnimationOptionsDialog), mApp(app)
{
    ui->setupUi(this);
    for (QObject* control : {static_cast<QObject*>(ui->mGIFBox), static_cast<QObject*>(ui->mSpriteSheetBox),
                             static_cast<QObject*>(ui->mPNGBox), static_cast<QObject*>(ui->mOptimizeBox),
                             static_cast<QObject*>(ui->mFolderBox), static_cast<QObject*>(ui->mRowsBox),
                             static_cast<QObject*>(ui->mFirstFrameBox), static_cast<QObject*>(ui->mLastFrameBox)})
        hookup(control);
    setFixedSize(size());
    setupState();
}

AnimationOptionsDialog::~AnimationOptionsDialog() = default;

void AnimationOptionsDialog::setupState()
{
    settings = mApp.mExport.settings;
    switch (settings.type) {
    case kPNG: ui->mPNGBox->setChecked(true); break;
    case kFolder: ui->mFolderBox->setChecked(true); break;
    case kGIF: ui->mGIFBox->setChecked(true); break;
    // A type without a button here, such as that of a still image, turns into a sprite sheet in
    // the copy too.
    default:
        settings.type = kSpriteSheet;
        ui->mSpriteSheetBox->setChecked(true);
    }
    updateUI();
    // updateUI has cleared the flag on its way out, so it is set again; otherwise filling the rows
    // box would count as an edit and set reservedFlag1.
    mUpdating = true;
    ui->mRowsBox->setValue(settings.sheetRows);
    ui->mRowsBox->setMaximum(mApp.getNumAnimationFrames());
    mUpdating = false;
}

void AnimationOptionsDialog::updateUI()
{
    mUpdating = true;
    const int type = settings.type, frames = mApp.getNumAnimationFrames();
    ui->mSpriteSheetOptions->setVisible(type == kSpriteSheet);
    ui->mInfoLabel->setText(description(type));
    ui->mOptimizeBox->setVisible(type == kGIF || type == kPNG);
    ui->mOptimizeBox->setChecked(settings.optimize);
    for (QSpinBox* box : {ui->mFirstFrameBox, ui->mLastFrameBox}) {
        box->setMinimum(1);
        box->setMaximum(frames);
    }
    // The settings count frames from 0 and the boxes from 1. A lastFrame of 9999 asks for 10000,
    // which the box cuts to its maximum, so with 24 frames it shows 24. The maximum must therefore
    // be set first.
    ui->mFirstFrameBox->setValue(settings.firstFrame + 1);
    ui->mLastFrameBox->setValue(settings.lastFrame + 1);
    mUpdating = false;
}

void AnimationOptionsDialog::buttonHit()
{
    if (mUpdating)
        return;
    QObject* control = sender();
    Loggin::instance()(LOG_ECHO, "Animation Dialog:  %s\n", nameOf(control).constData());
    if (control == ui->mGIFBox)
        settings.type = kGIF;
    else if (control == ui->mPNGBox)
        settings.type = kPNG;
    else if (control == ui->mSpriteSheetBox)
        settings.type = kSpriteSheet;
    else if (control == ui->mFolderBox)
        settings.type = kFolder;
    updateUI();
}

void AnimationOptionsDialog::valueChanged(const int& value)
{
    if (mUpdating)
        return;
    QObject* control = sender();
    Loggin::instance()(LOG_ECHO, "Animation Dialog:  %s (%i)\n", nameOf(control).constData(), value);
    if (control == ui->mOptimizeBox)
        settings.optimize = value != 0;
    else if (control == ui->mFirstFrameBox)
        settings.firstFrame = value - 1;
    else if (control == ui->mLastFrameBox)
        settings.lastFrame = value == mApp.getNumAnimationFrames() ? kThroughTheLastFrame : value - 1;
    // These two lines run for every control, so the rows are read from their box and not from
    // value, which may belong to another control.
    settings.reservedFlag1 = true;
    settings.sheetRows = ui->mRowsBox->value();
    updateUI();
}

void AnimationOptionsDialog::valueChanged(const double& value)
{
    if (mUpdating)
        return;
    Loggin::instance()(LOG_ECHO, "Animation Dialog:  %s (%.2f)\n", nameOf(sender()).constData(), value);
}
