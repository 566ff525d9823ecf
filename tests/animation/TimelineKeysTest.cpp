// The timeline's key filters: what reaches the canvas from the panel, what the tables
// delete and eat, and that a focused line edit keeps its keys.
#include "animation/TimelineKeys.h"

#include "panels/PanelHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the canvas and the panel behind the filters. It writes down each call, and a test
// sets selection to choose what canvasHasSelection() answers.
class RecordingTarget : public TimelineKeyTarget {
public:
    bool canvasHasSelection() const override { return selection; }
    void canvasKey(QKeyEvent& event, bool release) override
    {
        // QKeySequence gives the key's portable short name, so the Delete key is recorded as
        // "press Del".
        keys.push_back((release ? "release " : "press ") + QKeySequence(event.key()).toString().toStdString());
    }
    void flagCanvasRedraw() override { ++redraws; }
    void deleteSelectionOf(QObject* view) override { deleted.push_back(view); }

    bool selection = false;
    std::vector<std::string> keys;
    std::vector<QObject*> deleted;
    int redraws = 0;
};

class TimelineKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Events that Qt delivers by itself, such as those of showing the panel, pass through the
        // filters too. The helpers below call the filters directly instead.
        mPanel.installEventFilter(&mPanelFilter);
        mView.installEventFilter(&mViewFilter);
    }

    // The key event through the filter of the object; true when the filter ate it.
    static bool send(QObject& filter, QObject& watched, QEvent::Type type, int key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        // Called directly and not through sendEvent, so the result is the filter's own answer and
        // no widget handles a key that was let through.
        return filter.eventFilter(&watched, &event);
    }
    bool panel(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return send(mPanelFilter, mPanel, type, key, modifiers);
    }
    bool view(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
    {
        return send(mViewFilter, mView, type, key, modifiers, autoRepeat);
    }

    QWidget mWindow;
    PanelHost mHost{mWindow};
    RecordingTarget mTarget;
    QWidget mPanel;
    // A child of mPanel, declared after it and so destroyed first. It leaves its parent before the
    // parent would delete its children, which must not happen to a member.
    QWidget mView{&mPanel};
    // The filters come last because they are built from the host and the target. They are also
    // destroyed first, and Qt then drops them from the widgets they watch.
    TimelineEventFilter mPanelFilter{mTarget};
    TLZurez mViewFilter{mHost, mTarget};
};

TEST_F(TimelineKeys, ThePanelHandsKeysToTheCanvas)
{
    EXPECT_TRUE(panel(QEvent::KeyPress, Qt::Key_Right));
    EXPECT_TRUE(panel(QEvent::KeyRelease, Qt::Key_Right));
    // A key event object with a mouse type: the filter has to go by the type of the event.
    EXPECT_FALSE(panel(QEvent::MouseButtonPress, 0)) << "only key events";
    EXPECT_EQ(mTarget.keys, (std::vector<std::string>{"press Right", "release Right"}));
    EXPECT_EQ(mTarget.redraws, 2);
}

TEST_F(TimelineKeys, DeleteWithoutASelectionNeverReachesTheCanvas)
{
    for (int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace)})
        EXPECT_TRUE(panel(QEvent::KeyPress, key));
    EXPECT_TRUE(mTarget.keys.empty());
    // The same key is forwarded once the canvas has something selected. Before that it was eaten
    // all the same, so it could not reach another widget either.
    mTarget.selection = true;
    EXPECT_TRUE(panel(QEvent::KeyPress, Qt::Key_Delete));
    EXPECT_EQ(mTarget.keys, std::vector<std::string>{"press Del"});
}

TEST_F(TimelineKeys, CommandKeysAreEatenUnforwardedAndMenuShortcutsStillFire)
{
    EXPECT_TRUE(panel(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_TRUE(mTarget.keys.empty());
    // Although nothing is forwarded, the eaten key still asks for a canvas redraw.
    EXPECT_EQ(mTarget.redraws, 1);

    // Eaten, the shortcut override stays unaccepted: the shortcut map still runs the
    // menu's entry for the key.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    // Qt creates events accepted. Without this the check below would fail even though the filter
    // never touched the flag.
    override.ignore();
    EXPECT_TRUE(mPanelFilter.eventFilter(&mPanel, &override));
    EXPECT_FALSE(override.isAccepted());
    EXPECT_TRUE(mTarget.keys.empty());
}

TEST_F(TimelineKeys, AFocusedLineEditKeepsItsKeys)
{
    QLineEdit edit(&mPanel);
    mPanel.show();
    edit.setFocus();
    // Focus is handed out only in an active window, and processEvents lets the pending activation
    // and focus events arrive.
    QApplication::setActiveWindow(&mPanel);
    QApplication::processEvents();
    // Some platforms grant no focus to an offscreen window, and without it there is nothing to
    // test here.
    if (QApplication::focusWidget() != &edit)
        GTEST_SKIP() << "the platform gives no focus";
    // Both filters must decline, otherwise the line edit could neither take letters nor delete
    // text.
    EXPECT_FALSE(panel(QEvent::KeyPress, Qt::Key_A));
    EXPECT_FALSE(view(QEvent::KeyPress, Qt::Key_Delete));
    EXPECT_TRUE(mTarget.keys.empty());
    EXPECT_TRUE(mTarget.deleted.empty());
}

TEST_F(TimelineKeys, TheTablesDeleteTheirSelectionOnceAPress)
{
    // The first press deletes the selection and is still let through. The auto-repeat and the
    // release delete nothing, which is why a single entry for the view is expected after all three
    // events.
    EXPECT_FALSE(view(QEvent::KeyPress, Qt::Key_Delete));
    EXPECT_FALSE(view(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, true)) << "auto-repeat";
    EXPECT_FALSE(view(QEvent::KeyRelease, Qt::Key_Backspace));
    EXPECT_EQ(mTarget.deleted, std::vector<QObject*>{&mView});

    mTarget.selection = true;
    // A selection on the canvas takes precedence over that of the tables, so the count of
    // deletions stays at 1.
    EXPECT_TRUE(view(QEvent::KeyPress, Qt::Key_Delete)) << "the canvas's selection: eaten, deleted nothing";
    EXPECT_EQ(mTarget.deleted.size(), 1u);
}

TEST_F(TimelineKeys, TheTablesEatKeysButShiftAndPlainReleases)
{
    struct Case {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool eaten;
    };
    // Presses are eaten apart from Shift itself, which passes with its modifier set. A release
    // passes when no modifier is held and is eaten with Ctrl, as is the shortcut override.
    const std::vector<Case> cases = {
        {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true},
        {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false},
        {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, false},
        {QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, true},
        {QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view(c.type, c.key, c.modifiers), c.eaten) << c.key << " " << int(c.type);
    EXPECT_TRUE(mTarget.keys.empty()) << "the tables forward nothing";
}

} // namespace
