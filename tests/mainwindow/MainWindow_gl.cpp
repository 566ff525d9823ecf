// The main window built in the test process as the program builds it: its pages in
// their containers, and the events it takes: the desktop's file-open requests, pinch
// zoom, the "favels" URLs, a close with unsaved changes or during an export's wait,
// and the File menu's Save As, Open and Save; the Timeline entry brings the docked
// timeline into sight.
#include "LiveWindow.h"
#include "mainwindow/MainWindow.h"

#include "animation/Timeline.h"
#include "color/ScreenPickWidget.h"
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "mainwindow/ExportProgress.h"
#include "mainwindow/MainMenus.h"
#include "mainwindow/OpenDemon.h"
#include "panels/AwesomeScreen.h"
#include "panels/FFGItem.h"
#include "panels/FeedbackForm.h"
#include "panels/FloaterContainer.h"
#include "panels/NewFileDialog.h"
#include "panels/TykDockArea.h"
#include "panels/ZwFloatingWindow.h"
#include "render/GLResources.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/TempHome.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sends hand-made Qt events and menu triggers to the live window and reads the outcome from the
// application object, the window's own members and the log. Events go through sendEvent or
// straight into eventFilter, both of which return only after handling, so the next line can check
// the result. Dialogs that would block are answered by a ModalAnswerer that lives on the stack
// around the trigger. The application object is a singleton shared with the window, and the window
// is also lent pointers to local objects, which are taken off it again before the test ends.
class MainWindowTest : public WindowSuite<::testing::Test> {
protected:
    static FavelApp& app() { return FavelApp::instance(); }

    // The pages' titles, container by container, tab by tab.
    std::vector<std::vector<std::string>> tabs() const
    {
        std::vector<std::vector<std::string>> titles;
        for (FloaterContainer* container : window().mFloatingWindows) {
            // The list is added before its pages are read, so a container without pages still
            // shows up, as an empty list in its place.
            titles.emplace_back();
            for (ZwFloatingWindow* floater : container->mFloaters)
                for (FFGItem* page : floater->mPages)
                    titles.back().push_back(page->windowTitle().toStdString());
        }
        return titles;
    }

    // The form's pointer may still be null, which counts as not showing.
    bool feedbackFormShows() const { return window().mFeedbackForm && window().mFeedbackForm->isVisible(); }

};

TEST_F(MainWindowTest, ThePagesStandInTwoContainersInTheirTabOrder)
{
    using Tabs = std::vector<std::vector<std::string>>;
    // The comparison covers the order of the containers as well as of the tabs, so a page that
    // moves to the other container fails here too.
    EXPECT_EQ(tabs(), (Tabs{{"Color", "Shape", "Glow", "Preview", "Brush"}, {"Document", "Texture", "Palette", "Info"}}));
    EXPECT_EQ(MainWindow::getMW(), &window());
    EXPECT_EQ(window().getGLWidget(), window().form().mGLWidget) << "the form's canvas, not one of its own";
    EXPECT_TRUE(window().form().mLayerDockArea->isHidden());
    // Qt keeps the "[*]" in windowTitle() as the place for its modified mark; the display replaces
    // it, the getter does not.
    EXPECT_EQ(window().windowTitle(), "Favels - Untitled[*]");
}

TEST_F(MainWindowTest, AFileOpenEventClosesTheNewFileDialogAndOpensTheFile)
{
    // Qt asks the filter installed last first, so the window sees the event before the demon does.
    OpenDemon demon;
    qApp->installEventFilter(&demon);
    qApp->installEventFilter(&window());
    // The dialog has to be open at this point, or finding it closed at the end would prove
    // nothing.
    ASSERT_TRUE(window().showNewFileDialog(false, true));
    ASSERT_TRUE(window().mNewFileDialog->isVisible());

    const std::string path = FAVELS_FIXTURES_DIR "/fvd/rich.fvd";
    QFileOpenEvent event(QString::fromStdString(path));
    // sendEvent delivers at once, through the application's filters, so both can be taken off
    // right after it.
    QCoreApplication::sendEvent(qApp, &event);
    qApp->removeEventFilter(&window());
    qApp->removeEventFilter(&demon);

    EXPECT_FALSE(window().mNewFileDialog->isVisible());
    EXPECT_EQ(app().getFilename(), path);
}

