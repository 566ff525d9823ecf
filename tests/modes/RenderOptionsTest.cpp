// The display-mode panel: the rows of its mode box, the pane it shows and its size,
// and what it does with dropped files.
#include "geometry/GeometryFixture.h"
#include "modes/FavelDrawerWidget.h"
#include "modes/RenderOptions.h"

#include "ui_RenderOptions.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the display-mode panel through its own combo box and through the application's current
// mode, and checks that the two stay in step. A row carries its mode's index in the application's
// mode list, and row texts differ from mode names: the row "Zuravo" stands for the mode "Shards".
// The modes and their panes are shared by all tests, so each test ends by going back to the
// Standard mode before the panel is destroyed.
class RenderOptionsTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        panel = std::make_unique<RenderOptions>(nullptr);
    }
    void TearDown() override
    {
        app().setCurrentDrawer("Standard");
        panel.reset();
        GeometryTest::TearDown();
    }

    QComboBox& box() { return *panel->mUi->mModeBox; }
    QStringList rows()
    {
        QStringList texts;
        for (int i = 0; i < box().count(); ++i)
            texts << box().itemText(i);
        return texts;
    }
    static int indexOf(const std::string& name)
    {
        const auto& modes = app().getDrawers();
        for (int i = 0; i < int(modes.size()); ++i)
            if (modes[size_t(i)]->getName() == name)
                return i;
        return -1;
    }
    // Calls the handler directly with an event built here. The event does not own the mime data,
    // so both live on the stack until the call returns.
    void drop(const QUrl& url)
    {
        QMimeData data;
        data.setUrls({url});
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        panel->dropEvent(&event);
    }

    std::unique_ptr<RenderOptions> panel;
};

TEST_F(RenderOptionsTest, TheBoxListsTheOfferedModesInListOrderWithTheirIndices)
{
    EXPECT_EQ(rows(), (QStringList{"Classic", "Zuravo", "Voronoi", "Custom"}));
    for (int row = 0; row < box().count(); ++row)
        EXPECT_EQ(box().itemData(row).toInt(), row);
    EXPECT_EQ(box().currentIndex(), 0);
    EXPECT_EQ(box().toolTip(), "Select shape mode for the canvas");
    EXPECT_EQ(panel->windowTitle(), "Shape");
}

TEST_F(RenderOptionsTest, ADeprecatedModeHasItsRowOnlyWhileCurrent)
{
    struct Case {
        const char* name;
        const char* row;
    };
    // The four listed rows stay, and the deprecated mode is added as row 4. Its data is still its
    // index in the mode list, which the row number no longer gives.
    for (const Case& c : {Case{"Pixel", "Square (Deprecated)"}, Case{"Zuravo", "Zuravos Classic (Deprecated)"}}) {
        SCOPED_TRACE(c.name);
        app().setCurrentDrawer(c.name);
        panel->updateInterfaceForCurrentVersion();
        ASSERT_EQ(box().count(), 5);
        EXPECT_EQ(box().itemText(4), c.row);
        EXPECT_EQ(box().currentIndex(), 4);
        EXPECT_EQ(box().itemData(4).toInt(), indexOf(c.name));
        panel->setDrawer(indexOf("Voronoi"));
        panel->updateInterfaceForCurrentVersion();
        EXPECT_EQ(rows(), (QStringList{"Classic", "Zuravo", "Voronoi", "Custom"}));
        EXPECT_EQ(box().currentText(), "Voronoi");
    }
}

TEST_F(RenderOptionsTest, ChoosingARowShowsThatModesPaneAlone)
{
    box().setCurrentIndex(2);
    ASSERT_EQ(app().getCurrentDrawer()->getName(), "Voronoi");
    FavelDrawerWidget* pane = app().getCurrentDrawer()->getUIWidget();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->parentWidget(), panel->mUi->mDrawerOptions);
    EXPECT_FALSE(pane->isHidden());
    // A count of 1 shows that the former pane has left the layout and is not merely hidden in it.
    EXPECT_EQ(panel->mUi->mVerticalLayout->count(), 1);
    box().setCurrentIndex(1);
    EXPECT_EQ(app().getCurrentDrawer()->getName(), "Shards");
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(panel->mUi->mVerticalLayout->count(), 1);
    EXPECT_EQ(panel->mUi->mVerticalLayout->itemAt(0)->widget(), app().getCurrentDrawer()->getUIWidget());
}

TEST_F(RenderOptionsTest, ChoosingTheSelectedRowAgainAddsNoUndoRecord)
{
    box().setCurrentIndex(2);
    const int records = app().getUndoCount();
    QWidget* pane = app().getCurrentDrawer()->getUIWidget();
    // The signal is sent by hand because QComboBox stays silent when the index it is given is
    // already the current one.
    emit box().currentIndexChanged(2);
    EXPECT_EQ(app().getUndoCount(), records);
    EXPECT_EQ(app().getCurrentDrawer()->getUIWidget(), pane);
    EXPECT_EQ(box().currentIndex(), 2);
}

TEST_F(RenderOptionsTest, RefillingTheBoxNeverChangesTheMode)
{
    // Custom is the last listed row on purpose: a combo box that is cleared and filled again
    // selects its first row by itself, and if that reached the mode switch, the mode would change
    // and this test would see it.
    app().setCurrentDrawer("Custom");
    const int records = app().getUndoCount();
    panel->updateInterfaceForCurrentVersion();
    panel->updateInterfaceForCurrentVersion();
    EXPECT_EQ(app().getCurrentDrawer()->getName(), "Custom");
    EXPECT_EQ(box().currentText(), "Custom");
    EXPECT_EQ(app().getUndoCount(), records);
}

TEST_F(RenderOptionsTest, ThePanelIsAtLeastAsWideAsItsPaneAndTallerByTheBox)
{
    FavelDrawerWidget* pane = app().getDrawers()[size_t(indexOf("Voronoi"))]->getUIWidget();
    ASSERT_NE(pane, nullptr);
    const QSize kept = pane->minimumSize();
    struct Case {
        int paneWidth, paneHeight, width;
    };
    // The panel is never narrower than 295, so a pane of 240 gives 295 and a pane of 320 gives
    // 320. The height is always the pane's plus 65: 100 gives 165.
    for (const Case& c : {Case{240, 100, 295}, Case{320, 140, 320}}) {
        pane->setMinimumSize(c.paneWidth, c.paneHeight);
        panel->setDrawer(indexOf("Voronoi"));
        EXPECT_EQ(panel->minimumWidth(), c.width);
        EXPECT_EQ(panel->minimumHeight(), c.paneHeight + 65);
    }
    // The pane outlives this test with its mode, so its own minimum size is put back.
    pane->setMinimumSize(kept);
}

TEST_F(RenderOptionsTest, OnlyALocalShapeFileOrOutlineGoesToTheCustomMode)
{
    struct Case {
        QUrl url;
        bool taken;
    };
    // The web address has the right ending but is not a local file, and the capital SVG shows that
    // the case of the ending does not matter.
    const Case cases[] = {
        {QUrl("https://example.com/shape.fvc"), false},
        {QUrl::fromLocalFile("/tmp/picture.png"), false},
        {QUrl::fromLocalFile("/tmp/Outline.SVG"), true},
        {QUrl::fromLocalFile("/tmp/shape.fvc"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        // Starts each case from Voronoi, so that a switch made by an earlier case cannot pass for
        // this one.
        app().setCurrentDrawer("Voronoi");
        drop(c.url);
        EXPECT_EQ(app().getCurrentDrawer()->getName(), c.taken ? "Custom" : "Voronoi");
    }
}

} // namespace
