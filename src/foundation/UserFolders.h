#pragma once
// Where the program finds its built-in data and keeps the user's files: the
// folder holding Resources, the add-ons folder, the migration of the previous
// major version's folders and the default folder for save dialogs.
#include <string>

namespace Util {

// $XDG_CONFIG_HOME (else ~/.config), read at each call; no final "/".
std::string userConfigDirectory();

// The folder that holds the Resources folder (beside the executable), ending in "/".
std::string resourcesDirectory();
// name when it exists, else resourcesDirectory() + name when that exists, else name.
std::string pathForFile(const std::string& name);
void setAppDir(const std::string& dir);
std::string getAppDir();

// The per-user add-ons folder, ending in "/"; the first call prepares it.
std::string addOnsDirectory();
// Creates the add-ons folder below supportDir with its sub-folders and, when it
// is new, migrates the previous major version's add-ons; returns its path.
std::string prepareAddOnsDirectory(const std::string& supportDir, const std::string& logDir);

// Copies the previous major version's user files into the log folder once, while
// the log folder holds no window layout yet.
void migrateLogDirectory();
void migrateLogDirectory(const std::string& logDir);

// The folder the last file dialog showed (unless ignoreLast), else the user's Documents folder.
std::string getDefaultSaveDir(bool ignoreLast);

} // namespace Util
