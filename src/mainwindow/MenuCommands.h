#pragma once
// The menu commands of the main form: what each entry that is not an action-system
// action does, added to the dispatcher by sender. Web entries open the https address
// that Resources/defaults.txt gives them, and nothing without one.
#include <string>

class MenuDispatcher;
class QObject;
class MenuHost;
class Ui_MainWindow;

void addMenuCommands(MenuDispatcher& dispatcher, Ui_MainWindow& ui, MenuHost& host);

// What Create Effect and Create Blend Mode keep of a typed name: no folder separators
// and no "..", so that the file stays in the add-ons shader folder; empty when nothing
// is left.
std::string shaderFileNameFrom(const std::string& typed);

// The layer properties dialog edits the current layer, or the root when none is current;
// when that layer is locked the on-canvas warning says so and the answer is true.
bool warnIfLayerLocked();

// Runs the Run Script entry sender, whose what's-this text holds the script's path; a
// script that is gone is reported.
void runScriptEntry(const QObject* sender);
