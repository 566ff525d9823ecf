// The pages go with the main window, also those a restored layout placed in a tab it
// never showed, which no widget holds.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/WindowLayout.h"
#include "panels/FFGItem.h"
#include "render/GLResources.h"
#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class WindowPages : public SmallDocument {};

TEST_F(WindowPages, EveryPageGoesWithTheWindowAfterALayoutHidTheirTabs)
{
    const QString saved = QDir::currentPath();
    QDir::setCurrent(FAVELS_SOURCE_DIR);
    Prefs::loadAtStartup();
    auto* window = new MainWindow;
    // Glow and Info are placed behind the tabs shown, and so are never shown.
    testfiles::writeFile(WindowLayout::layoutPath(),
                         "<FloaterContainer><Floating>1</Floating><TabSet><Tab>Color</Tab><Tab>Glow</Tab>"
                         "<Tab>Shape</Tab><Tab>Document</Tab><Tab>Texture</Tab><Tab>Palette</Tab><Tab>Preview</Tab>"
                         "<Tab>Brush</Tab><Tab>Info</Tab></TabSet></FloaterContainer>");
    window->restoreWindowState();
    std::vector<QPointer<FFGItem>> pages;
    for (const char* title : PanelHost::kSettingsTabs)
        pages.emplace_back(window->panels().getFFGItem(title));
    ASSERT_TRUE(pages[2] && pages[8]);
    EXPECT_EQ(pages[8]->parentWidget(), nullptr) << "a page never shown is held by no widget";

    delete window;
    FavelApp::instance().getGLResources() = GLResources();
    QDir::setCurrent(saved);
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].isNull()) << PanelHost::kSettingsTabs[i] << " outlived the window";
}

} // namespace