TEST_F(MainWindowTest, APinchScalesTheTargetZoomByItsStepOnce)
{
    // The factor is now divided by last: 1.5 / 0.75 = 2. Taking the new scale alone would give 1.5
    // for that row, so it tells a step from an absolute scale.
    struct Case {
        double last, now, factor;
    } const cases[] = {{1.0, 2.0, 2.0}, {0.75, 1.5, 2.0}, {1.0, 0.5, 0.5}};
    // As in the program once it runs, the window also filters the application's
    // events; before that only its own.
    for (const bool appFilter : {true, false}) {
        // With this filter on, the same event reaches the window twice, once as a filter and once
        // as the receiver. Handling it both times would turn a zoom of 4 into 16 for a step of 2,
        // where 8 is right.
        if (appFilter)
            qApp->installEventFilter(&window());
        for (const Case& c : cases) {
            app().setTargetZoom(4.0f);
            // Read back instead of taken as 4, so the check holds whatever the setter makes of the
            // value.
            const float before = app().getTargetZoom();
            auto* pinch = new QPinchGesture;
            pinch->setLastScaleFactor(c.last);
            pinch->setScaleFactor(c.now);
            QGestureEvent event({pinch});
            QCoreApplication::sendEvent(&window(), &event);
            EXPECT_FLOAT_EQ(app().getTargetZoom(), before * float(c.factor))
                << c.last << " to " << c.now << (appFilter ? " with" : " without") << " the application filter";
            // A QGestureEvent does not own the gestures in its list, so the test frees its own.
            delete pinch;
        }
        // Runs in both passes; removing a filter that was not installed does nothing.
        qApp->removeEventFilter(&window());
    }
}

