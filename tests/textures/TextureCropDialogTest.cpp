// The crop dialog, opened from the panel's Crop action with the dialog answered:
// what it shows, its live changes, Remove Cropping, and what Cancel and OK leave.
#include "TexturePanelFixture.h"

#include "textures/TextureCropDialog.h"

#include "ui_TextureCropDialog.h"

#include <functional>

using testsupport::ModalAnswerer;

namespace {

// Each test prepares slot 1 with useImage(), then lets crop() open the dialog, work on its form
// and close it. boxes() and cropOf() list x, y, width and height in the same order, so form and
// slot can be checked against the same numbers.
class TextureCrop : public TexturePanel {
protected:
    // Slot 1 holds an image of that size, current, its state the undo baseline.
    void useImage(int width, int height)
    {
        store().addImage(writeImage("crop.png", width, height));
        panel->updateTextures();
        // The added slot is recorded before the history is cleared; the other way round, its
        // record would remain in the list the tests check.
        app().createTextureUndoState();
        app().clearUndo();
    }
    // Runs the Crop action; work sees the dialog before it is answered.
    void crop(QMessageBox::StandardButton button, std::function<void(Ui_TextureCropDialog&)> work)
    {
        ModalAnswerer answer(button);
        // The dialog runs inside trigger(), so capturing work by reference is enough. It is
        // emptied after use and so runs once, even if the inspector is called again.
        answer.setInspector([&](QDialog& dialog) {
            if (auto* cropDialog = qobject_cast<TextureCropDialog*>(&dialog); cropDialog && work) {
                work(*cropDialog->mUi);
                work = nullptr;
            }
        });
        ui().actionCrop->trigger();
        // A count of 1 also catches an action that opened no dialog, in which case the checks
        // inside work would never have run.
        ASSERT_EQ(answer.dialogsSeen(), 1);
    }
    static std::vector<int> boxes(const Ui_TextureCropDialog& form)
    {
        return {form.mOriginXBox->value(), form.mOriginYBox->value(), form.mWidthBox->value(),
                form.mHeightBox->value()};
    }
    static std::vector<int> cropOf(const Texturer::Favture& slot)
    {
        return {slot.cropX, slot.cropY, slot.cropWidth, slot.cropHeight};
    }
};

TEST_F(TextureCrop, ShowsTheWholeImageAndCropsLiveWhileAValueChanges)
{
    useImage(300, 200);
    crop(QMessageBox::Ok, [&](Ui_TextureCropDialog& form) {
        EXPECT_EQ(boxes(form), (std::vector<int>{0, 0, 300, 200}));
        form.mWidthBox->setValue(150);
        const Texturer::Favture& slot = store().favtures[1];
        EXPECT_EQ(cropOf(slot), (std::vector<int>{0, 0, 150, 200}));
        EXPECT_EQ(slot.cropped, 1);
        // Still inside the open dialog: 150 by 200 gives 0.75, so the slot has changed before OK
        // is pressed.
        EXPECT_FLOAT_EQ(float(slot.cropWidth) / float(slot.cropHeight), 0.75f);
    });
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Modify Textures"}) << "OK leaves one record";
}

TEST_F(TextureCrop, RemoveCroppingTakesTheWholeImageAgain)
{
    useImage(40, 30);
    Texturer::Favture& slot = store().favtures[1];
    slot.cropX = 5;
    slot.cropWidth = 10;
    slot.cropHeight = 10;
    // The crop fields are written directly, so the buffer has to be rebuilt by hand; this also
    // sets the cropped flag, as 10 by 10 is less than the 40 by 30 image.
    store().updateCroppedBuffer(1);
    ASSERT_EQ(slot.cropped, 1);
    crop(QMessageBox::Ok, [](Ui_TextureCropDialog& form) { form.mResetBox->click(); });
    EXPECT_EQ(cropOf(slot), (std::vector<int>{0, 0, 40, 30}));
    EXPECT_EQ(slot.cropped, 0);
}

TEST_F(TextureCrop, CancelPutsTheCropBackExactlyAndRecordsNothing)
{
    // The crop lies beyond the form's own ranges (offsets to 1024): the boxes reach it.
    useImage(3000, 20);
    Texturer::Favture& slot = store().favtures[1];
    slot.cropX = 2000;
    slot.cropY = -3;
    slot.cropWidth = 700;
    slot.cropHeight = 12;
    store().updateCroppedBuffer(1);
    // Makes the unusual crop the baseline, so an empty history at the end means that the dialog
    // recorded nothing.
    app().createTextureUndoState();
    app().clearUndo();
    const Texturer::TextureState before = store().copyState();
    crop(QMessageBox::Cancel, [&](Ui_TextureCropDialog& form) {
        EXPECT_EQ(boxes(form), (std::vector<int>{2000, -3, 700, 12}));
        // Offset, height and then the reset all change the slot live, so Cancel has a quite
        // different crop to undo.
        form.mOriginXBox->setValue(2900);
        form.mHeightBox->setValue(5);
        form.mResetBox->click();
        EXPECT_EQ(cropOf(slot), (std::vector<int>{0, 0, 3000, 20}));
    });
    EXPECT_EQ(cropOf(slot), (std::vector<int>{2000, -3, 700, 12}));
    EXPECT_TRUE(store().copyState() == before);
    EXPECT_TRUE(undoNames().empty());
}

// With an offset of -10, buffer column c shows image column c - 10: column 9 would be -1, outside
// the image, and column 10 is 0.
TEST_F(TextureCrop, ANegativeOffsetLeavesTheLeftColumnsTransparent)
{
    useImage(64, 8);
    crop(QMessageBox::Ok, [](Ui_TextureCropDialog& form) { form.mOriginXBox->setValue(-10); });
    const Texturer::Favture& slot = store().favtures[1];
    ASSERT_EQ(slot.cropWidth, 64);
    const unsigned char* row = slot.croppedBuffer.bytes.get();
    // Four bytes to a pixel with alpha last: 9 * 4 + 3 = 39 is the alpha of column 9 in the top
    // row.
    EXPECT_EQ(row[9 * 4 + 3], 0) << "column 9 lies left of the image";
    EXPECT_EQ(row[10 * 4 + 3], 255) << "column 10 is the image's first";
}

// The dialog is built directly and given no slot; changing a box and resetting must then be
// harmless and leave slot 1 at its full width of 20.
TEST_F(TextureCrop, WithoutASlotNothingIsApplied)
{
    useImage(20, 20);
    TextureCropDialog dialog(nullptr);
    dialog.setData(nullptr);
    dialog.mUi->mWidthBox->setValue(5);
    dialog.mUi->mResetBox->click();
    EXPECT_EQ(store().favtures[1].cropWidth, 20);
}

} // namespace
