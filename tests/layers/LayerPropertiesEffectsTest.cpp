// The layer properties dialog's Blending page and post effects, offscreen: adding,
// reordering, removing and switching effects, the add menu's shape, blend modes and
// their kept parameters, a blend shader that is not loaded, and the list's drag data.
#include "document/Locator.h"
#include "layers/PFXListWidget.h"
#include "layers/ShaderPropertiesWidget.h"
#include "layers/ZwDropButton.h"
#include "panels/DragOrigin.h"
#include "render/RenderPipeline.h"

#include "LayerPropertiesFixture.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// The post-effect list's drag data for those rows.
class DragSource : public PFXListWidget {
public:
    using PFXListWidget::mimeData;
};

// Asks the list for the drag data of the given rows and takes ownership of it. The result can be
// null when no rows are given, so callers check it first.
std::unique_ptr<QMimeData> dragData(PFXListWidget& list, std::initializer_list<int> rows)
{
    QList<QListWidgetItem*> items;
    for (int r : rows)
        items << list.item(r);
    return std::unique_ptr<QMimeData>(static_cast<DragSource&>(list).mimeData(items));
}

const std::string& overlayName() { return FavelApp::instance().getRenderPipeline().compositing().mOverlayShaderName; }

// Lists a menu's entries in order and puts "menu " before those that open a submenu, so one
// comparison covers both the texts and the shape.
std::vector<std::string> entries(const QMenu& menu)
{
    std::vector<std::string> texts;
    for (QAction* action : menu.actions())
        texts.push_back((action->menu() ? "menu " : "") + action->text().toStdString());
    return texts;
}

} // namespace

