/*
 * Looks at events before their receivers do and passes file paths to the open queue and pen state
 * to the log and the application. Every event still goes on to its receiver except the mouse moves
 * swallowed during a false drag, the one case where the filter returns true.
 */
#include "mainwindow/OpenDemon.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilFalseDrag.h"
#include "foundation/UtilGUIHooks.h"

#include <QFileOpenEvent>
#include <QWidget>

namespace {

void fileOpenRequested(const QFileOpenEvent& event)
{
    Loggin::instance()(LOG_ECHO, "Main window demon got an open file event!\n");
    if (!Util::fileOpenRequested())
        Util::queueFileForOpen(event.file().toLocal8Bit().toStdString());
}

void tabletContact(bool touching)
{
    Loggin& log = Loggin::instance();
    log.setTabletContact(touching);
    FavelApp::instance().setTabletContact(touching);
    log(LOG_TABLET, touching ? "Tablet contact!\n" : "Tablet release!\n");
}

// Unlike contact, proximity is recorded in the log alone; the application isn't told.
void tabletProximity(bool near)
{
    Loggin& log = Loggin::instance();
    log.setTabletProximity(near);
    log(LOG_TABLET, near ? "Tablet enter proximity!\n" : "Tablet leave proximity!\n");
}

} // namespace

bool OpenDemon::eventFilter(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FileOpen:
        fileOpenRequested(static_cast<const QFileOpenEvent&>(*event));
        break;
    case QEvent::MouseButtonPress:
        // A new press ends the false drag, so the moves of the real drag that follows get through.
        Util::clearFalseDrag();
        break;
    case QEvent::MouseMove: {
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        // Qt sends a widget without mouse tracking moves only while a button is held, so these
        // would look like dragging. Widgets that track the mouse still get their hover moves, and
        // receivers that aren't widgets fail the cast and pass.
        if (Util::falseDrag() && widget && !widget->hasMouseTracking())
            return true;
        break;
    }
    case QEvent::TabletPress: tabletContact(true); break;
    case QEvent::TabletRelease: tabletContact(false); break;
    case QEvent::TabletEnterProximity: tabletProximity(true); break;
    case QEvent::TabletLeaveProximity: tabletProximity(false); break;
    default: break;
    }
    return false;
}
