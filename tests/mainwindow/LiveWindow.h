#pragma once
// A main window built in the test process as the program builds it, over a small
// document; one window serves a whole suite.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "mainwindow/MainWindow.h"
#include "render/GLResources.h"
#include "support/SmallDocument.h"

#include <QDir>

class LiveWindow : public SmallDocument {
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
