// The Document Properties dialog on a small document: live edits, what OK keeps as
// one undo state, what Cancel puts back, and the line preview it forces on.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "panels/DocumentSettingsWidget.h"
#include "support/SmallDocument.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QSpinBox>

#include <memory>

namespace {

class DocumentProperties : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        // The 6 x 6 canvas is set before the undo baselines are taken, so undoing an edit leads
        // back to width 6.
        app().getDocData().setCanvasRect(0, 0, 6, 6);
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        // This preference is a global that outlives a test, so each one starts from a known value.
        Prefs::instance().HQLinePreview = false;
    }

    // Tests open the dialog themselves because it reads the document and the preference as it
    // opens; both must be prepared before this call. find() needs the dialog to exist.
    void open() { dialog = std::make_unique<DocumentSettingsWidget>(nullptr); }

    template <typename T>
    T* find(const char* name) const
    {
        T* control = dialog->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static DocData& doc() { return app().getDocData(); }

    int settingsRecords() const
    {
        int n = 0;
        for (const Record& r : records())
            n += r.name == "Change Document Settings";
        return n;
    }

    // Width 4, grid width 0.25, border trimming off.
    void edit()
    {
        find<QSpinBox>("mWidthBox")->setValue(4);
        // The slider counts thousandths, so 250 stores 0.25.
        find<QSlider>("mOutlineWidthSlider")->setValue(250);
        // A click flips the box, so the stored result depends on the start: exportBorders 1 ends
        // at 0.
        find<QCheckBox>("mBorderBox")->click();
    }

    std::unique_ptr<DocumentSettingsWidget> dialog;
};

TEST_F(DocumentProperties, EditsApplyLiveWithTheLinePreviewOn)
{
    doc().exportBorders = 1;
    open();
    EXPECT_TRUE(Prefs::instance().HQLinePreview);
    // The box is the inverse of the field: exportBorders 1 shows as unchecked.
    EXPECT_FALSE(find<QCheckBox>("mBorderBox")->isChecked());
    edit();
    EXPECT_EQ(doc().canvasWidth(), 4);
    EXPECT_FLOAT_EQ(doc().outlineWidth, 0.25f);
    EXPECT_EQ(find<QDoubleSpinBox>("mOutlineWidthSpinner")->text(), "0.250");
    EXPECT_EQ(doc().exportBorders, 0) << "Fav Border checked keeps no border";
    find<QCheckBox>("mBorderBox")->click();
    EXPECT_EQ(doc().exportBorders, 1);
    find<QSpinBox>("mWidthBox")->setValue(100);
    EXPECT_EQ(doc().canvasWidth(), kSide) << "the canvas stays inside the grid";
}

TEST_F(DocumentProperties, OKKeepsTheEditsAsOneUndoState)
{
    open();
    edit();
    dialog->accept();
    EXPECT_FALSE(Prefs::instance().HQLinePreview);
    // Three controls were changed, yet accept() leaves a single record, and one undo takes back
    // width and grid width together.
    EXPECT_EQ(settingsRecords(), 1);
    EXPECT_EQ(doc().canvasWidth(), 4);
    app().undo(true);
    EXPECT_EQ(doc().canvasWidth(), 6);
    EXPECT_FLOAT_EQ(doc().outlineWidth, 0.05f);
}

TEST_F(DocumentProperties, CancelRestoresItsThreeSettingsOnly)
{
    // Starting from true shows that closing puts back the earlier preference instead of plainly
    // switching it off.
    Prefs::instance().HQLinePreview = true;
    open();
    edit();
    // A change the dialog did not make stays.
    doc().glowRadius = 11.0f;
    dialog->reject();
    EXPECT_TRUE(Prefs::instance().HQLinePreview);
    EXPECT_EQ(doc().canvasWidth(), 6);
    EXPECT_FLOAT_EQ(doc().outlineWidth, 0.05f);
    EXPECT_EQ(doc().exportBorders, 0);
    EXPECT_FLOAT_EQ(doc().glowRadius, 11.0f);
    EXPECT_EQ(settingsRecords(), 0);
}

TEST_F(DocumentProperties, AWideCanvasOpensAtTheBoxLimitAndChangesOnlyWhenEdited)
{
    testsupport::GridSize wide;
    // Width edits are held to the grid's side, so the grid must grow before a width of 300 can be
    // stored.
    wide.set(600);
    doc().setCanvasRect(0, 0, 600, 20);
    open();
    auto* width = find<QSpinBox>("mWidthBox");
    // The box stops at 512 while the document keeps 600. Cancel must therefore restore the
    // remembered 600, not the number shown.
    EXPECT_EQ(width->value(), 512);
    EXPECT_EQ(doc().canvasWidth(), 600) << "nothing changes before an edit";
    width->setValue(300);
    EXPECT_EQ(doc().canvasWidth(), 300);
    dialog->reject();
    EXPECT_EQ(doc().canvasWidth(), 600);
    // The grid shrinks again after reject(), which still needs room for 600.
    wide.restore();
}

} // namespace
