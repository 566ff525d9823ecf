// What the rows show: the delegate's cells by pixels (selection frames, cel pictures
// or dots, key marks, tween icons, the veil, the loop-back column), row heights, the
// row widgets' buttons and what they send, and the name label's rename box.
#include "layers/LayerTreeFixture.h"

#include "document/Cel.h"
#include "files/UndoField.h"
#include "layers/LayerItemDelegate.h"
#include "layers/LayerTreeLayerWidget.h"
#include "layers/LayerTreePropertyWidget.h"
#include "layers/ZwDoubleClickLabel.h"
#include "support/ModalAnswerer.h"
#include "ui_LayerDisplay.h"
#include "ui_PropertyDisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// Paints single cells through the trees' delegates into small images and compares chosen pixels
// with the colours below and those of the fake timeline. The setup gives one layer ten frames and
// a key cel at frame 0, so frame 0 stands for a key and later frames for held ones. Other tests
// click the buttons of the row widgets and read what reached the timeline from mTimeline.hits, or
// send key and mouse events to the name label. Document settings and key flags are often changed
// directly, and a refresh is called where rows, columns or widgets have to follow.
const QColor kAccent(255, 0, 255);
const QColor kBackground(40, 40, 40);
const QColor kGrey(100, 100, 100);
const QColor kPicture(0, 200, 0);
// White at alpha 128 over the background.

// A colour under the fake's veil, white at alpha 128.
QColor veiled(QColor c)
{
    // Blends one channel towards white and rounds: 40 gives 40 + 215 * 128 / 255 = 147.9, so 148,
    // and the picture's green of 200 gives 228.
    const auto channel = [](int v) { return int(v + (255 - v) * (128.0 / 255.0) + 0.5); };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// Each channel may differ by the tolerance, which absorbs rounding in the blending; alpha is not
// compared.
bool near(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Looks at every pixel until one matches, so a false result means the colour is nowhere in the
// cell. The tolerance is 1, tighter than near's default, to keep similar colours apart.
bool shows(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), colour, 1))
                return true;
        }
    }
    return false;
}

class LayerTreeRows : public LayerTreeFixture {
protected:
    // The frame count is set before the rebuild and the trees are made last, so they start with a
    // name column and ten frame columns.
    void SetUp() override
    {
        LayerTreeFixture::SetUp();
        mLayer = add(Layer::LayerPlain, -1, "L");
        app().setNumAnimationFrames(10);
        app().rebuildFramesAndLayers();
        app().justAddCel(mLayer->mNumber, 0, Cel::FavelCel);
        makeTrees();
    }

    // One cell of a tree painted by its delegate onto black, at the size given.
    QImage cell(ZwLayerTree& tree, const QModelIndex& index, QSize size = {30, 40}, bool selected = false)
    {
        QImage image(size, QImage::Format_ARGB32);
        // A known fill keeps pixels the delegate leaves alone the same from one call to the next,
        // so two images can be compared.
        image.fill(Qt::black);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        // This fills the rectangle and state from the widget too, so both are set again after it;
        // otherwise focus or the widget's own size would get into the picture.
        option.initFrom(&tree);
        option.rect = QRect(QPoint(0, 0), size);
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        tree.itemDelegate()->paint(&painter, option, index);
        return image;
    }

    QImage frameCell(LayerRow* row, int frame, QSize size = {30, 40})
    {
        return cell(*mCelTable, indexOf(*mCelTable, row, frame), size);
    }

    Layer* mLayer = nullptr;
};

TEST_F(LayerTreeRows, ASelectedNameCellShowsOnlyTheAccentFrame)
{
    const QModelIndex name = indexOf(*mLayerTree, mLayer);
    // The same cell is painted twice with only the selected state changed, so any difference
    // between the images is the selection's.
    const QImage plain = cell(*mLayerTree, name, {60, 20});
    const QImage picked = cell(*mLayerTree, name, {60, 20}, true);
    EXPECT_FALSE(shows(plain, kAccent));
    // In a cell 60 wide, a 3-pixel pen centred on x = 0 reaches -1 to 1, leaving 0 and 1 visible;
    // centred on 57 it covers 56 to 58, and 59 stays as it was.
    const int mid = 10;
    // The 3-pixel pen runs along the cell's left edge and 3 pixels inside its right edge.
    for (int x : {0, 1, 56, 57, 58})
        EXPECT_TRUE(near(picked.pixelColor(x, mid), kAccent)) << x;
    for (int x : {3, 30, 54, 59})
        EXPECT_EQ(picked.pixelColor(x, mid), plain.pixelColor(x, mid)) << "no highlight inside or past the frame " << x;
    // The top and bottom runs of the frame, at the first and last of the 20 pixel rows.
    EXPECT_TRUE(near(picked.pixelColor(30, 0), kAccent) && near(picked.pixelColor(30, 19), kAccent));
}

