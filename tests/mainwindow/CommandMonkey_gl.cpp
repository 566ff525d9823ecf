// A random run of what a user does in the main window, shown on the display: menu
// commands with their questions answered at random, the panels' controls, tools,
// drags and keys on the canvas. At every step the document must stay consistent, and
// at the end it saves and reads back as it was. The suite runs a short seeded run;
// FAVELS_MONKEY_SEED and FAVELS_MONKEY_STEPS make a long one to hunt faults:
//     FAVELS_MONKEY_STEPS=5000 FAVELS_MONKEY_SEED=9 test_mainwindow_gl --gtest_filter='CommandMonkey*'
#include "LiveWindow.h"
#include "mainwindow/MainWindow.h"

#include "animation/Timeline.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "render/GLWidget.h"
#include "support/DesktopCatcher.h"
#include "support/ModalAnswerer.h"
#include "support/TempHome.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Commands that end the run, wait on the clock or the network, or run the program's
// own long self-tests.
const std::set<QString> kLeftOut = {
    "actionQuit", "actionClose_Window", "actionFullscreen", "actionRun_Image_Tests",
    "actionExport_Render_Path_5s", "actionSubmitFeedback", "actionDownload_More_Shaders"};

class CommandMonkey : public WindowSuite<::testing::Test> {
protected:
    static FavelApp& app() { return FavelApp::instance(); }

    void SetUp() override
    {
        app().newFile();
        window().resize(1100, 800);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        canvas = window().getGLWidget();
        ASSERT_NE(canvas, nullptr);
        documentPath = testsupport::tempHome() + "/monkey.fvd";
        // A menu a button pops up, or a dialog of its own loop that no answerer
        // takes, is closed as a user would close it; the timer runs in their loops.
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        watchdog.start(50);
    }

    void TearDown() override
    {
        watchdog.stop();
        closeDialogs();
        window().hide();
        app().setTool(FavelApp::PAINT);
        app().newFile();
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool coin() { return pick(2) == 0; }

    QPoint canvasPoint()
    {
        return QPoint(pick(std::max(1, canvas->width())), pick(std::max(1, canvas->height())));
    }

    Qt::KeyboardModifiers modifiers()
    {
        const Qt::KeyboardModifier each[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier};
        Qt::KeyboardModifiers held;
        for (Qt::KeyboardModifier modifier : each)
            if (pick(4) == 0)
                held |= modifier;
        return held;
    }

    // The commands a user can reach now, none of a dialog that is not open. They are
    // gathered anew each time: menus built from the shaders replace their actions.
    static std::vector<QAction*> reachableCommands()
    {
        std::vector<QAction*> reachable;
        for (QAction* action : window().findChildren<QAction*>()) {
            if (action->objectName().isEmpty() || kLeftOut.count(action->objectName()) || action->menu())
                continue;
            bool inClosedDialog = false;
            for (QObject* up = action->parent(); up && !inClosedDialog; up = up->parent())
                if (auto* dialog = qobject_cast<QDialog*>(up))
                    inClosedDialog = !dialog->isVisible();
            if (!inClosedDialog)
                reachable.push_back(action);
        }
        return reachable;
    }

    // One command, its questions answered Ok or Cancel, its file dialogs with the
    // run's document or nothing.
    void runCommand()
    {
        const std::vector<QAction*> commands = reachableCommands();
        QAction* action = commands[size_t(pick(int(commands.size())))];
        note(action->objectName().toStdString());
        testsupport::ModalAnswerer answerer(coin() ? QMessageBox::Ok : QMessageBox::Cancel);
        if (coin())
            answerer.setFiles({documentPath});
        if (coin())
            answerer.setNumber(pick(40) - 8);
        showMenusOf(*action);
        if (action->isEnabled())
            action->trigger();
        settle();
    }

    // The menus that hold the action bring its state up to date as they open; the
    // timeline's menus do it for all of theirs.
    void showMenusOf(QAction& action)
    {
        for (QWidget* widget : action.associatedWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget))
                emit menu->aboutToShow();
        if (Timeline* timeline = window().findChild<Timeline*>())
            timeline->updateActionStates();
    }

