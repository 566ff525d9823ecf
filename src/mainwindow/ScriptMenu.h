#pragma once
// The Run Script menu, built from the script folders.
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

struct ScriptFolder {
    std::string path; // ending in "/"
    bool user;        // the user's own scripts, listed after a disabled heading
};

// Empties menu, deleting its entries, and adds one entry per script file of the folders,
// in order: a file whose name ends in ".fvs" in any case, shown without that suffix, its
// full path as the entry's what's-this text. A user folder with anything in it starts
// with a disabled "----User Scripts----" entry. connect wires each new script entry.
void fillScriptMenu(QMenu& menu, const std::vector<ScriptFolder>& folders,
                    const std::function<void(QAction&)>& connect);