TEST_F(LayerTreeRows, FrameCellsShowPicturesKeysAndTheVeil)
{
    // Three points tell the parts of a 30 by 40 cell apart: (15, 20) is the centre where pictures
    // go, (0, 0) the border, and (3, 3) lies inside the border but off the picture, so it shows
    // the background or its veil.
    const QImage key = frameCell(mLayer, 0);
    EXPECT_TRUE(near(key.pixelColor(15, 20), kPicture)) << "the layer's picture, centred";
    EXPECT_TRUE(near(key.pixelColor(0, 0), kGrey)) << "a 1-pixel grey border";
    EXPECT_TRUE(near(key.pixelColor(3, 3), kBackground)) << "a key cell is not veiled";
    // The only cel is at frame 0, so frame 4 has no key of its own.
    const QImage held = frameCell(mLayer, 4);
    EXPECT_TRUE(near(held.pixelColor(3, 3), veiled(kBackground))) << "a frame without a key is veiled";

    app().getDocData().propertyLooping = 1;
    // The extra column exists in the model only after a refresh.
    refresh(false);
    // Row 1 is the layer, under the Document Properties row. Column 0 is the name and columns 1 to
    // 10 are frames 0 to 9, so 11 is the loop-back column.
    const QImage loopBack = cell(*mCelTable, mCelTable->layerModel()->index(1, 11), {30, 40});
    EXPECT_TRUE(near(loopBack.pixelColor(3, 3), kBackground)) << "the loop-back column is never veiled";
    EXPECT_TRUE(near(loopBack.pixelColor(15, 20), FakeTimeline::markColour(LayerTreeTimeline::LoopRewind)));

    // No refresh comes between this and the painting: the mark on the last frame follows the
    // document's setting directly. Frame 8, one before the last, keeps its picture.
    app().getDocData().propertyLooping = 2;
    const QColor approach = FakeTimeline::markColour(LayerTreeTimeline::LoopApproach);
    EXPECT_TRUE(near(frameCell(mLayer, 9).pixelColor(15, 20), veiled(approach))) << "on the last frame, under the veil";
    EXPECT_TRUE(near(frameCell(mLayer, 8).pixelColor(15, 20), veiled(kPicture)));
}

TEST_F(LayerTreeRows, PropertyKeyDotsNeedThirtyPixels)
{
    ShaderProperties* glow = mLayer->getProperty(Layer::GlowRow);
    glow->animated = true;
    // Frame 3 has a property key but no cel, so the cell is veiled and the dots are looked for in
    // the veiled accent.
    glow->keyFlags[3] = 1;
    ASSERT_TRUE(mLayer->hasPropertyKeysAtFrame(3));
    // Samples two dots measured from the right and bottom edges: at height 30 these are the points
    // (15, 25) and (25, 25). Both must be there.
    const auto dotAt = [&](int height) {
        const QImage image = frameCell(mLayer, 3, {30, height});
        return near(image.pixelColor(30 - 16 + 1, height - 6 + 1), veiled(kAccent)) &&
               near(image.pixelColor(30 - 6 + 1, height - 6 + 1), veiled(kAccent));
    };
    EXPECT_TRUE(dotAt(30));
    EXPECT_FALSE(dotAt(29));
    // Height 40 is enough for the dots, so only the expansion can take them away.
    mLayer->expanded = true;
    EXPECT_FALSE(dotAt(40)) << "an expanded row shows its property rows instead";
}

