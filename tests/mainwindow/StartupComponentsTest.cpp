// The small objects that start-up installs for the whole run: the exception guard
// of event delivery, the Qt message handler, the application event filter, the
// application style, the splash screen and the quit signals.
#include "document/Favels.h"
#include "document/QuitSignals.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilFalseDrag.h"
#include "mainwindow/FavApp.h"
#include "mainwindow/OpenDemon.h"
#include "mainwindow/QtMessageHandler.h"
#include "mainwindow/SliderStyle.h"
#include "mainwindow/SplashScreen.h"
#include "mainwindow/Startup.h"
#include "support/LogTail.h"
#include "support/ModalAnswerer.h"
#include "support/TempHome.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QFileOpenEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTabletEvent>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int count(const std::string& text, const std::string& part)
{
    // Counts matches that do not overlap, as each search starts after the previous match: "aa" is
    // found twice in "aaaa". The part must not be empty, or the search position would never
    // advance.
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

struct ThrowCase {
    const char* name;
    std::function<void()> thrower;
    // Fragments that must each occur somewhere in the log; neither their order nor what stands
    // between them is checked.
    std::vector<std::string> expectedLines;
};

TEST(DeliverCatchingExceptions, LogsWhatWasThrownAndCarriesOn)
{
    const ThrowCase cases[] = {
        {"std::exception", [] { throw std::runtime_error("cel table full"); },
         {"ERROR]  Caught a std::exception:  cel table full\n", "ERROR]  Hey...stack!\n", "ERROR]  0:  mouseClick\n"}},
        {"const char*", [] { throw "no brush"; }, {"ERROR]  Caught a const char* exception of some sort in no brush\n"}},
        {"anything else", [] { throw 42; },
         {"ERROR]  Caught an exception of some sort in ", "FavApp.cpp:\n", "ERROR]  0:  mouseClick\n"}},
    };
    for (const ThrowCase& c : cases) {
        LogTail tail;
        // Starts as true so that the false expected below can only come from the call's return
        // value.
        bool handled = true;
        {
            // The block has to be open while the exception is caught, because the logged stack is
            // expected to list it as entry 0.
            ScopedBlock block("mouseClick");
            handled = deliverCatchingExceptions([&] {
                c.thrower();
                return true;
            });
        }
        EXPECT_FALSE(handled) << c.name;
        for (const std::string& line : c.expectedLines)
            EXPECT_TRUE(contains(tail.text(), line)) << c.name << ": " << line << "\n" << tail.text();
    }
    // With nothing thrown, the callable's own result is handed back.
    EXPECT_TRUE(deliverCatchingExceptions([] { return true; }));
}

TEST(QtMessages, GoToTheLogByType)
{
    LogTail tail;
    const QMessageLogContext context;
    myMessageOutput(QtDebugMsg, context, "a debug note");
    myMessageOutput(QtWarningMsg, context, "a warning");
    // A critical message has no level of its own in the log: it is expected under WARN, like a
    // warning.
    myMessageOutput(QtCriticalMsg, context, "a critical one");
    EXPECT_TRUE(contains(tail.text(), "INFO]  QT message:  a debug note\n"));
    EXPECT_TRUE(contains(tail.text(), "WARN]  QT message:  a warning\n"));
    EXPECT_TRUE(contains(tail.text(), "WARN]  QT message:  a critical one\n"));
}

TEST(QtMessages, ParseComplaintsStayOnStandardOutput)
{
    LogTail tail;
    QWidget widget;
    widget.setObjectName("layerPanel");
    // The address is written in base 16 after 0x, the form from which the handler gets back to the
    // widget and its object name.
    const QString message = QString("Could not parse stylesheet of widget 0x%1").arg(reinterpret_cast<quintptr>(&widget), 0, 16);
    ::testing::internal::CaptureStdout();
    // Three addresses go through the handler: a live widget, null, and a number that belongs to no
    // widget made here. The last two must be printed without being followed as pointers.
    myMessageOutput(QtWarningMsg, QMessageLogContext(), message);
    myMessageOutput(QtWarningMsg, QMessageLogContext(), "Could not parse stylesheet of widget 0x0");
    myMessageOutput(QtWarningMsg, QMessageLogContext(), "Could not parse stylesheet of widget 0x12345678");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(contains(out, "QT:  " + message.toStdString() + "\nThis is object layerPanel\n"));
    // The first and last match are the same one, so the text occurs once. Both searches would also
    // agree on finding nothing, but the check above has already established one match.
    EXPECT_EQ(out.find("This is object"), out.rfind("This is object")); // only the live widget is named
    EXPECT_FALSE(contains(tail.text(), "stylesheet"));
}

// The complaint comes from a worker thread, where no widget may be shown. The alert can turn up as
// the text of an answered box or as a second copy of the complaint in the log, so the wait accepts
// either.
TEST(QtMessages, FailedConnectionsFromAnyThreadAreLoggedAndAlertedOnTheGuiThread)
{
    // Must exist before the message is sent: a modal alert would otherwise stay open with nobody
    // to close it, and the wait would hang.
    testsupport::ModalAnswerer answerer;
    LogTail tail;
    const std::string complaint = "QObject::connect: No such signal Foo::bar()";
    std::thread worker([&] { myMessageOutput(QtWarningMsg, QMessageLogContext(), QString::fromStdString(complaint)); });
    // After the join the worker's call has returned while this thread has processed no events, so
    // the log line checked next was written without the GUI thread's help.
    worker.join();
    EXPECT_TRUE(contains(tail.text(), "WARN]  QT message:  " + complaint + "\n"));
    // The alert waits for the GUI thread, which shows it once it processes its events.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return answerer.texts().contains(QString::fromStdString(complaint)) || count(tail.text(), complaint) == 2; },
        5000))
        << tail.text();
}

