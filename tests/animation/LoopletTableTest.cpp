// The sub-loop list of one layer: its rows as filled from the layer, and each edit
// (a row's controls, the add and trash buttons, a drop button's deletion, the row
// order) stored in the layer as one undo step.
#include "animation/LoopletTable.h"

#include "layers/ZwDropButton.h"
#include "support/SmallDocument.h"
#include "ui_Looplet.h"

#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string>
#include <vector>

namespace {

Layer::CelLoop loop(int start, int end, bool active = true, bool bounce = false)
{
    Layer::CelLoop l;
    l.start = int16_t(start);
    l.end = int16_t(end);
    l.active = active ? 1 : 0;
    l.mode = bounce ? 1 : 0;
    return l;
}

class LoopletTableTest : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 12);
    }

    // Gives layer 0 these loops without recording them.
    static void setLoops(const std::vector<Layer::CelLoop>& loops)
    {
        withoutRecords([&] {
            Layer::StaticProps props = app().getLayer(0)->mStatic;
            props.loops = loops;
            app().setStaticLayerProperties(0, props, true);
        });
    }

    // The layer's loops as "start-end" with "b" for bouncing and "off" for disabled.
    static std::string loops()
    {
        std::string out;
        for (const Layer::CelLoop& l : app().getLayer(0)->mStatic.loops)
            out += (out.empty() ? "" : " ") + std::to_string(l.start) + "-" + std::to_string(l.end) +
                   (l.mode ? "b" : "") + (l.active ? "" : "off");
        return out;
    }

    // The rows as shown, with the enabled state of the frame boxes.
    std::string rows() const
    {
        std::string out;
        for (int i = 0; i < table.count(); ++i) {
            const Ui_Looplet& f = table.rowWidget(i)->form();
            out += (i ? " " : "") + std::to_string(f.mStartBox->value()) + "-" + std::to_string(f.mEndBox->value()) +
                   (f.mBoomBox->isChecked() ? "b" : "") + (f.mEnableBox->isChecked() ? "" : "off") +
                   (f.mStartBox->isEnabled() ? "" : "!");
        }
        return out;
    }

    static size_t steps() { return records().size(); }

    LoopletTable table;
};

TEST_F(LoopletTableTest, RowsShowTheLayersLoopsCountedFromOneAndFollowItsList)
{
    setLoops({loop(2, 5), loop(6, 8, false, true), loop(0, 0)});
    table.updateFromLayer(0);
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(rows(), "3-6 7-9boff! 1-1");
    LoopletTableWidget* first = table.rowWidget(0);
    EXPECT_EQ(first->objectName(), "Looplet table widget");
    EXPECT_EQ(table.item(0)->sizeHint(), QSize(250, 42));
    EXPECT_EQ(table.rowWidget(2)->row(), 2);
    EXPECT_FALSE(table.rowWidget(1)->form().mBoomBox->isEnabled());
    // Filling the rows wrote nothing back.
    EXPECT_EQ(steps(), 0u);

    // Fewer loops: the first row is reused, the others go.
    setLoops({loop(1, 3, true, true)});
    table.updateFromLayer(0);
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table.rowWidget(0), first);
    EXPECT_EQ(rows(), "2-4b");

    // A later toggle of the enable box leaves the other controls as they were.
    first->form().mEnableBox->setChecked(false);
    EXPECT_TRUE(first->form().mStartBox->isEnabled());
    EXPECT_EQ(loops(), "1-3boff");
}

TEST_F(LoopletTableTest, ARowEditStoresItsLoopWithTheEndsInOrderAsOneStep)
{
    setLoops({loop(2, 5), loop(7, 9)});
    table.updateFromLayer(0);
    QSignalSpy changed(&table, &LoopletTable::valuesChanged);
    Ui_Looplet& second = table.rowWidget(1)->form();
    second.mEndBox->setValue(4); // end 3, below the start 7
    EXPECT_EQ(loops(), "2-5 3-7");
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(steps(), 1u);
    EXPECT_EQ(records()[0].name, "Set Layer Data");
    // The box keeps the value typed; the next fill shows the stored order.
    EXPECT_EQ(second.mEndBox->value(), 4);
    table.updateFromLayer(0);
    EXPECT_EQ(rows(), "3-6 4-8");

    // The rows rebuild the whole list when a bounce button is hit.
    table.rowWidget(0)->form().mBoomBox->click();
    EXPECT_EQ(loops(), "2-5b 3-7");
}

TEST_F(LoopletTableTest, TheAddButtonAppendsAnEnabledLoopUpToTheCap)
{
    setLoops({loop(2, 5)});
    table.updateFromLayer(0);
    QPushButton add;
    QObject::connect(&add, &QPushButton::clicked, &table, &LoopletTable::buttonHit);
    QSignalSpy changed(&table, &LoopletTable::valuesChanged);
    add.click();
    EXPECT_EQ(loops(), "2-5 0-0");
    EXPECT_EQ(rows(), "3-6 1-1");
    EXPECT_EQ(changed.count(), 1);

    setLoops(std::vector<Layer::CelLoop>(size_t(Layer::kMaxLoops), loop(0, 0)));
    app().mWarningText.clear();
    add.click();
    EXPECT_EQ(app().getLayer(0)->mStatic.loops.size(), size_t(Layer::kMaxLoops));
    EXPECT_EQ(app().mWarningText, "A layer holds at most 127 sub-loops.");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(steps(), 0u);
}

TEST_F(LoopletTableTest, TheTrashRemovesTheSelectedRowsAndNothingWithoutASelection)
{
    setLoops({loop(0, 1), loop(2, 3), loop(4, 5), loop(6, 7)});
    table.updateFromLayer(0);
    table.setSelectionMode(QAbstractItemView::MultiSelection);
    QSignalSpy changed(&table, &LoopletTable::valuesChanged);
    table.trashButtonHit();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(steps(), 0u);

    table.item(3)->setSelected(true);
    table.item(1)->setSelected(true);
    table.trashButtonHit();
    EXPECT_EQ(loops(), "0-1 4-5");
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(steps(), 1u);
}

TEST_F(LoopletTableTest, TheRowOrderBecomesTheLayersOrderWithEachRowAsShown)
{
    setLoops({loop(0, 1), loop(2, 3), loop(4, 5)});
    table.updateFromLayer(0);
    // A row dragged to the top; the rows are then read back as they stand.
    ASSERT_TRUE(table.model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    ZwDropButton trash;
    QObject::connect(&trash, &ZwDropButton::somethingWasDeleted, &table, &LoopletTable::buttonHit);
    emit trash.somethingWasDeleted();
    // A drop button's deletion is read back once the drop has settled.
    EXPECT_EQ(loops(), "0-1 2-3 4-5");
    EXPECT_TRUE(QTest::qWaitFor([] { return loops() == "4-5 0-1 2-3"; }, 2000)) << loops();
}

TEST(LoopletPictures, TheBounceButtonsPicturesAreRenderedFromTheirSources)
{
    for (const char* mode : {"normal", "pingpong"})
        for (const char* state : {"up", "down", "hover"}) {
            const QString base = QString(FAVELS_SOURCE_DIR "/Resources/ui/looplet_%1_%2").arg(mode, state);
            SCOPED_TRACE(base.toStdString());
            EXPECT_TRUE(QFileInfo(base + ".svg").isFile());
            const QImage png(base + ".png");
            ASSERT_FALSE(png.isNull());
            EXPECT_EQ(png.size(), QSize(20, 20));
            EXPECT_TRUE(png.hasAlphaChannel());
        }
}

} // namespace
