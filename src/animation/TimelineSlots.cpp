// The handlers of the timeline's menus and of its tween grid; they wait for the
// timeline's commands.
#include "animation/Timeline.h"

#include "ui_Timeline.h"

// STAND-IN: for the document's menus and the tween grid, which come with the
// timeline's commands; they change nothing yet.
void Timeline::showActionMenu(const QPoint&) {}
void Timeline::curvesMenuButtonHit() {}
void Timeline::curvesMenu(QAction*) {}
