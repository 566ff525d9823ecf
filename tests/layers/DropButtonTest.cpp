// The drop buttons: their roles and icons, and what each role does with dragged
// locators, each drop one undo step; refused drags change nothing.
#include "support/LogTail.h"
#include "support/SmallDocument.h"

#include "color/Palette.h"
#include "document/Locator.h"
#include "foundation/UtilIcons.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwDropButton.h"
#include "panels/DragOrigin.h"

#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>

#include <initializer_list>
#include <string>

namespace {

// Joined without a separator, the form in which one drag carries several locators.
std::string locators(std::initializer_list<Locator> items)
{
    std::string text;
    for (const Locator& item : items)
        text += item.toString();
    return text;
}

Locator layerItem(int layer) { return Locator(Locator::LayerRowKind, layer, 0, -1); }

class DropButtons : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        mSavedDirectory = QDir::currentPath();
        // Icon paths such as "./Resources/ui/trash_press.png" are relative, so they resolve only
        // from the source folder. TearDown restores the old directory for the tests that follow.
        QDir::setCurrent(FAVELS_SOURCE_DIR);
    }

    void TearDown() override
    {
        QDir::setCurrent(mSavedDirectory);
        SmallDocument::TearDown();
    }

    // fixIconColors settles the role and the icons, so the property, and any style sheet, must be
    // set before it runs. A null role leaves the property unset.
    static void makeButton(ZwDropButton& button, const char* role)
    {
        button.setAcceptDrops(true);
        if (role)
            button.setProperty("function", role);
        button.fixIconColors();
    }

    struct Outcome {
        bool entered, dropped;
        int announced;
    };
    // A drag entering the button and dropped on it; ours: from a widget of this program.
    static Outcome drop(ZwDropButton& button, const std::string& text, bool ours = true)
    {
        QMimeData data;
        data.setData("LocatorData", QByteArray(text.c_str()));
        // Events built by hand have no drag behind them, so this object supplies the origin: the
        // button itself stands for a widget of this program, null for another program.
        DragOrigin::SyntheticSource source(ours ? &button : nullptr);
        int announced = 0;
        const QMetaObject::Connection c =
            QObject::connect(&button, &ZwDropButton::somethingWasDeleted, [&] { ++announced; });
        QDragEnterEvent enter(QPoint(2, 2), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &enter);
        // Sent even after a refused entry, which Qt itself would not do, so the drop handler has
        // to refuse on its own account.
        QDropEvent dropped(QPointF(2, 2), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &dropped);
        // The button can outlive this call, and the slot refers to the local counter.
        QObject::disconnect(c);
        return {enter.isAccepted(), dropped.isAccepted(), announced};
    }

    // Frame by frame, the tag painted into the cel layer 0 shows there ("." for none).
    static std::string frameTags()
    {
        std::string tags;
        for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
            Cel* cel = app().getLayer(0)->getKeyCelAtFrame(f);
            tags += (f ? " " : "") + (cel ? std::to_string(cel->cellAt(QMath::IVec2(0, 0)).color[0]) : std::string("."));
        }
        return tags;
    }

    // The history's records make one step under the name: all but the newest linked to it.
    static void expectOneStep(const std::string& name)
    {
        const std::vector<Record> all = records();
        // ASSERT returns from this helper only; the calling test runs on.
        ASSERT_FALSE(all.empty()) << name;
        for (size_t i = 0; i < all.size(); ++i) {
            // With three records the first two are linked and the third is not. A lone record is
            // unlinked, so its link name is not checked.
            EXPECT_EQ(all[i].linked, i + 1 < all.size()) << all[i];
            if (all.size() > 1) {
                EXPECT_EQ(all[i].linkName, name) << all[i];
            }
        }
    }

private:
    QString mSavedDirectory;
};