TEST(ModalAnswerer, PressesTheChosenButtonAndKeepsTheText)
{
    // Created before exec(), which blocks until a button is pressed. No is chosen explicitly, and
    // the result shows that this choice reached the box.
    testsupport::ModalAnswerer answerer(QMessageBox::No);
    QMessageBox box(QMessageBox::Question, "Favels", "Send the crash log?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.exec(), QMessageBox::No);
    EXPECT_EQ(answerer.texts(), QStringList{"Send the crash log?"});
}

class OpenDemonTest : public ::testing::Test {
protected:
    // Calls the filter directly. True means the event is swallowed, false that it would go on to
    // its receiver.
    bool send(QObject* receiver, QEvent& event) { return demon.eventFilter(receiver, &event); }

    OpenDemon demon;
    QWidget widget;
};

TEST_F(OpenDemonTest, FileOpenBeforeTheMainWindowIsQueued)
{
    LogTail tail;
    QFileOpenEvent open(QString("/tmp/picture.fvd"));
    // The event is noted and still passed on; the queued file shows only in the log.
    EXPECT_FALSE(send(qApp, open));
    EXPECT_TRUE(contains(tail.text(), "Main window demon got an open file event!\n"));
    EXPECT_TRUE(contains(tail.text(), "Queued file /tmp/picture.fvd\n"));
}

TEST_F(OpenDemonTest, MovesAfterAFalseDragAreSwallowedUntilTheNextPress)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The flag belongs to no object of this test, so it outlives the widget. The press further
    // down has to clear it, both for the last move here and for whatever test runs next.
    Util::setFalseDrag();
    EXPECT_TRUE(send(&widget, move));
    widget.setMouseTracking(true);
    EXPECT_FALSE(send(&widget, move)); // widgets that track the mouse still get their moves
    widget.setMouseTracking(false);
    EXPECT_FALSE(send(&widget, press));
    EXPECT_FALSE(Util::falseDrag());
    // The same untracked move that was swallowed at first now passes, since the press ended the
    // false drag.
    EXPECT_FALSE(send(&widget, move));
}