    // A control of a panel or of the window: a button clicked, a slider, spin box or
    // list set to a value it offers.
    void useControl()
    {
        std::vector<QWidget*> controls;
        for (QWidget* widget : window().findChildren<QWidget*>())
            if (widget->isVisible() && widget->isEnabled() &&
                (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
                 qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget)))
                controls.push_back(widget);
        if (controls.empty())
            return;
        QWidget* control = controls[size_t(pick(int(controls.size())))];
        note(std::string("control ") + control->metaObject()->className() + " " +
             control->objectName().toStdString());
        testsupport::ModalAnswerer answerer(coin() ? QMessageBox::Ok : QMessageBox::Cancel);
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->click();
        else if (auto* slider = qobject_cast<QAbstractSlider*>(control))
            slider->setValue(slider->minimum() + pick(std::max(1, slider->maximum() - slider->minimum() + 1)));
        else if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(spin->minimum() + pick(std::max(1, std::min(spin->maximum() - spin->minimum() + 1, 1000))));
        else if (auto* number = qobject_cast<QDoubleSpinBox*>(control))
            number->setValue(number->minimum() + (number->maximum() - number->minimum()) * pick(101) / 100.0);
        else if (auto* list = qobject_cast<QComboBox*>(control); list && list->count() > 0)
            list->setCurrentIndex(pick(list->count()));
        settle();
    }

    void chooseTool()
    {
        const int tool = pick(FavelApp::NUM_CLICK_MODES);
        note("tool " + std::to_string(tool));
        app().setTool(FavelApp::ClickMode(tool));
    }

    // A press, a few moves and a release of one button, keys held at random.
    void drag()
    {
        const Qt::MouseButton button = pick(5) == 0 ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers held = modifiers();
        QPoint at = canvasPoint();
        note("drag from " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        QTest::mousePress(canvas, button, held, at);
        for (int moves = pick(6); moves > 0; --moves) {
            at += QPoint(pick(81) - 40, pick(81) - 40);
            QTest::mouseMove(canvas, at);
        }
        QTest::mouseRelease(canvas, button, held, at);
        if (pick(6) == 0)
            QTest::mouseDClick(canvas, Qt::LeftButton, held, at);
        settle();
    }

    void pressKey()
    {
        static const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Delete, Qt::Key_Backspace,
                                       Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                                       Qt::Key_Space,  Qt::Key_Tab,    Qt::Key_B,      Qt::Key_E,
                                       Qt::Key_G,      Qt::Key_M,      Qt::Key_T,      Qt::Key_V,
                                       Qt::Key_Z,      Qt::Key_1,      Qt::Key_BracketLeft};
        const Qt::Key key = keys[pick(int(std::size(keys)))];
        note("key " + std::to_string(int(key)));
        QTest::keyClick(canvas, key, modifiers());
        settle();
    }

    // Events run out, and a dialog left open by a command is closed, as a user would.
    void settle()
    {
        QCoreApplication::processEvents();
        closeDialogs();
    }

    void closeDialogs()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        QCoreApplication::processEvents();
    }

    void note(const std::string& step)
    {
        steps.push_back(step);
        if (steps.size() > 25)
            steps.pop_front();
    }

    std::string lastSteps() const
    {
        std::string trail;
        for (const std::string& step : steps)
            trail += "\n  " + step;
        return trail;
    }

    // The run of the seed, stopped at the first step that leaves the document
    // inconsistent.
    void run(unsigned seed, int count)
    {
        random.seed(seed);
        const testsupport::DesktopCatcher desktop;
        for (int step = 0; step < count; ++step) {
            switch (pick(10)) {
            case 0:
            case 1:
            case 2:
                runCommand();
                break;
            case 3:
                chooseTool();
                break;
            case 4:
            case 5:
            case 6:
                drag();
                break;
            case 7:
            case 8:
                useControl();
                break;
            default:
                pressKey();
            }
            ASSERT_EQ(inconsistency(), "") << "seed " << seed << ", step " << step << lastSteps();
        }
        saveAndReadBack(seed);
    }

    void saveAndReadBack(unsigned seed)
    {
        app().setTool(FavelApp::PAINT);
        const int layers = app().getLayerCount(), frames = app().getNumAnimationFrames();
        const std::string path = documentPath.toLocal8Bit().toStdString();
        ASSERT_TRUE(app().save(path)) << "seed " << seed << lastSteps();
        app().newFile();
        ASSERT_TRUE(app().read(path, false)) << "seed " << seed << lastSteps();
        // A document without layers reads as a file from before layer records: with one.
        EXPECT_EQ(app().getLayerCount(), std::max(layers, 1)) << "seed " << seed << lastSteps();
        EXPECT_EQ(app().getNumAnimationFrames(), frames) << "seed " << seed << lastSteps();
        EXPECT_EQ(inconsistency(), "") << "seed " << seed << lastSteps();
    }

    // Where the step left the document inconsistent: empty when it is not. A cel
    // stands on a layer that shows cels, which a group does not.
    static std::string inconsistency()
    {
        if (!app().verifyCels())
            return "the cel tables disagree";
        if (!app().verifySelectionConsistency())
            return "the selection disagrees with its lookup";
        for (int i = 0; i < app().getCelCount(); ++i) {
            const Layer* layer = app().getLayer(app().getCelAtIndex(i)->mProperties.layer);
            if (!layer || layer->mType == Layer::LayerGroup)
                return "cel " + std::to_string(i) + " is on no layer that shows cels";
        }
        return "";
    }

    QTimer watchdog;
    GLWidget* canvas = nullptr;
    QString documentPath;
    std::mt19937 random;
    std::deque<std::string> steps;
};

unsigned seedFromEnvironment(unsigned fallback)
{
    bool ok = false;
    const unsigned seed = qEnvironmentVariable("FAVELS_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : fallback;
}

int stepsFromEnvironment(int fallback)
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("FAVELS_MONKEY_STEPS", &ok);
    return ok && steps > 0 ? steps : fallback;
}

TEST_F(CommandMonkey, ARandomRunOnCellsKeepsTheDocumentConsistentAndSavable)
{
    run(seedFromEnvironment(1), stepsFromEnvironment(150));
}

// The same from a pixel layer, where the drags paint and select pixels.
TEST_F(CommandMonkey, ARandomRunOnPixelsKeepsTheDocumentConsistentAndSavable)
{
    ASSERT_NE(app().addPixelLayer(false), nullptr);
    settle();
    run(seedFromEnvironment(2), stepsFromEnvironment(150));
}

// The same from a document of two frames, a group, a mask, an outlined cell and an
// image cel, which the run's open commands read again.
TEST_F(CommandMonkey, ARandomRunOnARichDocumentKeepsItConsistentAndSavable)
{
    QFile::remove(documentPath);
    ASSERT_TRUE(QFile::copy(FAVELS_FIXTURES_DIR "/fvd/rich.fvd", documentPath));
    window().openFile(documentPath.toLocal8Bit().toStdString());
    settle();
    ASSERT_GT(app().getLayerCount(), 1);
    ASSERT_EQ(inconsistency(), "");
    run(seedFromEnvironment(3), stepsFromEnvironment(150));
}

} // namespace
