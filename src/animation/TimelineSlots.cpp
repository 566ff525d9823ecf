// The handlers of the timeline's buttons, menus and tables. The panel's own
// buttons (collapse, float) and the play button act here; the rest wait for the
// timeline's commands.
#include "animation/Timeline.h"

#include "ui_Timeline.h"

void Timeline::button()
{
    if (mIgnoreSignals)
        return;
    if (sender() == mUI->mCollapseButton)
        setCollapsed(!isCollapsed());
    else if (sender() == mUI->mFloatButton)
        setDocked(isFloating());
    else if (sender() == mUI->mPlayButton)
        playPause(true);
    // STAND-IN: for the other buttons (frames, layers, looping, options), which come
    // with the timeline's commands; they do nothing yet.
}

// STAND-IN: for the document's cog, the tables' selection and clicks and the view
// chooser's clicks, which come with the timeline's table signals; they change
// nothing yet.
void Timeline::selectionChanged() {}
void Timeline::itemClicked(QListWidgetItem*) {}
void Timeline::itemDoubleClicked(QListWidgetItem*) {}
void Timeline::currentChanged(const QModelIndex&, const QModelIndex&) {}
void Timeline::clicked(int, int) {}
void Timeline::orderChanged(QTableWidget*, QPoint, QPoint, bool) {}
void Timeline::dropFile(QTableWidget*, QPoint, const std::string&) {}
void Timeline::hitDelete() {}
