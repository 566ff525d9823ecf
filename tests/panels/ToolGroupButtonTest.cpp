// The tool group button: its icon style sheet, cycling, showing a tool without
// choosing it, shortcuts, and picking from the pop-up.
#include "panels/ToolGroupButton.h"
#include "panels/ZwAltTextButton.h"

#include "SyntheticMouse.h"
#include "document/AppFixture.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

using namespace panelstest;

TEST(ToolGroupIcons, TheStyleSheetNamesTheFourPictures)
{
    const QString saved = QDir::currentPath();
    QDir::setCurrent(FAVELS_SOURCE_DIR);
    // The picture paths are relative, so the source folder is the working folder here. A failed
    // EXPECT does not leave the test, so the old folder is put back either way.
    EXPECT_EQ(ToolGroupButton::createStylesheetFromIconName("fill"),
              "QToolButton:hover { \timage: url(./Resources/ui/fill_over.png); }\n"
              " QToolButton:checked:!hover, QToolButton:pressed:hover {image: url(./Resources/ui/fill_press.png); }\n"
              " QToolButton:!checked:!hover { image: url(./Resources/ui/fill_normal.png); }\n"
              " QToolButton:disabled, QToolButton:disabled:!hover, QToolButton:disabled:!checked:!hover "
              "{image: url(./Resources/ui/fill_disabled.png); }\n");
    QDir::setCurrent(saved);
}

namespace {

class ToolGroupButtonTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since app() is used further down.
        AppFixture::SetUp();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        window = std::make_unique<QWidget>();
        // The window is the parent and deletes the button, so the fixture holds a plain pointer.
        group = new ToolGroupButton(window.get());
        // A button that is not checkable would answer false to isChecked whatever the group did.
        group->setCheckable(true);
        // The order of adding gives the indices used below: Fill 0, Gradient 1, Noise 2.
        group->addTool(FavelApp::FILL, "Fill", "./Resources/ui/fill");
        group->addTool(FavelApp::GRADIENT, "Gradient", "./Resources/ui/fill");
        group->addTool(FavelApp::NOISE, "Noise", "./Resources/ui/fill");
        // A tool outside the group, so each test starts with none of the group's tools chosen.
        app().setTool(FavelApp::PAINT);
    }

    std::vector<QToolButton*> entries() const
    {
        // The entries are found by their shared object name and come in the order of the tools, so
        // row[2] is the third tool.
        const QList<QToolButton*> found = group->mMenu->findChildren<QToolButton*>("ToolGroupMenuButton");
        return std::vector<QToolButton*>(found.begin(), found.end());
    }

    std::unique_ptr<QWidget> window;
    ToolGroupButton* group = nullptr;
};

} // namespace

TEST_F(ToolGroupButtonTest, CyclingStepsThroughTheGroupAndWraps)
{
    struct Case {
        FavelApp::ClickMode chosen;
        // The index put on the button before cycling, which may disagree with the chosen tool.
        int shown;
        int expected;
    };
    const Case cases[] = {
        {FavelApp::GRADIENT, 1, FavelApp::NOISE},
        {FavelApp::NOISE, 2, FavelApp::FILL},
        {FavelApp::PAINT, 1, FavelApp::GRADIENT}, // outside the group: the shown tool, not the first
    };
    for (const Case& c : cases) {
        app().setTool(c.chosen);
        group->setSelectedToolIndex(c.shown);
        // With Noise chosen, index 2 is the last, so the step wraps to 0 and chooses Fill. With
        // Paint chosen there is no place in the group to step from, so the shown index 1 is chosen
        // as it is.
        group->cycle();
        EXPECT_EQ(app().getSelectedTool(), c.expected) << c.chosen;
        EXPECT_EQ(group->selectedTool(), c.expected) << c.chosen;
        EXPECT_TRUE(group->isChecked());
    }
}

TEST_F(ToolGroupButtonTest, ShowingAToolDoesNotChooseItAndBadIndicesChangeNothing)
{
    group->setSelectedToolIndex(2);
    EXPECT_EQ(group->selectedToolIndex(), 2);
    EXPECT_EQ(app().getSelectedTool(), FavelApp::PAINT);
    // The nearest values on either side of the valid range 0 to 2.
    for (int bad : {-1, 3}) {
        group->setSelectedToolIndex(bad);
        EXPECT_EQ(group->selectedToolIndex(), 2) << bad;
    }
}

