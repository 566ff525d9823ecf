#pragma once
// The application started as the program starts it, for a whole test suite: in the
// source tree (for Resources/), with a GL context current, the preferences loaded and
// the canvas's GL set-up done on fresh GL resources. Suites derive from it; each test checks the context.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "render/GLResources.h"
#include "support/GLFixture.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

class StartedApp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sSavedDirectory = new QString(QDir::currentPath());
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        sContext = new GLContext();
        Prefs::loadAtStartup();
        app().earlyInit();
        app().init();
        app().getGLResources() = GLResources();
        app().setGLContext(0);
    }
    static void TearDownTestSuite()
    {
        app().getGLResources() = GLResources();
        delete sContext;
        sContext = nullptr;
        QDir::setCurrent(*sSavedDirectory);
        delete sSavedDirectory;
    }
    void SetUp() override { ASSERT_EQ(sContext->problem(), ""); }

    static FavelApp& app() { return FavelApp::instance(); }

    // The document settings of an exact render: no vectors, antialiasing, glow, grids or
    // focus frame, pixelsPerCell pixels to a cell at pixel scale 1.
    static void exactPixelRender(int pixelsPerCell)
    {
        DocData& doc = app().getDocData();
        doc.vectorMode = 0;
        doc.antiAliasOff = 1;
        doc.glowOff = 1;
        doc.gridDisabled = 1;
        doc.showPixelGrid = 0;
        doc.pixelsPerCell = pixelsPerCell;
        doc.pixelScale = 1;
        doc.focusFrame = DocData::FocusFrame();
    }

private:
    static inline GLContext* sContext = nullptr;
    static inline QString* sSavedDirectory = nullptr;
};

} // namespace testsupport