TEST_F(LayerTreeRows, PropertyRowsShowKeyBlocksAndTweens)
{
    ShaderProperties* glow = mLayer->getProperty(Layer::GlowRow);
    // Keys stand at frames 0 and 5, with a tween at 5, while the set is not yet animated. The key
    // block is recognised by grey at (3, 3).
    glow->keyFlags[0] = 1;
    glow->keyFlags[5] = 1;
    glow->tweens[5] = 3;
    EXPECT_TRUE(near(frameCell(glow, 0).pixelColor(3, 3), kGrey)) << "frame 0's key";
    EXPECT_FALSE(near(frameCell(glow, 5).pixelColor(3, 3), kGrey)) << "an unanimated set shows frame 0's key only";
    // The tween icon must go along with its key block, so the whole cell is searched for it.
    EXPECT_FALSE(shows(frameCell(glow, 5), FakeTimeline::tweenColour(3)));
    EXPECT_TRUE(near(frameCell(glow, 4).pixelColor(3, 3), kBackground)) << "property rows are never veiled";

    // The flags from above are still there; switching the set to animated is enough to bring out
    // frame 5's key and tween.
    glow->animated = true;
    const QImage keyed = frameCell(glow, 5);
    EXPECT_TRUE(near(keyed.pixelColor(3, 3), kGrey));
    EXPECT_TRUE(near(keyed.pixelColor(15, 20), FakeTimeline::tweenColour(3))) << "the key's tween, centred";
}

TEST_F(LayerTreeRows, DotsMode)
{
    // Set on the fake timeline and read at the next painting, so the cells need no refresh.
    mTimeline.dots = true;
    const QImage key = frameCell(mLayer, 0);
    EXPECT_TRUE(near(key.pixelColor(15, 20), FakeTimeline::markColour(LayerTreeTimeline::CelFilled)));
    EXPECT_FALSE(shows(key, kPicture)) << "no pictures in dots mode";
    EXPECT_TRUE(near(frameCell(mLayer, 4).pixelColor(15, 20), FakeTimeline::markColour(LayerTreeTimeline::CelEmpty)));
    EXPECT_TRUE(near(frameCell(mLayer, 4).pixelColor(3, 3), kBackground)) << "no veil either";
}

TEST_F(LayerTreeRows, ASelectedFrameCellIsFramedInside)
{
    const QImage picked = cell(*mCelTable, indexOf(*mCelTable, mLayer, 0), {30, 40}, true);
    // In a cell 30 wide the frame shows at x = 1 and x = 28, so it keeps close to both sides,
    // unlike the name cell's frame, which stops short of the right edge. At x = 4 the line has
    // ended.
    EXPECT_TRUE(near(picked.pixelColor(1, 20), kAccent));
    EXPECT_TRUE(near(picked.pixelColor(28, 20), kAccent));
    EXPECT_FALSE(near(picked.pixelColor(4, 20), kAccent));
}

TEST_F(LayerTreeRows, AnExpandedGroupIsTwentyHighInBothTreesWithoutPictures)
{
    Layer* group = add(Layer::LayerGroup, -1, "G");
    // The group's number is the parent given here, so the group has a child with rows of its own.
    add(Layer::LayerPlain, group->mNumber, "inside");
    app().rebuildFramesAndLayers();
    refresh(false);
    mLayerTree->show();
    mCelTable->show();
    // Looks the index up at each call, because a refresh in between may have rebuilt the rows.
    const auto height = [&](ZwLayerTree& tree) { return tree.visualRect(indexOf(tree, group)).height(); };
    ASSERT_TRUE(group->expanded) << "a new group starts open";
    EXPECT_EQ(height(*mLayerTree), 20);
    EXPECT_EQ(height(*mCelTable), 20);
    // An open group leaves the picture to the rows inside it, so its own cell must not show one
    // even at frame 0.
    EXPECT_FALSE(shows(frameCell(group, 0), veiled(kPicture)));
    EXPECT_EQ(mLayerTree->visualRect(indexOf(*mLayerTree, mLayer)).height(), mTimeline.rowHeight)
        << "a plain layer keeps the timeline's row height";
    // Calls the base class's collapse by name, past any version the tree has of its own, so the
    // flag and the heights have to follow from the view's signal and the refresh.
    mLayerTree->QTreeView::collapse(indexOf(*mLayerTree, group)); // as a click on the branch does
    refresh(false);
    EXPECT_FALSE(group->expanded);
    EXPECT_EQ(height(*mLayerTree), mTimeline.rowHeight);
    EXPECT_EQ(height(*mCelTable), mTimeline.rowHeight);
    EXPECT_TRUE(shows(frameCell(group, 0), veiled(kPicture))) << "a group without a key, veiled";
}