TEST_F(ToolGroupButtonTest, UpdateUIFollowsTheChosenTool)
{
    app().setTool(FavelApp::NOISE);
    group->updateUI();
    EXPECT_TRUE(group->isChecked());
    EXPECT_EQ(group->selectedToolIndex(), 2);
    app().setTool(FavelApp::PAINT);
    group->updateUI();
    EXPECT_FALSE(group->isChecked());
    // Choosing a tool outside the group only unchecks the button; it goes on showing the last tool
    // it had.
    EXPECT_EQ(group->selectedToolIndex(), 2);
}

TEST_F(ToolGroupButtonTest, ShortcutTextsAreUpperCasedAndShownInTheTooltip)
{
    // The first text becomes the button's own shortcut, the second that of the cycling action. The
    // tooltip joins the shown tool's name with the first.
    group->setShortcutStrings("f", "shift+f");
    EXPECT_EQ(group->shortcut(), QKeySequence(Qt::Key_F));
    EXPECT_EQ(group->mCycleAction->shortcut(), QKeySequence(Qt::SHIFT + Qt::Key_F));
    EXPECT_EQ(group->toolTip(), "Fill (F)");
}

TEST_F(ToolGroupButtonTest, OnlyAGroupOfOneHidesItsMenuArrow)
{
    // A local object with a parent: it is destroyed at the end of the test, before the window, and
    // leaves the window's child list by itself.
    ToolGroupButton single(window.get());
    single.addTool(FavelApp::SELECT, "Select", "./Resources/ui/fill");
    single.setIcon("./Resources/ui/fill");
    EXPECT_TRUE(single.styleSheet().contains("menu-indicator{image:none;}"));
    group->setIcon("./Resources/ui/fill");
    EXPECT_FALSE(group->styleSheet().contains("menu-indicator"));
}

TEST_F(ToolGroupButtonTest, AReleaseOnAPopUpEntryPicksItsTool)
{
    const std::vector<QToolButton*> row = entries();
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[2]->minimumSize(), QSize(48, 48));
    // The press was on the group button; the drag ends on the third entry.
    drag(row[1], QPoint(5, 5));
    // The hovered entry follows the latest move, so only the last one counts when the button is
    // let go.
    EXPECT_EQ(group->mHoveredEntry, row[1]);
    drag(row[2], QPoint(5, 5));
    EXPECT_EQ(group->mHoveredEntry, row[2]);
    // No press was ever sent to this entry; the release alone must choose the tool.
    release(row[2], QPoint(5, 5));
    EXPECT_EQ(app().getSelectedTool(), FavelApp::NOISE);
    EXPECT_EQ(group->selectedToolIndex(), 2);
    EXPECT_TRUE(group->isChecked());
    // Seven characters reach just past the bracket, so the shortcut text behind it is left out of
    // the comparison.
    EXPECT_EQ(group->toolTip().left(7), "Noise (");
}

TEST_F(ToolGroupButtonTest, TwoToolsOfOneNameArePickedInTurnAndTheLastWins)
{
    // The new entry shares its name with index 1 but stands for another tool.
    group->addTool(FavelApp::MAGIC_WAND, "Gradient", "./Resources/ui/fill");
    const std::vector<QToolButton*> row = entries();
    ASSERT_EQ(row.size(), 4u);
    row[1]->click();
    EXPECT_EQ(app().getSelectedTool(), FavelApp::MAGIC_WAND);
    // Both tools with the name were chosen by the one click: Gradient first, now the previous
    // tool, then the one added last.
    EXPECT_EQ(app().getPreviousTool(), FavelApp::GRADIENT);
}

TEST_F(ToolGroupButtonTest, AnOptionLabelButtonWritesItsNameOnlyWhileAltIsHeld)
{
    ZwAltTextButton button(window.get());
    button.resize(40, 40);
    button.setStatusTip("Shard");
    QPalette palette = button.palette();
    // No other part of the button should be this red, so red pixels stand for the written name.
    palette.setColor(QPalette::Text, Qt::red);
    button.setPalette(palette);
    const auto redAtBottomLeft = [&] {
        const QImage image = button.grab().toImage();
        int red = 0;
        // Only the lower half is counted, over its full width.
        for (int y = 20; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Each comparison adds 0 or 1. The limits are loose so that the softened edges of
                // the letters still count.
                red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return red;
    };
    app().input().setOptionDown(false);
    EXPECT_EQ(redAtBottomLeft(), 0);
    app().input().setOptionDown(true);
    // A small lower bound instead of an exact count, as the shape of the letters depends on the
    // font.
    EXPECT_GT(redAtBottomLeft(), 5);
    // The key state belongs to the application's input and not to the button, so it is put back.
    app().input().setOptionDown(false);
}