TEST_F(DropButtons, TheFunctionPropertyPicksTheRoleAndTheIcons)
{
    struct Case {
        const char* function; // null: the form sets none
        int role;
    } cases[] = {{nullptr, ZwDropButton::Trash}, {"trash", ZwDropButton::Trash},
                 {"duplicate", ZwDropButton::Duplicate}, {"folder", ZwDropButton::Folder},
                 {"accept", ZwDropButton::Accept}, {"other", ZwDropButton::Trash}};
    for (const Case& c : cases) {
        ZwDropButton button;
        EXPECT_TRUE(button.icon().isNull());
        makeButton(button, c.function);
        EXPECT_EQ(button.role(), c.role) << (c.function ? c.function : "none");
    }
    ZwDropButton accept;
    makeButton(accept, "accept");
    ZwDropButton trash;
    makeButton(trash, nullptr);
    EXPECT_FALSE(trash.icon().isNull()) << "the trash's own picture";
    // Icons have no comparison of their own, so both are drawn at 16 pixels and the images
    // compared.
    EXPECT_EQ(accept.icon().pixmap(16).toImage(), trash.icon().pixmap(16).toImage()) << "accept looks like trash";
}

// With the highlight on, a button drawn by its own sheet takes the tinted press picture
// there; one without a sheet shows its icons alone, and neither logs a missing picture.
TEST_F(DropButtons, OnlyAButtonsOwnSheetTakesTheTintedPressPicture)
{
    Util::setUIHighlightColor(QMath::Vec4(0, 0, 1, 1));
    const std::string press = "./Resources/ui/trash_press.png";
    // The result is the path of a tinted copy. Getting the same path back would mean that none was
    // made, and the comparison of the sheets would prove nothing.
    const std::string tinted = Util::recoloredIcon(press);
    ASSERT_NE(tinted, press) << "the tinted copy is written";
    LogTail tail;
    ZwDropButton plain;
    makeButton(plain, "trash");
    EXPECT_TRUE(plain.styleSheet().isEmpty());
    const QString sheet = "QToolButton:pressed {image: url(%1);}";
    ZwDropButton drawn;
    // Set before makeButton, since fixIconColors rewrites the path in the sheet the button has at
    // that moment.
    drawn.setStyleSheet(sheet.arg(QString::fromStdString(press)));
    makeButton(drawn, "trash");
    EXPECT_EQ(drawn.styleSheet(), sheet.arg(QString::fromStdString(tinted)));
    EXPECT_FALSE(tail.has("wasn't found in the stylesheet")) << tail.text();
}

TEST_F(DropButtons, FramesOnTheTrashGoInOrderAsLaterFramesMoveDown)
{
    makeDocument(1, 7);
    // Kept out of the history, so that the records checked later are the drop's alone.
    withoutRecords([] {
        for (int f = 0; f < 7; ++f)
            paint(app().justAddCel(0, f, Cel::FavelCel), 0, 0, uint32_t(f + 1));
        app().rebuildFramesAndLayers();
    });
    ZwDropButton trash;
    makeButton(trash, "trash");
    const auto frame = [](int f) { return Locator(Locator::Frame, -1, f, -1); };
    // Frames count from 0, so 2, 4 and 5 hold the tags 3, 5 and 6. Once frame 2 is gone the row is
    // 1 2 4 5 6 7 and frame 4 holds tag 6, so numbers used as given would delete the wrong frame;
    // the shift has to be allowed for.
    const Outcome out = drop(trash, locators({frame(2), frame(4), frame(5)}));
    EXPECT_TRUE(out.entered && out.dropped);
    EXPECT_EQ(out.announced, 1);
    EXPECT_EQ(frameTags(), "1 2 4 7");
    expectOneStep("Delete Frames");
    app().undo(false);
    EXPECT_EQ(frameTags(), "1 2 3 4 5 6 7") << "one step undoes them all";
}

