/*
 * Answers the canvas from program-wide state: the quit flag, the splash widget and the Akt
 * bindings.
 */
#include "mainwindow/MainWindowCanvas.h"

#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "foundation/Loggin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Startup.h"

#include <QWidget>

#include <cstdio>

bool MainWindowCanvas::quitting() const { return gQuitting; }

void MainWindowCanvas::firstFramesShown()
{
    QWidget* splash = getMainGSS();
    if (splash && splash->isVisible()) {
        Loggin::instance()(LOG_ECHO, "Hiding main GSS!\n");
        splash->hide();
    }
}

bool MainWindowCanvas::runShortcut(const std::string& keys, bool pressed, bool autoRepeat)
{
    const Akt::Action bound = Akt::actionFromShortcut(keys);
    // Only presses are left to the menu; a release goes on to Akt even when its action is on one.
    if (pressed && Akt::window().actionIsOnMenu(bound))
        return false;
    if (!Akt::doActionForShortcut(keys, pressed, autoRepeat))
        return false;
    // Repeats of a held key are kept out of the log, which would otherwise gain a line for each.
    if (!(pressed && autoRepeat))
        std::printf("Used Akt shortcut for %s %s (%s)\n", pressed ? "pressing" : "releasing", keys.c_str(),
                    Akt::GUINameForAction(bound).c_str());
    return true;
}