TEST_F(LayerProperties, AnAddedEffectIsAppendedSelectedAtItsDefaultsAndSnapshotted)
{
    open();
    addEffect("Blur");
    addEffect("Tint");
    EXPECT_EQ(effectNames(layer()), (std::vector<std::string>{"Blur", "Tint"}));
    // The new effect is selected in its own list and the top list drops its selection to -1. The
    // two lists act as one choice of page, so only one of them has a current row.
    EXPECT_EQ(ui().mPostEffectList->currentRow(), 1);
    EXPECT_EQ(ui().mTopList->currentRow(), -1);
    EXPECT_FALSE(ui().mShaderArea->isHidden());
    ASSERT_TRUE(dialog->effectEditor()->shader);
    EXPECT_EQ(dialog->effectEditor()->shader->mShortName, "Tint");
    // The stored effect must already hold the shader's default colour, though nothing was edited
    // yet.
    EXPECT_EQ(layer().mPostEffects[1]->getProperty("Shade")->values[0], QMath::Vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(dialog->snapshots().size(), 2u);
    EXPECT_EQ(overlayName(), "Tint");
    // Two effects gave two snapshots. Undo goes back to the one taken after Blur was added, which
    // also restores the page shown then, row 0.
    dialog->undo();
    EXPECT_EQ(effectNames(layer()), (std::vector<std::string>{"Blur"}));
    EXPECT_EQ(listNames(), (std::vector<std::string>{"Blur"}));
    EXPECT_EQ(ui().mPostEffectList->currentRow(), 0) << "the page of the snapshot before";
}

TEST_F(LayerProperties, MovingTheThirdEffectToTheTopSendsTwoZeroOne)
{
    open();
    for (const char* name : {"Blur", "Sharpen", "Tint"})
        addEffect(name);
    // Moves one row, row 2, in front of row 0. In terms of old positions the new order is 2, 0, 1:
    // Tint, Blur, Sharpen.
    ASSERT_TRUE(ui().mPostEffectList->model()->moveRows(QModelIndex(), 2, 1, QModelIndex(), 0));
    // Lets pending events run before the layer and the list are compared, since the list may be
    // filled again after the move has returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(effectNames(layer()), (std::vector<std::string>{"Tint", "Blur", "Sharpen"}));
    EXPECT_EQ(listNames(), effectNames(layer()));
    // Each item stores its own position in this role, so the numbers have to be renewed after a
    // move and read 0, 1, 2 again.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(ui().mPostEffectList->item(r)->data(Qt::AccessibleDescriptionRole).toInt(), r);
    // Three additions and one move; a reorder counts as a single step.
    EXPECT_EQ(dialog->snapshots().size(), 4u);
}

TEST_F(LayerProperties, RemovingSelectsTheNextRowAndTheLastLeavesAnEmptyEditor)
{
    open();
    for (const char* name : {"Blur", "Sharpen", "Tint"})
        addEffect(name);
    // Row 1 is Sharpen. Once it is gone Tint slides up into row 1 and becomes the selected effect,
    // with its shader in the editor.
    ui().mPostEffectList->setCurrentRow(1);
    ui().mMinusButton->click();
    EXPECT_EQ(effectNames(layer()), (std::vector<std::string>{"Blur", "Tint"}));
    EXPECT_EQ(ui().mPostEffectList->currentRow(), 1);
    EXPECT_EQ(dialog->effectEditor()->shader->mShortName, "Tint");
    // Tint is now the last row and has no successor, so the selection goes to -1 and the editor
    // loses its shader. Blur is not selected in its place, which is what makes the third click
    // remove nothing.
    ui().mMinusButton->click();
    EXPECT_EQ(effectNames(layer()), (std::vector<std::string>{"Blur"}));
    EXPECT_EQ(ui().mPostEffectList->currentRow(), -1);
    EXPECT_EQ(dialog->effectEditor()->shader, nullptr);
    ui().mMinusButton->click();
    EXPECT_EQ(effectNames(layer()), (std::vector<std::string>{"Blur"})) << "nothing selected, nothing removed";
}

TEST_F(LayerProperties, AnEffectDroppedOnTheTrashIsRemovedAndTheListFollowsTheLayer)
{
    open();
    for (const char* name : {"Blur", "Sharpen"})
        addEffect(name);
    ui().mPostEffectList->setCurrentRow(0);
    // The list's own drag data, dropped on the trash, which takes it whatever it holds.
    std::unique_ptr<QMimeData> data = dragData(*ui().mPostEffectList, {0});
    ASSERT_TRUE(data);
    // Names the list as the origin of the drag, as no real drag is running to supply one. It has
    // to stay alive across both events below.
    DragOrigin::SyntheticSource source(ui().mPostEffectList);
    // Qt sends an enter event before a drop, and the test keeps that order. Both events must be
    // accepted.
    QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ui().mMinusButton, &enter);
    QDropEvent dropped(QPointF(2, 2), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(ui().mMinusButton, &dropped);
    EXPECT_TRUE(enter.isAccepted() && dropped.isAccepted());
    EXPECT_EQ(effectNames(layer()), (std::vector<std::string>{"Sharpen"}));
    // The list's own drag may put rows back after the drop; the late rebuilds undo that.
    new QListWidgetItem("Blur", ui().mPostEffectList);
    dialog->button2();
    // The stray "Blur" row added by hand is gone again: the list is filled from the layer, which
    // holds only Sharpen.
    EXPECT_EQ(listNames(), effectNames(layer()));
}

TEST_F(LayerProperties, UncheckingDisablesAnEffectAndDialogUndoChecksItAgain)
{
    open();
    addEffect("Blur");
    // The check box switches the effect off but leaves it in the layer, so the effect count stays
    // at 1.
    ui().mPostEffectList->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(layer().mPostEffects[0]->enabled);
    EXPECT_EQ(effectNames(layer()).size(), 1u);
    // Undo has to reach both sides, the layer's enabled flag and the check mark in the list.
    dialog->undo();
    EXPECT_TRUE(layer().mPostEffects[0]->enabled);
    EXPECT_EQ(ui().mPostEffectList->item(0)->checkState(), Qt::Checked);
}

TEST_F(LayerProperties, OneCategoryGivesAFlatMenuAndSeveralSubmenus)
{
    open();
    // While the effects differ in category, the named one becomes a submenu after the plain
    // entries. Blur is inside "Softening" and so is not listed at this level.
    EXPECT_EQ(entries(*dialog->addEffectMenu()), (std::vector<std::string>{"Sharpen", "Tint", "menu Softening"}));
    // With every effect in the same category a submenu would be the only entry, so the menu lists
    // the effects directly. The dialog is opened again to build the menu from the new categories.
    for (const auto& effect : effects)
        effect->mCategory = "Softening";
    open();
    EXPECT_EQ(entries(*dialog->addEffectMenu()), (std::vector<std::string>{"Blur", "Sharpen", "Tint"}));
}

TEST_F(LayerProperties, ABlendModeLeftAndChosenAgainKeepsItsParameters)
{
    open();
    dialog->jumpToBlendMode();
    EXPECT_FALSE(ui().mBlendWidget->isHidden());
    ShaderPropertiesWidget& editor = *ui().mBlendPropertiesWidget;
    ASSERT_EQ(editor.shader, blends[0].get());
    // Changes the editor's copy of the properties and then emits the signal by hand. Without the
    // signal the layer would not learn of the new value.
    editor.properties.getProperty("Amount")->values.set(0, QMath::Vec4(0.9f, 0, 0, 0));
    editor.emitValuesChanged();
    EXPECT_FLOAT_EQ(layer().getPropertiesForBlendShader("Normal").getProperty("Amount")->getValue(2.0f, nullptr).x,
                    0.9f);
    ui().mBlendModeBox->setCurrentText("Screen");
    EXPECT_EQ(layer().mStatic.blendMode, "Screen");
    EXPECT_EQ(editor.shader, blends[1].get());
    // Screen starts at its own 0.5 and does not take over the 0.9 set for Normal, even though both
    // parameters are called "Amount".
    EXPECT_FLOAT_EQ(editor.properties.getProperty("Amount")->values[0].x, 0.5f);
    EXPECT_EQ(overlayName(), "Screen");
    ui().mBlendModeBox->setCurrentText("Normal");
    // The value was kept on the layer under the mode's name, so choosing Normal again brings 0.9
    // back.
    EXPECT_FLOAT_EQ(editor.properties.getProperty("Amount")->values[0].x, 0.9f);
}

TEST_F(LayerProperties, ABlendShaderThatIsNotLoadedShowsItsNameWithAnEmptyEditor)
{
    // Set before the dialog opens, as a document would bring it along when it names a shader that
    // is not loaded.
    layer().mStatic.blendMode = "Dodge";
    open();
    dialog->jumpToBlendMode();
    EXPECT_EQ(ui().mBlendModeBox->currentText(), "Dodge (missing)");
    EXPECT_EQ(ui().mBlendPropertiesWidget->shader, nullptr);
    // Changes an unrelated static value while the missing mode is on display. That write must not
    // replace the stored "Dodge" with the text of the box or with a loaded mode.
    ui().mHalftoneBox->setChecked(true);
    EXPECT_EQ(layer().mStatic.blendMode, "Dodge") << "the name stays until another mode is picked";
    ui().mBlendModeBox->setCurrentText("Screen");
    EXPECT_EQ(layer().mStatic.blendMode, "Screen");
    // The "(missing)" entry exists only while the layer uses that mode. After the switch the two
    // loaded modes remain.
    EXPECT_EQ(ui().mBlendModeBox->findText("Dodge (missing)"), -1);
    EXPECT_EQ(ui().mBlendModeBox->count(), 2);
}

TEST_F(LayerProperties, ADraggedEffectCarriesItsLocator)
{
    open();
    for (const char* name : {"Blur", "Sharpen"})
        addEffect(name);
    std::unique_ptr<QMimeData> data = dragData(*ui().mPostEffectList, {1});
    ASSERT_TRUE(data);
    const Locator locator(data->data("LocatorData").toStdString());
    EXPECT_EQ(locator.kind, Locator::Property);
    EXPECT_EQ(locator.layer, 0);
    // Effects are numbered after the built-in rows, so the effect in list row 1 is property
    // FirstPostEffectRow + 1.
    EXPECT_EQ(locator.property, Layer::FirstPostEffectRow + 1);
    // The drag stands for the effect as a whole and not for a key of it, so the frame is -1.
    EXPECT_EQ(locator.frame, -1);
    // With no rows, either no data at all or data without a locator will do; the check allows
    // both.
    std::unique_ptr<QMimeData> none = dragData(*ui().mPostEffectList, {});
    EXPECT_FALSE(none && none->hasFormat("LocatorData"));
}