TEST_F(DropButtons, RefusedDragsChangeNothing)
{
    makeDocument(2, 2);
    withoutRecords([] { app().justAddCel(0, 0, Cel::FavelCel); });
    // By itself and from this program this text would be accepted, so in the cases that use it the
    // refusal comes from what follows it, its cut length or its origin.
    const std::string layerZero = layerItem(0).toString();
    struct Case {
        const char* name;
        const char* role;
        std::string text;
        bool ours;
    } cases[] = {
        {"mixed kinds", "trash", layerZero + Locator(Locator::KeyCel, 0, 0, -1).toString(), true},
        {"31 characters", "trash", layerZero.substr(0, 31), true},
        {"a layer on an accept button's kind table: a cel on duplicate", "duplicate",
         Locator(Locator::KeyCel, 0, 0, -1).toString(), true},
        {"an empty cel", "trash", Locator(Locator::EmptyCel, 1, 1, -1).toString(), true},
        {"a sub-loop handle", "trash", Locator(Locator::LoopStart, 0, 0, -1).toString(), true},
        {"locators from another program", "trash", layerZero, false},
    };
    // One snapshot serves every case, as none of them may change the document.
    const std::string before = tree();
    for (const Case& c : cases) {
        ZwDropButton button;
        makeButton(button, c.role);
        const Outcome out = drop(button, c.text, c.ours);
        EXPECT_FALSE(out.entered) << c.name;
        EXPECT_FALSE(out.dropped) << c.name;
        EXPECT_EQ(out.announced, 0) << c.name;
        EXPECT_EQ(tree(), before) << c.name;
        EXPECT_TRUE(records().empty()) << c.name;
    }
}

TEST_F(DropButtons, TheAcceptRoleTakesAnythingAndOnlyAnnouncesIt)
{
    makeDocument(1, 1);
    ZwDropButton accept;
    makeButton(accept, "accept");
    // Kind, form and origin do not matter here: a layer, a meaningless letter and an empty text
    // are all passed as if from another program.
    for (const std::string& text : {layerItem(0).toString(), std::string("x"), std::string()}) {
        const Outcome out = drop(accept, text, false);
        EXPECT_TRUE(out.entered && out.dropped) << text;
        EXPECT_EQ(out.announced, 1) << text;
    }
    EXPECT_EQ(app().getLayerCount(), 1);
    EXPECT_TRUE(records().empty());
}

TEST_F(DropButtons, DuplicatePutsTheCopyAboveAndMakesItCurrent)
{
    makeDocument(3, 1);
    ZwDropButton duplicate;
    makeButton(duplicate, "duplicate");
    EXPECT_TRUE(drop(duplicate, layerItem(1).toString()).dropped);
    // Each entry reads number:name^parent[children], with the children from the bottom up. The
    // copy gets the next number, 3, and stands right after layer 1, its source.
    EXPECT_EQ(tree(), "-1:root^-1[0,1,3,2] 0:^-1[] 1:^-1[] 2:^-1[] 3: copy^-1[]");
    EXPECT_EQ(app().getCurrentLayer(), 3);
    const std::vector<Record> all = records();
    ASSERT_FALSE(all.empty());
    // A lone record carries the step's name itself, while linked ones carry it as their link name.
    EXPECT_EQ(all.back().linkName.empty() ? all.back().name : all.back().linkName, "Duplicate Layer");
}

TEST_F(DropButtons, FolderGroupsSiblingsInPlaceKeepingTheirOrder)
{
    makeDocument(4, 1);
    ZwDropButton folder;
    makeButton(folder, "folder");
    // Dragged bottom one first: the group still holds them in their order.
    EXPECT_TRUE(drop(folder, locators({layerItem(1), layerItem(3)})).dropped);
    // The group, number 4, takes the place of the upper dragged layer, 3, and leaves layer 2 below
    // it: the root's 0, 1, 2, 3 becomes 0, 2, 4.
    EXPECT_EQ(tree(), "-1:root^-1[0,2,4] 0:^-1[] 1:^4[] 2:^-1[] 3:^4[] 4:Group 1^-1[1,3]");
    expectOneStep("Create Group From Selection");

    // Layers of different parents are refused on entry.
    app().clearUndo();
    const std::string grouped = tree();
    // Layer 1 is now inside group 4 while layer 0 is still directly under the root.
    const Outcome out = drop(folder, locators({layerItem(0), layerItem(1)}));
    EXPECT_FALSE(out.entered || out.dropped);
    EXPECT_EQ(tree(), grouped);
    EXPECT_TRUE(records().empty());
}

TEST_F(DropButtons, FolderAboveASelectedGroupPutsTheNewGroupBesideIt)
{
    makeDocument(1, 1);
    withoutRecords([] {
        Layer* group = app().justAddLayer(Layer::LayerGroup, true);
        app().moveLayerTimeline(group->mNumber, -1, 99);
    });
    ZwDropButton folder;
    makeButton(folder, "folder");
    // The old group is itself part of the selection, so the new one cannot go inside it: it is
    // made under the root and takes both in.
    EXPECT_TRUE(drop(folder, locators({layerItem(0), layerItem(1)})).dropped);
    EXPECT_EQ(tree(), "-1:root^-1[2] 0:^2[] 1:Group 1^2[] 2:Group 2^-1[0,1]");
}

