/*
 * Edits a slot's crop through four spin boxes and writes each change straight into the slot.
 * setData must come first, since without a slot the handlers do nothing; it also remembers the
 * crop for reject to restore. User edits run from valueChanged through apply to writeCrop, which
 * refreshes the store and the views. mUpdating blocks that path while the code itself fills the
 * boxes.
 */
#include "textures/TextureCropDialog.h"

#include "document/Favels.h"
#include "foundation/UtilGUIHooks.h"
#include "textures/TextureTab.h"

#include "ui_TextureCropDialog.h"

#include <algorithm>

namespace {

// The form's ranges, widened to reach across an image larger than them.
constexpr int kOffsetRange = 1024;
constexpr int kSizeRange = 9999;

} // namespace

TextureCropDialog::TextureCropDialog(QWidget* parent) : QDialog(parent), mUi(new Ui_TextureCropDialog)
{
    // The boxes exist only after setupUi, so the connections follow it.
    mUi->setupUi(this);
    connect(mUi->mResetBox, &QPushButton::clicked, this, &TextureCropDialog::buttonPressed);
    for (QSpinBox* box : {mUi->mOriginXBox, mUi->mOriginYBox, mUi->mWidthBox, mUi->mHeightBox})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) { valueChanged(v); });
}

TextureCropDialog::~TextureCropDialog() { delete mUi; }

void TextureCropDialog::setData(Texturer::Favture* slot)
{
    mSlot = slot;
    if (!slot)
        return;
    // setRange and setValue can each emit valueChanged; unguarded, a half-filled set of boxes
    // would be written into the slot. Ranges come before values because a spin box clamps to its
    // range: an image 2000 wide needs -2000 to 2000 before an offset of 1500 fits.
    mUpdating = true;
    const int width = std::max(kOffsetRange, slot->image.width), height = std::max(kOffsetRange, slot->image.height);
    mUi->mOriginXBox->setRange(-width, width);
    mUi->mOriginYBox->setRange(-height, height);
    mUi->mWidthBox->setRange(1, std::max(kSizeRange, slot->image.width));
    mUi->mHeightBox->setRange(1, std::max(kSizeRange, slot->image.height));
    mSaved = {slot->cropX, slot->cropY, slot->cropWidth, slot->cropHeight};
    showCrop(mSaved);
    mUpdating = false;
}

void TextureCropDialog::showCrop(const Crop& crop)
{
    mUi->mOriginXBox->setValue(crop.x);
    mUi->mOriginYBox->setValue(crop.y);
    mUi->mWidthBox->setValue(crop.width);
    mUi->mHeightBox->setValue(crop.height);
}

void TextureCropDialog::valueChanged(const int&)
{
    if (!mUpdating && mSlot)
        apply();
}

void TextureCropDialog::apply()
{
    writeCrop({mUi->mOriginXBox->value(), mUi->mOriginYBox->value(), mUi->mWidthBox->value(),
               mUi->mHeightBox->value()});
}

void TextureCropDialog::writeCrop(const Crop& crop)
{
    Texturer& store = FavelApp::instance().getTexturer();
    const int index = store.getCurrentIndex();
    // The dialog's slot and the store's current one both get the crop; when they are the same slot
    // it is just written twice.
    for (Texturer::Favture* slot : {mSlot, index >= 0 && index < store.slotCount() ? &store.favtures[size_t(index)]
                                                                                    : nullptr}) {
        if (!slot)
            continue;
        slot->cropX = crop.x;
        slot->cropY = crop.y;
        slot->cropWidth = crop.width;
        slot->cropHeight = crop.height;
    }
    store.updateCroppedBuffer(index);
    store.calcXforms();
    if (mTab)
        mTab->mNeedsRefresh = true;
    Util::redrawMainViewport("TextureCropDialog applied", true, false);
    Util::updateGUIValues(true);
}

void TextureCropDialog::buttonPressed()
{
    if (!mSlot || sender() != mUi->mResetBox)
        return;
    // Guarded, so the four boxes lead to one write instead of up to four. The values pass through
    // the boxes, so an image width of 0 is written as 1.
    mUpdating = true;
    showCrop({0, 0, mSlot->image.width, mSlot->image.height});
    apply();
    mUpdating = false;
}

void TextureCropDialog::accept() { QDialog::accept(); }

void TextureCropDialog::reject()
{
    // The saved crop goes back as it was, whatever the boxes can show.
    if (mSlot) {
        mUpdating = true;
        showCrop(mSaved);
        writeCrop(mSaved);
        mUpdating = false;
    }
    QDialog::reject();
}
