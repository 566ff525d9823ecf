/*
 * Puts a guard around Qt's event delivery and looks at raw X events before Qt translates them.
 * Events reach their receivers through notify, which runs the base class's delivery inside
 * deliverCatchingExceptions, so a throwing handler doesn't unwind through the event loop. The
 * native filter passes the Caps Lock state and key presses on and consumes nothing.
 */
#include "mainwindow/FavApp.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"

#include <exception>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace {

void logBlockStack()
{
    const std::vector<std::string> stack = getScopedBlockStackTrace();
    for (size_t i = 0; i < stack.size(); ++i)
        Loggin::instance()(LOG_ERROR, "%i:  %s\n", static_cast<int>(i), stack[i].c_str());
}

} // namespace

bool deliverCatchingExceptions(const std::function<bool()>& deliver)
{
    Loggin& log = Loggin::instance();
    try {
        return deliver();
    } catch (const std::exception& e) {
        log(LOG_ERROR, "Caught a std::exception:  %s\n", e.what());
        log(LOG_ERROR, "Hey...stack!\n");
        logBlockStack();
    } catch (const char* text) {
        log(LOG_ERROR, "Caught a const char* exception of some sort in %s\n", text ? text : "(null)");
    } catch (...) {
        log(LOG_ERROR, "Caught an exception of some sort in %s:\n", __FILE__);
        logBlockStack();
    }
    return false;
}

FavApp::FavApp(int& argc, char** argv) : QApplication(argc, argv)
{
    ScopedBlock block("FavApp");
    const QColor link(34, 154, 255, 255);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        mPalette.setBrush(group, QPalette::Link, QBrush(link));
        mPalette.setBrush(group, QPalette::LinkVisited, QBrush(link));
    }
    setPalette(mPalette);
    installNativeEventFilter(&mNativeFilter);
}

// The filter is a member and dies before the QApplication base does, so it is taken out first.
FavApp::~FavApp() { removeNativeEventFilter(&mNativeFilter); }

bool FavApp::notify(QObject* receiver, QEvent* event)
{
    return deliverCatchingExceptions([&] { return QApplication::notify(receiver, event); });
}

bool FavApp::NativeInputFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    // The cast below is valid for xcb messages alone; other platforms pass other structures under
    // other type names.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client. Without the mask a sent key press would
    // arrive as 0x82 and miss the range test, which expects 2 to 6.
    const uint8_t type = event->response_type & 0x7f;
    // Key, button and motion events share one layout with the modifier state.
    if (type < XCB_KEY_PRESS || type > XCB_MOTION_NOTIFY)
        return false;
    const auto* input = static_cast<const xcb_key_press_event_t*>(message);
    FavelApp::instance().setCapslock((input->state & XCB_MOD_MASK_LOCK) != 0);
    if (type == XCB_KEY_PRESS)
        Util::keyWasPressed();
    // False lets Qt go on and handle the event as usual.
    return false;
}
