// Deleting the main window, as quitting does, while its floating windows are shown and
// one of them is the active window.
#include "LiveWindow.h"

#include "animation/Timeline.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each run floats the timeline and one panel container beside a new MainWindow, activates one of
// the two and deletes the main window, after which no window may be active. The parameter picks
// the timeline when true and the container when false. SetUp enters the source folder, loads the
// preferences and makes a new document before the window is built. TearDown replaces the
// application's GL resources with empty ones and restores the folder.
class WindowClosing : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        savedDirectory = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        Prefs::loadAtStartup();
        FavelApp::instance().newFile();
    }
    void TearDown() override
    {
        FavelApp::instance().getGLResources() = GLResources();
        QDir::setCurrent(savedDirectory);
    }

    QString savedDirectory;
};

TEST_P(WindowClosing, TheWindowGoesWithItsFloatingWindowsShownAndOneActive)
{
    const bool timelineActive = GetParam();
    auto* window = new MainWindow;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->showTimeline(false);
    window->setTimelineDocked(false);
    Timeline* line = window->getTimeline();
    ASSERT_TRUE(line && line->isWindow());
    FloaterContainer* container = window->panels().containers().front();
    container->setFloating(true);
    container->show();

    QWidget* active = timelineActive ? static_cast<QWidget*>(line) : container;
    QApplication::setActiveWindow(active);
    // Without this check the last expectation could pass with no window ever having been active.
    ASSERT_EQ(QApplication::activeWindow(), active);
    delete window;
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TimelineOrPanel, WindowClosing, ::testing::Bool());

} // namespace