TEST_F(LayerTreeRows, WithoutATimelineCellsKeepTheirBackground)
{
    // From here no timeline answers the delegate, so it has to give a fixed size and paint without
    // asking for pictures or borders.
    LayerTreeTimeline::install(nullptr);
    const QModelIndex index = indexOf(*mCelTable, mLayer, 0);
    EXPECT_EQ(mCelTable->itemDelegate()->sizeHint(QStyleOptionViewItem(), index), QSize(180, 500));
    const QImage image = cell(*mCelTable, index);
    EXPECT_FALSE(shows(image, kPicture));
    EXPECT_FALSE(shows(image, kGrey));
}

TEST_F(LayerTreeRows, LayerRowButtonsShowTheLayerAndSendItsNumber)
{
    Layer* other = add(Layer::LayerPlain, -1, "other");
    // The three flags are set before the refresh, whose row widget has to pick them up.
    other->mStatic.visible = false;
    other->mStatic.locked = true;
    other->mStatic.onionSkin = true;
    app().rebuildFramesAndLayers();
    refresh(false);
    auto* widget = qobject_cast<LayerTreeLayerWidget*>(mLayerTree->indexWidget(indexOf(*mLayerTree, other)));
    // Stops the test before the form is used if the row has no widget or one of another kind.
    ASSERT_NE(widget, nullptr);
    Ui_LayerDisplay& form = widget->form();
    EXPECT_FALSE(form.mActiveBox->isChecked());
    EXPECT_TRUE(form.mLockBox->isChecked());
    EXPECT_TRUE(form.mOnionSkinBox->isChecked());
    EXPECT_EQ(form.mNameLabel->text(), "other");
    EXPECT_EQ(form.mActiveBox->property("LayerID").toInt(), other->mNumber);
    EXPECT_TRUE(mTimeline.hits.empty()) << "a refresh's changes reach the timeline while it ignores them";
    // The layer starts invisible and locked, so each click turns its box over: visibility sends a
    // last number of 1, the lock a last number of 0.
    form.mActiveBox->click();
    form.mLockBox->click();
    const std::vector<std::string> sent = {"MasterViz " + std::to_string(other->mNumber) + " 0 1",
                                           "MasterLock " + std::to_string(other->mNumber) + " 0 0"};
    EXPECT_EQ(mTimeline.hits, sent);
    // isHidden reads the widget's own flag, so the answer holds although the tree is not on
    // screen.
    EXPECT_TRUE(form.mOnionSkinBox->isHidden()) << "onion skins belong to the timeline view";
    app().getDocData().showTimeline = 1;
    // Changing the document alone does not alter the widget; it looks at the timeline setting
    // again when it is updated from its layer.
    widget->updateFromLayer(other);
    EXPECT_FALSE(form.mOnionSkinBox->isHidden());
    EXPECT_FALSE(form.mClipIcon->isVisibleTo(widget));
}

TEST_F(LayerTreeRows, PropertyRowButtonsAndTheRootCog)
{
    // The mask takes a row under the layer but no property index, so from here on row numbers and
    // property indices differ.
    addMask(mLayer);
    ShaderProperties effect;
    effect.name = "Blur";
    mLayer->addPostShader(effect);
    // The five sets before it have the indices 0 to 4, so the first added effect is number 5.
    ShaderProperties* blur = mLayer->getProperty(5);
    blur->animated = true;
    app().rebuildFramesAndLayers();
    refresh(true);
    mLayerTree->expand(indexOf(*mLayerTree, mLayer)); // rows get their widgets as they show
    auto* widget =
        qobject_cast<LayerTreePropertyWidget*>(mLayerTree->indexWidget(indexOf(*mLayerTree, blur)));
    ASSERT_NE(widget, nullptr);
    Ui_PropertyDisplay& form = widget->form();
    EXPECT_EQ(form.mNameLabel->text(), "Blur");
    EXPECT_TRUE(form.mActiveBox->isChecked());
    EXPECT_TRUE(form.mAnimatedBox->isChecked());
    EXPECT_EQ(form.mActiveBox->property("PropertyID").toInt(), 5) << "the set's index, the mask's row left out";
    EXPECT_TRUE(form.mCogButton->isHidden());
    // Both boxes start checked, so both messages end in 0.
    form.mActiveBox->click();
    form.mAnimatedBox->click();
    const std::string ids = std::to_string(mLayer->mNumber) + " 5 ";
    EXPECT_EQ(mTimeline.hits, (std::vector<std::string>{"PropertyViz " + ids + "0", "PropertyAnimated " + ids + "0"}));

    auto* cog = qobject_cast<LayerTreePropertyWidget*>(mLayerTree->indexWidget(mLayerTree->layerModel()->index(0, 0)));
    ASSERT_NE(cog, nullptr) << "the Document Properties row";
    EXPECT_FALSE(cog->form().mCogButton->isHidden());
    EXPECT_TRUE(cog->form().mActiveBox->isHidden());
    EXPECT_EQ(cog->form().mCogButton->whatsThis(), "Root Cog");
    // Drops the two property messages, so the single hit counted below is the cog's.
    mTimeline.hits.clear();
    cog->form().mCogButton->click();
    ASSERT_EQ(mTimeline.hits.size(), 1u);
    // Only the first eight characters, the length of "Root Cog", are compared; what follows them
    // is left open.
    EXPECT_EQ(mTimeline.hits[0].substr(0, 8), "Root Cog");
    // The first row under the layer is the mask's, and it has the widget of a layer row, not of a
    // property row.
    EXPECT_NE(qobject_cast<LayerTreeLayerWidget*>(
                  mLayerTree->indexWidget(mLayerTree->layerModel()->index(0, 0, indexOf(*mLayerTree, mLayer)))),
              nullptr)
        << "the mask row is a layer row";
}