TEST_F(OpenDemonTest, TabletPenSetsContactAndProximity)
{
    Loggin::instance().setTabletLogging(true);
    LogTail tail;
    // The events differ only in their type; position, pressure and buttons stay the same, so
    // contact must be derived from the type and not from the pressure of 0.5.
    auto tablet = [](QEvent::Type type) {
        return QTabletEvent(type, QPointF(1, 1), QPointF(1, 1), QTabletEvent::Stylus, QTabletEvent::Pen, 0.5, 0, 0,
                            0.0, 0.0, 0, Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
    };
    QTabletEvent enter = tablet(QEvent::TabletEnterProximity);
    QTabletEvent down = tablet(QEvent::TabletPress);
    QTabletEvent up = tablet(QEvent::TabletRelease);
    QTabletEvent leave = tablet(QEvent::TabletLeaveProximity);
    // Qt sends proximity events to the application object and pen presses and releases to a
    // widget, so the receivers here follow that split.
    EXPECT_FALSE(send(qApp, enter));
    EXPECT_FALSE(send(&widget, down));
    EXPECT_TRUE(FavelApp::instance().tabletContact());
    EXPECT_FALSE(send(&widget, up));
    EXPECT_FALSE(FavelApp::instance().tabletContact());
    EXPECT_FALSE(send(qApp, leave));
    // The logger is shared by the whole process, so the switch is put back for later tests.
    Loggin::instance().setTabletLogging(false);
    const std::string log = tail.text();
    // P and C in the prefix already show the state after the event: entering gives P=1 C=0, the
    // press C=1, the release C=0 again, and leaving P=0. A prefix built before the state changed
    // would lag one event behind.
    EXPECT_TRUE(contains(log, "TABLET P=1 C=0]  Tablet enter proximity!\n"));
    EXPECT_TRUE(contains(log, "TABLET P=1 C=1]  Tablet contact!\n"));
    EXPECT_TRUE(contains(log, "TABLET P=1 C=0]  Tablet release!\n"));
    EXPECT_TRUE(contains(log, "TABLET P=0 C=0]  Tablet leave proximity!\n"));
}

struct DelayCase {
    const char* defaults;
    int expectedDelay;
};

class SliderStyleTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(SliderStyleTest, HintsComeFromTheStyleAndTheDefaultSettings)
{
    const std::string path = testsupport::tempHome().toStdString() + "/defaults.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadFile reads it.
    std::ofstream(path) << GetParam().defaults;
    Settings settings;
    settings.loadFile(path);
    SliderStyle style(nullptr, settings);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolButton_PopupDelay), GetParam().expectedDelay);
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 0);
    // styleHint returns a plain int that holds a set of buttons here, so the flag is converted for
    // the comparison.
    EXPECT_EQ(style.styleHint(QStyle::SH_Slider_AbsoluteSetButtons), int(Qt::LeftButton));
}

// No setting gives 400. An explicit 0 has to be kept and not mistaken for a missing value, and the
// key is matched whatever its case.
INSTANTIATE_TEST_SUITE_P(PopupDelay, SliderStyleTest,
                         ::testing::Values(DelayCase{"", 400}, DelayCase{"ToolButtonPopupDelay=0\n", 0},
                                           DelayCase{"toolbuttonpopupdelay=150\n", 150}));

// The box of the pixels that drawing one primitive into a dark image changed; empty
// when it drew nothing.
QRect drawnBox(QStyle::PrimitiveElement element, QStyle::State state, const QRect& rect)
{
    Settings noDefaults;
    // Nothing here writes a file of this name, so the style works from its built-in values.
    noDefaults.loadFile(testsupport::tempHome().toStdString() + "/no-defaults.txt");
    SliderStyle style(nullptr, noDefaults);
    QWidget widget;
    QImage image(32, 32, QImage::Format_ARGB32);
    // Only a difference from this colour counts as drawing, so even pure black strokes are
    // noticed.
    image.fill(QColor(1, 2, 3));
    // QImage shares its pixels until one copy is written to. The painter makes the other image
    // detach, and this one keeps the plain fill.
    const QImage blank = image;
    QStyleOption option;
    // initFrom fills in the rectangle and state of the widget, so it has to come before the two
    // assignments that replace them.
    option.initFrom(&widget);
    option.rect = rect;
    option.state = state;
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter, &widget);
    // Painting is finished before the pixels are compared.
    painter.end();
    // A null rectangle united with another gives that other one, so the box starts at the first
    // changed pixel and grows from there. Changes at (4,5) and (9,7) alone give a box at (4,5), 6
    // wide and 3 high.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != blank.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool drawsSomething(QStyle::PrimitiveElement element, QStyle::State state, const QRect& rect)
{
    return !drawnBox(element, state, rect).isEmpty();
}

TEST(SliderStylePrimitives, NoFocusRectanglesButDropIndicators)
{
    EXPECT_FALSE(drawsSomething(QStyle::PE_FrameFocusRect, QStyle::State_HasFocus, QRect(2, 2, 20, 20)));
    EXPECT_TRUE(drawsSomething(QStyle::PE_IndicatorItemViewItemDrop, QStyle::State_None, QRect(8, 8, 16, 10)));
    // A rectangle without width must still show an indicator, although QRect calls it empty.
    EXPECT_TRUE(drawsSomething(QStyle::PE_IndicatorItemViewItemDrop, QStyle::State_None, QRect(8, 8, 0, 10)));
}

