// The canvas's key handlers around the dispatcher, which the main window's canvas
// host runs: keys of spin boxes, line edits and menus are not dispatched, and a
// release with a modifier goes to the canvas only.
#include "ActionFixture.h"

#include "mainwindow/MainWindowCanvas.h"
#include "render/GLWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace {

// Constructing one takes the place of the fixture's mWindow as the action window, and destroying
// it leaves no window registered. The case that uses it therefore comes last.
class MenuOwner : public ActionRecorder {
public:
    bool actionIsOnMenu(int action) const override { return action == Akt::Brush; }
};

class CanvasKeys : public ActionFixture {
protected:
    void SetUp() override
    {
        // Both start-up stages, as the main window's constructor runs them: the canvas reads settings.
        app().earlyInit();
        app().init();
        ActionFixture::SetUp();
        auto* layout = new QVBoxLayout(&mForm);
        mCanvas = new GLWidget(&mForm);
        mCanvas->setHost(&mHost);
        mSpinBox = new QSpinBox(&mForm);
        mLineEdit = new QLineEdit(&mForm);
        layout->addWidget(mCanvas);
        layout->addWidget(mSpinBox);
        layout->addWidget(mLineEdit);
        mForm.show();
        // Qt gives the keyboard focus only to widgets of the active window, so without this the
        // setFocus() calls of the tests would not show in focusWidget().
        QApplication::setActiveWindow(&mForm);
        // Panning is the starting tool so that a dispatched B is visible as a change to PAINT.
        app().setTool(FavelApp::PAN);
    }

    void TearDown() override
    {
        app().setQuickPan(false);
        app().setTool(FavelApp::PAINT);
        ActionFixture::TearDown();
    }

    // The event is sent straight to the canvas, even when another widget has the focus. What the
    // tests see is thus the canvas's own decision about the focus, not Qt's routing of keys.
    void key(QEvent::Type type, int code, Qt::KeyboardModifiers mods, const QString& text)
    {
        QKeyEvent event(type, code, mods, text);
        QApplication::sendEvent(mCanvas, &event);
    }

public:
    // These members are public because the case functions reach them through a CanvasKeys
    // reference. The host is declared before the form so that it outlives the canvas: members are
    // destroyed in reverse order, and the form deletes its child widgets.
    MainWindowCanvas mHost;
    QWidget mForm;
    GLWidget* mCanvas = nullptr;
    QSpinBox* mSpinBox = nullptr;
    QLineEdit* mLineEdit = nullptr;
};

// The tool tells whether the key was dispatched: PAINT means that B ran the brush action, PAN that
// it was left alone.
TEST_F(CanvasKeys, KeysOfOtherControlsAndOfMenusAreNotDispatched)
{
    struct Case {
        const char* what;
        std::function<void(CanvasKeys&)> setup;
        int tool;
    };
    const Case cases[] = {
        {"the canvas has the focus", [](CanvasKeys& t) { t.mCanvas->setFocus(); }, FavelApp::PAINT},
        {"a spin box has the focus", [](CanvasKeys& t) { t.mSpinBox->setFocus(); }, FavelApp::PAN},
        {"a line edit has the focus", [](CanvasKeys& t) { t.mLineEdit->setFocus(); }, FavelApp::PAN},
        {"a menu item runs the action", [](CanvasKeys& t) { t.mCanvas->setFocus(); }, FavelApp::PAN},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MenuOwner> menu;
        if (std::string(c.what) == "a menu item runs the action")
            menu = std::make_unique<MenuOwner>();
        // Set anew for each case, since the first one ends in PAINT and would otherwise make the
        // later ones look dispatched.
        app().setTool(FavelApp::PAN);
        c.setup(*this);
        key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
        key(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b");
        EXPECT_EQ(app().getCurrentToolSlot(), c.tool) << c.what;
    }
}

TEST_F(CanvasKeys, AReleaseWithAModifierGoesToTheCanvasOnlyButSpaceEndsItsHold)
{
    mCanvas->setFocus();
    key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
    ASSERT_TRUE(Akt::isHeld(Akt::FlipHTemp));
    // Shift went down after H did, so this release carries a modifier and must not end the hold;
    // only the plain release below does. Space is the exception, and its release ends the quick
    // pan even with Shift.
    key(QEvent::KeyRelease, Qt::Key_H, Qt::ShiftModifier, "H");
    EXPECT_TRUE(Akt::isHeld(Akt::FlipHTemp));
    key(QEvent::KeyRelease, Qt::Key_H, Qt::NoModifier, "h");
    EXPECT_FALSE(Akt::isHeld(Akt::FlipHTemp));

    key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_TRUE(app().mQuickPan);
    key(QEvent::KeyRelease, Qt::Key_Space, Qt::ShiftModifier, " ");
    EXPECT_FALSE(app().mQuickPan);
}

TEST_F(CanvasKeys, AFieldWithTheFocusKeepsPressesAndReleasesFromTheCanvas)
{
    struct Case {
        const char* what;
        QWidget* field;
    };
    const Case cases[] = {{"a spin box", mSpinBox}, {"a line edit", mLineEdit}};
    for (const Case& c : cases) {
        c.field->setFocus();
        // First half: a press that arrives while the field has the focus must leave the Shift
        // state unset.
        key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, "");
        EXPECT_FALSE(app().shiftDown()) << "press in " << c.what;

        mCanvas->setFocus();
        key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, "");
        ASSERT_TRUE(app().shiftDown());
        // Second half: the press went in while the canvas had the focus, then the focus moves, and
        // the release must not reach the state.
        c.field->setFocus();
        key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, "");
        EXPECT_TRUE(app().shiftDown()) << "release in " << c.what;
        // The withheld release leaves Shift down, which would fail the first check of the next
        // case.
        app().setShift(false);
    }
}

TEST_F(CanvasKeys, ControlWithALetterRunsItsActionWithoutReachingTheCanvasKeys)
{
    mCanvas->setFocus();
    // The log is read from this point on, so it has to be made before the key press. The expected
    // list has a single entry, which means that the release must not run the action again.
    RunLog log;
    // With Control held, a letter's text is its control character: G is the seventh letter, hence
    // 7.
    key(QEvent::KeyPress, Qt::Key_G, Qt::ControlModifier, "\x07");
    key(QEvent::KeyRelease, Qt::Key_G, Qt::ControlModifier, "\x07");
    EXPECT_EQ(log.actions(), (std::vector<std::string>{"ToggleGrid"}));
    // With Control held the other keys stay away from the canvas's own handling.
    key(QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, "");
    EXPECT_FALSE(app().shiftDown());
}

TEST_F(CanvasKeys, ThePointerEnteringTheCanvasBringsTheKeysUnlessANumberIsBeingTyped)
{
    struct Case {
        const char* what;
        QWidget* focus;
        QWidget* after;
    };
    // The line edit gives the focus up to the canvas, while the spin box keeps it, so moving the
    // pointer does not cut off a number half typed.
    const Case cases[] = {{"a line edit had the keys", mLineEdit, mCanvas}, {"a spin box had them", mSpinBox, mSpinBox}};
    for (const Case& c : cases) {
        c.focus->setFocus();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(mCanvas, &enter);
        EXPECT_EQ(QApplication::focusWidget(), c.after) << c.what;
    }
}

} // namespace
