#pragma once
// The application object after its two start-up stages, in the test's temporary
// home, with default settings taken from a small file of the test's own.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "support/LogTail.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    static FavelApp& app() { return FavelApp::instance(); }

    // Both start-up stages, as the main window's constructor runs them.
    static void start()
    {
        app().earlyInit();
        app().init();
    }

    // Makes the default settings those lines, for what reads them next.
    static void useSettings(const std::string& lines)
    {
        const std::string path = testfiles::inHome("defaults.txt");
        testfiles::writeFile(path, lines);
        Settings::load(path);
    }

    // Stores preferences the next start-up stage reads back.
    template <typename Edit>
    static void storePrefs(Edit edit)
    {
        Prefs& prefs = Prefs::instance();
        prefs.setDefaults();
        edit(prefs);
        prefs.write();
    }

    // No key or mouse button held.
    static void releaseInput()
    {
        InputState& input = app().input();
        input.setShiftDown(false);
        input.setOptionDown(false);
        input.setCommandDown(false);
        for (int button = 0; button < 3; ++button)
            input.setMouseDown(button, false);
    }

    static int canvasWidth() { return app().getDocData().x1 - app().getDocData().x0; }
    static int canvasHeight() { return app().getDocData().y1 - app().getDocData().y0; }
};