// A tree's chevron points at the rows an item would show: right while they are hidden,
// down once they are.
TEST(SliderStylePrimitives, TreeBranchesPointRightClosedAndDownOpen)
{
    // Wider than high, so the upright box expected of the closed chevron cannot simply be the
    // shape of this rectangle.
    const QRect rect(4, 4, 20, 16);
    const QStyle::State children = QStyle::State_Children;
    const QRect closed = drawnBox(QStyle::PE_IndicatorBranch, children, rect);
    const QRect open = drawnBox(QStyle::PE_IndicatorBranch, children | QStyle::State_Open, rect);
    EXPECT_GT(closed.height(), closed.width()) << "a chevron pointing right";
    EXPECT_GT(open.width(), open.height()) << "a chevron pointing down";
    EXPECT_FALSE(drawsSomething(QStyle::PE_IndicatorBranch, QStyle::State_Open, rect)) << "no children, no chevron";
}

// Start-up runs before the event loop: the splash waits for the loop to show, and
// reads its picture only then.
class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedDirectory = QDir::currentPath();
        // The splash picture is found relative to the working directory. If the change fails the
        // test stops, as the size checks would fail for the wrong reason.
        ASSERT_TRUE(QDir::setCurrent(FAVELS_SOURCE_DIR));
    }
    // The working directory belongs to the process, so later tests need the old one back.
    void TearDown() override { QDir::setCurrent(mSavedDirectory); }

    QString mSavedDirectory;
};

TEST_F(SplashScreenTest, AShowBeforeTheEventLoopWaitsForItAndAHideCallsItOff)
{
    SplashScreen shown;
    // No event loop runs yet, so this request, the raise and the repeated request may only be
    // remembered. None of them may show the window or load its picture early.
    shown.setVisible(true);
    shown.raise();
    shown.setVisible(true);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(shown.pixmap().isNull());

    SplashScreen hidden;
    hidden.setVisible(true);
    hidden.hide();

    EXPECT_TRUE(testsupport::waitUntil([&] { return shown.isVisible(); }, 5000));
    EXPECT_EQ(shown.pixmap().size(), QSize(480, 330));
    EXPECT_EQ(shown.size(), QSize(480, 330));
    // Checked only after the other splash has appeared, so pending shows have had their chance to
    // run and the cancelled one is seen to stay away.
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_TRUE(hidden.pixmap().isNull());

    // Within the event loop a show is at once.
    bool ran = false, visibleAtOnce = false;
    // The zero timer runs the lambda from inside the event loop. Visibility is read right after
    // the show, within the same callback, so a show that was merely put off to a later event would
    // be recorded as false.
    QTimer::singleShot(0, &hidden, [&] {
        hidden.setVisible(true);
        visibleAtOnce = hidden.isVisible();
        ran = true;
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return ran; }, 5000));
    EXPECT_TRUE(visibleAtOnce);
}

TEST(QuitSignals, TerminationBecomesAnOrdinaryQuitRequest)
{
    // Must exist before the signals are raised, since the default action of SIGTERM and SIGINT is
    // to end the process.
    QuitSignals quitSignals;
    // Zero stands for nothing received, as no signal has that number.
    int received = 0;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&](int number) { received = number; });
    std::raise(SIGTERM);
    EXPECT_TRUE(testsupport::waitUntil([&] { return received != 0; }, 5000));
    EXPECT_EQ(received, SIGTERM);
    // Cleared so that the second wait cannot be satisfied by the SIGTERM already received.
    received = 0;
    std::raise(SIGINT);
    EXPECT_TRUE(testsupport::waitUntil([&] { return received != 0; }, 5000));
    EXPECT_EQ(received, SIGINT);
}

TEST(FileArguments, OnlyDocumentsAreOpenedNotOptionsOrTheirValues)
{
    // The first entry is the program's name. offscreen and fusion are values of the options before
    // them and are dropped along with those. -reverse takes no value, so the entry after it is a
    // document, and its leading ./ keeps the dash from making it an option.
    std::vector<std::string> args = {"Favels", "a.fvd", "--quit-after-first-frame", "-platform", "offscreen",
                                     "-reverse", "./-dash.fvd", "-style", "fusion", "/abs/b.fvd"};
    // Holds pointers into the strings of args, which must stay alive and unchanged during the
    // call. No null entry is added at the end, so the count passed is the only bound.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    const QStringList files = fileArguments(int(argv.size()), argv.data());
    // Relative names come back absolute and without the ./, in the order given; a path that is
    // already absolute stays as it is.
    const QStringList expected = {QDir::current().absoluteFilePath("a.fvd"), QDir::current().absoluteFilePath("-dash.fvd"),
                                  "/abs/b.fvd"};
    EXPECT_EQ(files, expected);
}

} // namespace
