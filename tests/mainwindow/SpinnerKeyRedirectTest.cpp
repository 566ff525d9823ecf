// Tool hotkeys typed into a number box of the tool options reach the canvas.
#include "mainwindow/SpinnerKeyRedirect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

using Key = std::pair<QEvent::Type, int>;

// The canvas: records the keys its handlers get.
class RecordingCanvas : public QWidget {
public:
    // A test can assert on the recorded order and count because both handlers append to one list,
    // presses and releases alike.
    explicit RecordingCanvas(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    std::vector<Key> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.emplace_back(QEvent::KeyPress, event->key()); }
    void keyReleaseEvent(QKeyEvent* event) override { keys.emplace_back(QEvent::KeyRelease, event->key()); }
};

// The window's filter: records whom it was asked about and answers `answer`.
class RecordingWindow : public QObject {
public:
    // Returned by eventFilter for whatever event comes, so a test picks beforehand whether the
    // window claims the key.
    bool answer = false;
    std::vector<QObject*> askedFor;
    bool eventFilter(QObject* watched, QEvent*) override
    {
        askedFor.push_back(watched);
        return answer;
    }
};

class SpinnerKeyRedirectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout reparents nothing here: box and canvas are already children of mTop, which
        // also deletes them, so no test frees either.
        auto* layout = new QVBoxLayout(&mTop);
        layout->addWidget(mBox);
        layout->addWidget(mCanvas);
        mBox->setRange(0, 99);
        mBox->setValue(0);
        mTop.show();
        // Keyboard focus needs an active window, and the events that activate it must be processed
        // before the check below. Without focus in the box every test would start from the wrong
        // state, hence the ASSERT.
        QApplication::setActiveWindow(&mTop);
        mBox->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(mBox->hasFocus());
    }

    // Delivers a key event to the number box through the redirect, as typing into it
    // would; true when the redirect ate it.
    bool type(QEvent::Type type, int key, const QString& text = QString())
    {
        // The filter is called directly, not installed on the box, so the test sees its return
        // value. Only an event it lets through is sent on, which is how Qt treats an installed
        // filter.
        QKeyEvent event(type, key, Qt::NoModifier, text);
        const bool eaten = mRedirect.eventFilter(mBox, &event);
        if (!eaten)
            QApplication::sendEvent(mBox, &event);
        return eaten;
    }

    RecordingWindow mWindow;
    QWidget mTop;
    QSpinBox* mBox = new QSpinBox(&mTop);
    RecordingCanvas* mCanvas = new RecordingCanvas(&mTop);
    // Declared last because it takes references to the canvas and the window filter, which must be
    // constructed first and outlive it.
    SpinnerKeyRedirect mRedirect{*mCanvas, mWindow};
};

TEST_F(SpinnerKeyRedirectTest, LettersSpaceAndAltGoToTheCanvas)
{
    const struct {
        QEvent::Type sent;
        int key;
        Key received;
    } cases[] = {
        {QEvent::KeyPress, Qt::Key_B, {QEvent::KeyPress, Qt::Key_B}},
        {QEvent::KeyRelease, Qt::Key_Z, {QEvent::KeyRelease, Qt::Key_Z}},
        {QEvent::ShortcutOverride, Qt::Key_A, {QEvent::KeyPress, Qt::Key_A}},
        {QEvent::KeyPress, Qt::Key_Space, {QEvent::KeyPress, Qt::Key_Space}},
        {QEvent::KeyPress, Qt::Key_Alt, {QEvent::KeyPress, Qt::Key_Alt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The case before left the focus on the canvas, and there the redirect eats a key without
        // passing it on.
        mBox->setFocus();
        mCanvas->keys.clear();
        mWindow.askedFor.clear();
        type(c.sent, c.key);
        EXPECT_TRUE(mCanvas->hasFocus());
        // An ASSERT, since the next line indexes the list.
        ASSERT_EQ(mCanvas->keys.size(), 1u);
        EXPECT_EQ(mCanvas->keys[0], c.received);
        // The window's filter hears of it as a key of the canvas.
        ASSERT_EQ(mWindow.askedFor.size(), 1u);
        EXPECT_EQ(mWindow.askedFor[0], mCanvas);
    }
}

TEST_F(SpinnerKeyRedirectTest, TheWindowFilterDecidesWhetherTheBoxSeesTheKey)
{
    mWindow.answer = true;
    EXPECT_TRUE(type(QEvent::KeyPress, Qt::Key_B, "b"));
    // Focus goes back to the box first; with the canvas focused the key would be eaten whatever
    // the window answers.
    mBox->setFocus();
    mWindow.answer = false;
    EXPECT_FALSE(type(QEvent::KeyPress, Qt::Key_B, "b"));
}

TEST_F(SpinnerKeyRedirectTest, DigitsStayInTheBox)
{
    // The typed 7 replaces the selected 0 instead of joining it; before the 0 it would make 70.
    mBox->selectAll();
    EXPECT_FALSE(type(QEvent::KeyPress, Qt::Key_7, "7"));
    EXPECT_TRUE(mBox->hasFocus());
    EXPECT_TRUE(mCanvas->keys.empty());
    EXPECT_TRUE(mWindow.askedFor.empty());
    EXPECT_EQ(mBox->value(), 7);
}

TEST_F(SpinnerKeyRedirectTest, AKeyWhileTheCanvasHasTheFocusIsEaten)
{
    // mWindow.answer is still false, so the true result comes from the redirect itself and not
    // from the window's filter.
    mCanvas->setFocus();
    EXPECT_TRUE(type(QEvent::KeyPress, Qt::Key_B, "b"));
    EXPECT_TRUE(mCanvas->keys.empty());
    EXPECT_TRUE(mWindow.askedFor.empty());
}

TEST_F(SpinnerKeyRedirectTest, OtherEventsPass)
{
    QEvent enter(QEvent::Enter);
    EXPECT_FALSE(mRedirect.eventFilter(mBox, &enter));
    EXPECT_TRUE(mBox->hasFocus());
    EXPECT_TRUE(mCanvas->keys.empty());
}

} // namespace
