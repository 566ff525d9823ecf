#pragma once
// A main window built in the test process as the program builds it; one window serves
// a whole suite.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "mainwindow/MainWindow.h"
#include "render/GLResources.h"
#include "support/SmallDocument.h"

#include <QDir>

// The window's suite fixture on top of a test base: the window is made once, in the
// source tree (for Resources/), and deleted with the GL resources it made.
template <typename Base> class WindowSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        sSavedDirectory = new QString(QDir::currentPath());
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        Prefs::loadAtStartup();
        sWindow = new MainWindow;
    }
    static void TearDownTestSuite()
    {
        delete sWindow;
        sWindow = nullptr;
        FavelApp::instance().getGLResources() = GLResources();
        QDir::setCurrent(*sSavedDirectory);
        delete sSavedDirectory;
    }

    static MainWindow& window() { return *sWindow; }

private:
    static inline MainWindow* sWindow = nullptr;
    static inline QString* sSavedDirectory = nullptr;
};

// Over a small document.
class LiveWindow : public WindowSuite<SmallDocument> {};