TEST_F(LayerTreeRows, EscapeInTheLabelPutsBackItsText)
{
    ZwDoubleClickLabel label(nullptr);
    label.setText("before");
    label.show();
    // The label is given a policy that accepts focus, then its window is activated and the events
    // are run, because focus arrives only through them. Without it the key press would test
    // nothing.
    label.setFocusPolicy(Qt::StrongFocus);
    label.activateWindow();
    label.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(label.hasFocus());
    // Changed while the label has focus, so Escape has something to undo.
    label.setText("typed");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&label, &escape);
    EXPECT_EQ(label.text(), "before");
    EXPECT_FALSE(label.hasFocus());
}

TEST_F(LayerTreeRows, TheRenameBoxRenamesTheRowsLayerInUTF8)
{
    Layer* other = add(Layer::LayerPlain, -1, "other");
    app().rebuildFramesAndLayers();
    refresh(false);
    // The current layer is deliberately another one than the row's, to show that the rename goes
    // by the row clicked.
    app().setCel(mLayer->mNumber, 0);
    app().clearUndo();
    auto* widget = qobject_cast<LayerTreeLayerWidget*>(mLayerTree->indexWidget(indexOf(*mLayerTree, other)));
    ASSERT_NE(widget, nullptr);
    // Has to be in place before the double click: the box is modal, so sendEvent returns only
    // after it has been answered.
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    const QString name = QString::fromUtf8("Ébauche ✓ 草稿");
    answer.setText(name);
    QString offered;
    // Reads the edit while the box is open, which is the one moment the offered name can be seen.
    // It stays empty if the box has no edit.
    answer.setInspector([&](QDialog& box) {
        if (QLineEdit* edit = box.findChild<QLineEdit*>())
            offered = edit->text();
    });
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget->form().mNameLabel, &twice);
    EXPECT_EQ(offered, "other");
    EXPECT_EQ(other->mStatic.name, name.toStdString()) << "the clicked row's layer, in UTF-8";
    // The same name as plain bytes, so the check does not lean on Qt's conversion. The literal is
    // split after \x89 because the b of "bauche" is a hex digit and would be read as part of the
    // escape.
    EXPECT_EQ(other->mStatic.name, "\xC3\x89" "bauche \xE2\x9C\x93 \xE8\x8D\x89\xE7\xA8\xBF");
    EXPECT_EQ(mLayer->mStatic.name, "L") << "not the current layer";
    EXPECT_EQ(widget->form().mNameLabel->text(), name);
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoState(0)->name, "Set Layer Data");

    // The second box gets a name too but is cancelled, so neither the layer nor the undo count may
    // change.
    testsupport::ModalAnswerer cancel(QMessageBox::Cancel);
    cancel.setText("never");
    QApplication::sendEvent(widget->form().mNameLabel, &twice);
    EXPECT_EQ(other->mStatic.name, name.toStdString());
    EXPECT_EQ(app().getUndoCount(), 1);

}

} // namespace
