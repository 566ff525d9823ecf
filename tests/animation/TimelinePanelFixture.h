#pragma once
// The timeline panel offscreen in a plain window with the program's two dock areas,
// on a small document of three layers and 24 frames; the pictures are read from the
// source tree's Resources.
#include "animation/Timeline.h"

#include "panels/DockingFixture.h"
#include "support/SmallDocument.h"
#include "ui_Timeline.h"

#include <QApplication>
#include <QDir>
#include <QMenu>

#include <memory>

class TimelinePanel : public SmallDocument {
protected:
    void SetUp() override
    {
        mOldDir = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR); // the panel reads its pictures from ./Resources
        setUpWithTools();
        makeDocument(3, 24);
        dock = std::make_unique<panelstest::DockingWindow>();
        line = dock->timeline;
    }
    void TearDown() override
    {
        dock.reset();
        SmallDocument::TearDown();
        QDir::setCurrent(mOldDir);
    }
    // A fresh panel on a fresh document, for each case of a table.
    void restart()
    {
        TearDown();
        SetUp();
    }
    Ui_Timeline& ui() { return line->form(); }
    // Shows the window with the panel docked in the area of the view.
    void showIn(bool timelineView)
    {
        app().getDocData().showTimeline = timelineView ? 1 : 0;
        if (!line->mDockArea && !line->isFloating()) // placed first, as the saved layout places it
            (timelineView ? dock->strip : dock->side)->addWidget(line, -1);
        line->refreshShape();
        dock->window.show();
        line->updateUI();
        QApplication::processEvents();
    }
    // The undo steps since the set-up (records linked to the one before are part of its
    // step), and the newest one's name.
    static int steps()
    {
        int count = 0;
        for (const Record& r : records())
            count += r.linked ? 0 : 1;
        return count;
    }
    static std::string stepName()
    {
        const std::vector<Record> all = records();
        return all.empty() ? "" : all.back().linkName.empty() ? all.back().name : all.back().linkName;
    }
    static QStringList texts(QMenu& menu)
    {
        QStringList out;
        for (QAction* action : menu.actions())
            out << (action->isSeparator() ? "|" : action->text());
        return out;
    }

    std::unique_ptr<panelstest::DockingWindow> dock;
    Timeline* line = nullptr;
    QString mOldDir;
};