TEST_F(DropButtons, TrashedLayersGoOnceEvenWithTheirGroup)
{
    makeDocument(2, 1);
    withoutRecords([] {
        Layer* group = app().justAddLayer(Layer::LayerGroup, true);
        app().moveLayerTimeline(group->mNumber, -1, 99);
        // Layer 1 goes into the group, number 2, so the drop meets it three times: twice by name
        // and once as the group's child.
        app().moveLayerTimeline(1, group->mNumber, 0);
    });
    ZwDropButton trash;
    makeButton(trash, nullptr);
    // The child before its group, and named twice.
    EXPECT_TRUE(drop(trash, locators({layerItem(1), layerItem(2), layerItem(1)})).dropped);
    EXPECT_EQ(tree(), "-1:root^-1[0] 0:^-1[]");
    EXPECT_TRUE(app().verifyCels());
    expectOneStep("Delete Layers");
}

TEST_F(DropButtons, TrashedEffectsOfOneLayerAreEachTheOneNamed)
{
    makeDocument(1, 1);
    Layer* layer = app().getLayer(0);
    for (const char* name : {"A", "B", "C"}) {
        ShaderProperties set;
        set.name = name;
        set.addFloatSlider("Amount", 0, 1, 0.5f);
        layer->addPostShader(set);
    }
    ZwDropButton trash;
    makeButton(trash, "trash");
    const auto effect = [](int row) { return Locator(Locator::Property, 0, 0, row); };
    // Rows move up when one goes: after A is deleted C sits in the second effect row, not the
    // third, and the row number dropped for it would point past the end.
    EXPECT_TRUE(drop(trash, locators({effect(Layer::FirstPostEffectRow), effect(Layer::FirstPostEffectRow + 2)})).dropped);
    ASSERT_EQ(layer->getPropertyCount(), Layer::FirstPostEffectRow + 1);
    EXPECT_EQ(layer->getProperty(Layer::FirstPostEffectRow)->name, "B");
    expectOneStep("Delete/Reset Properties");
}

TEST_F(DropButtons, TrashedCelsAndPropertyKeysGoInOneStep)
{
    makeDocument(1, 8);
    withoutRecords([] {
        app().justAddCel(0, 0, Cel::FavelCel);
        app().justAddCel(0, 2, Cel::FavelCel);
        app().justAddCel(0, 7, Cel::FavelCel);
        app().rebuildFramesAndLayers();
    });
    ZwDropButton trash;
    makeButton(trash, "trash");
    const auto cel = [](int f) { return Locator(Locator::KeyCel, 0, f, -1); };
    EXPECT_TRUE(drop(trash, locators({cel(2), cel(7)})).dropped);
    // With the cels at 2 and 7 gone, the one at frame 0 shows through all eight frames.
    EXPECT_EQ(layerRow(0), "0 0 0 0 0 0 0 0");
    expectOneStep("Delete Cels");

    // expectOneStep wants one link name for the whole history, so the cel step has to go before
    // the next drop.
    app().clearUndo();
    Layer* layer = app().getLayer(0);
    Layer::DynamicProps keyed;
    keyed.opacityKey = true;
    keyed.opacity = 0.25f;
    withoutRecords([&] {
        layer->setTimeData(keyed, 3, false, false);
        layer->setTimeData(keyed, 5, false, false);
    });
    const auto key = [](int f) { return Locator(Locator::PropertyKey, 0, f, Layer::OpacityRow); };
    EXPECT_TRUE(drop(trash, locators({key(3), key(5)})).dropped);
    EXPECT_FALSE(layer->propertyIsKeyAtFrame(layer->getProperty(Layer::OpacityRow), 3));
    EXPECT_FALSE(layer->propertyIsKeyAtFrame(layer->getProperty(Layer::OpacityRow), 5));
    expectOneStep("Delete Property Keys");
}

} // namespace