TEST_F(MainWindowTest, TheAboutScreenEatsTheMouseAndAReleaseHidesIt)
{
    AwesomeScreen about;
    about.show();
    // The screen lives on this test's stack, so the pointer is set back to null before the test
    // ends.
    window().mAwesomeScreen = &about;
    // Calls the filter directly for its return value: true means the event is eaten, false that it
    // goes on to its receiver.
    auto mouse = [this](QEvent::Type type) {
        QMouseEvent event(type, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        return window().eventFilter(&window(), &event);
    };
    EXPECT_TRUE(mouse(QEvent::MouseButtonPress));
    EXPECT_TRUE(about.isVisible()) << "a press only is eaten";
    EXPECT_TRUE(mouse(QEvent::MouseButtonRelease));
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(mouse(QEvent::MouseButtonPress)) << "once hidden, clicks go through";
    window().mAwesomeScreen = nullptr;
}

TEST_F(MainWindowTest, TheScreenDropperTakesItsKeysAndLeavesTheOthers)
{
    ScreenPickWidget dropper(QMath::IVec2(16, 16), false, nullptr);
    // Lent to the window for this test only, like the about screen, and taken back at the end.
    window().mScreenPicker = &dropper;
    auto key = [this](int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        return window().eventFilter(&window(), &event);
    };
    dropper.show();
    EXPECT_FALSE(key(Qt::Key_B)) << "a tool's key goes on to the canvas";
    EXPECT_TRUE(dropper.isVisible());
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_FALSE(dropper.isVisible()) << "Escape reached the dropper, which closes";
    EXPECT_FALSE(key(Qt::Key_Escape)) << "a hidden dropper takes nothing";
    window().mScreenPicker = nullptr;
}

TEST_F(MainWindowTest, OnlyTheFeedbackAddressShowsTheFeedbackForm)
{
    // Scheme and host are compared as URLs compare them, without case.
    for (const char* other : {"favels://sendfeedback/", "favels://sendfeedback?now", "favels://feedback",
                              "favels:sendfeedback"}) {
        // The near misses add a path, add a query, name another host, or have no host at all:
        // without "//" the word is the path.
        window().handleURL(QUrl(other));
        EXPECT_FALSE(feedbackFormShows()) << other;
    }
    window().handleURL(QUrl("favels://sendfeedback"));
    EXPECT_TRUE(feedbackFormShows());
    window().mFeedbackForm->hide();
}

TEST_F(MainWindowTest, TheTimelineEntryScrollsTheSideColumnToTheDockedTimeline)
{
    // In the Layers view the timeline docks into the side column. A short timeline in
    // a column three views tall, scrolled to its end, is out of sight.
    DocData& doc = app().getDocData();
    QScrollArea* scroll = window().panels().dockScrollArea();
    QWidget* column = scroll->widget();
    Timeline* line = window().getTimeline();
    ASSERT_TRUE(line);
    // The saved values are captured here, before anything is changed, and the guard also runs when
    // an ASSERT returns early. It gives the heights back, undocks the timeline and then restores
    // the document's switch.
    const auto restore = qScopeGuard([&doc, column, line, saved = doc.showTimeline, height = column->minimumHeight(),
                                      range = std::make_pair(line->minimumHeight(), line->maximumHeight())] {
        line->setMinimumHeight(range.first);
        line->setMaximumHeight(range.second);
        column->setMinimumHeight(height);
        window().setTimelineDocked(false);
        doc.showTimeline = saved;
    });
    doc.showTimeline = 0;
    window().show();
    // The heights below are measured once the display has given the window its size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    window().setTimelineDocked(true);
    // Without a dock area the timeline is not in the side column, and the positions measured below
    // would mean nothing.
    ASSERT_TRUE(line->mDockArea);
    // For a view 400 high the timeline gets 100 and the column at least 1200, so the bar can
    // travel about 800, far enough to leave the timeline behind.
    line->setFixedHeight(scroll->height() / 4);
    column->setMinimumHeight(3 * scroll->height());
    // The new sizes reach the layout and the scroll bar's range through posted events; read before
    // them, the maximum would still be the old one.
    QCoreApplication::processEvents();
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Works in the column's coordinates, where the visible part starts at the bar's value. The
    // whole timeline has to lie inside it; a timeline cut off at an edge counts as out of sight.
    const auto inView = [&] {
        const QRect shown(0, bar->value(), column->width(), scroll->viewport()->height());
        return shown.contains(QRect(line->mapTo(column, QPoint(0, 0)), line->size()));
    };
    // The entry must have something to do: were the timeline already in view, the last check would
    // pass without any scrolling.
    ASSERT_FALSE(inView());
    window().form().actionShow_Timeline->trigger();
    EXPECT_TRUE(inView());
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAndCancelKeepsTheWindow)
{
    app().setNeedsSave();
    // The question is answered with No, the reply that this test expects to keep the window open.
    testsupport::ModalAnswerer cancel(QMessageBox::No);
    QCloseEvent close;
    QCoreApplication::sendEvent(&window(), &close);
    // A QCloseEvent starts out accepted, so finding it refused shows that the window itself
    // ignored it.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(gQuitting);
    // Stops the test here if no question came, since front() needs an entry.
    ASSERT_EQ(cancel.texts().size(), 1);
    EXPECT_TRUE(cancel.texts().front().startsWith("Save changes to ")) << cancel.texts().front().toStdString();
}

// A quit from inside the loop would end the program under the export.
TEST_F(MainWindowTest, QuittingIsRefusedWhileAnExportFinishesNow)
{
    const std::vector<std::pair<const char*, std::function<void()>>> quits = {
        {"close", [] {
             QCloseEvent close;
             QCoreApplication::sendEvent(&window(), &close);
         }},
        {"quit", [] { EXPECT_FALSE(window().hitQuit()); }},
        {"fast quit", [] { window().quitWithAutosave(); }},
    };
    for (const auto& [name, quit] : quits) {
        SCOPED_TRACE(name);
        // With unsaved changes a quit would have a reason to ask, so the count of zero dialogs
        // below shows that the refusal comes before the question.
        app().setNeedsSave();
        testsupport::ModalAnswerer answerer(QMessageBox::Cancel);
        const LogTail log;
        ExportProgress& progress = window().menus()->exportProgress();
        // The quit is tried from inside a step, while the loop is running. Clearing mExporting
        // afterwards ends the loop after this one step, and finishNow returns true because the
        // export came to its end and was not cancelled.
        EXPECT_TRUE(progress.finishNow([&] {
            quit();
            progress.mExporting = false;
        }));
        progress.panel().hide();
        EXPECT_FALSE(gQuitting);
        EXPECT_EQ(answerer.dialogsSeen(), 0) << "no question, no autosave alert";
        EXPECT_TRUE(log.has("Quitting waits until the export has finished"));
    }
    app().newFile();
}

// File > Save As names the window after the document; File > Open opens it again and
// File > Save writes it without a dialog.
TEST_F(MainWindowTest, TheFileMenuSavesAndOpensTheDocumentUnderItsName)
{
    // The name has a space, "#", "%" and a letter outside ASCII, which a path treated as a URL or
    // as plain ASCII would lose. The "% " in it is no place marker, so arg fills in only the %1.
    const QString path = QString::fromUtf8("%1/My Sky #3 100% Ødegård.fvd").arg(testsupport::tempHome());
    app().newFile();
    app().setNeedsSave();
    {
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({path});
        window().form().actionSave_Ass->trigger();
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(app().needsSave());
    EXPECT_EQ(window().windowTitle(), QString::fromUtf8("Favels - My Sky #3 100% Ødegård[*]"));
    EXPECT_EQ(window().windowFilePath(), path);

    // A fresh document and a foreign title, so that the name and title checked after Open can only
    // come from Open.
    app().newFile();
    window().setWindowTitle("Untitled");
    {
        testsupport::ModalAnswerer answerer;
        answerer.setFiles({path});
        window().form().actionOpen->trigger();
        EXPECT_EQ(answerer.fileRequests().size(), 1);
    }
    // The document's name is held as bytes in the local encoding and has to be decoded the same
    // way to match.
    EXPECT_EQ(QString::fromLocal8Bit(app().getFilename().c_str()), path);
    EXPECT_EQ(window().windowTitle(), QString::fromUtf8("Favels - My Sky #3 100% Ødegård[*]"));

    // With the file gone, finding it again below proves that Save wrote it and did not just clear
    // the unsaved mark.
    ASSERT_TRUE(QFile::remove(path));
    app().setNeedsSave();
    {
        testsupport::ModalAnswerer answerer;
        window().form().actionSave->trigger();
        // The document already has a name from Open, so Save has nothing to ask.
        EXPECT_TRUE(answerer.fileRequests().empty());
    }
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(app().needsSave());
    app().newFile();
}

} // namespace
