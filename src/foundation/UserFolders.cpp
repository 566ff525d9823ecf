/*
 * Works out the folders the program reads from and writes to, and carries files over from the
 * previous major version. Both migrations judge by the state of the new folder whether to run: the
 * add-ons one when that folder lists empty, the log one while it has no uistate.xml. Paths are
 * built by plain concatenation, so logDir must end in "/", whereas supportDir comes without one.
 * The add-ons path is worked out once per run and kept.
 */
#include "foundation/UserFolders.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "TolvarTempsies/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <vector>

namespace Util {
namespace {

// Empty until setAppDir is called.
std::string gAppDir;

// Created in every add-ons folder; migration copies only what lies below them.
const std::vector<std::string> kAddOnsSubfolders = {
    "Custom Shape Presets/", "Glow Presets/", "Texture Presets/", "Templates/", "Scripts/",
    "RadialMenu/", "Brushes/", "Color Palettes/", "Shaders/",
};

// The previous major version's folder: "…/Favels3/" becomes "…/Favels2/".
std::string previousVersionFolder(std::string folder)
{
    // The version digit is taken to be the character just before the final "/", so the folder must
    // end in one digit and a slash. A string of fewer than two characters comes back unchanged.
    if (folder.size() >= 2)
        folder[folder.size() - 2] = '2';
    return folder;
}

// A prefix test: "Brushes/soft.png" passes and "uistate.xml" does not. The "/" that ends each
// sub-folder name keeps "Brushes2/a" from passing as "Brushes/".
bool inAddOnsSubfolder(const std::string& entry)
{
    for (const std::string& folder : kAddOnsSubfolders)
        if (entry.compare(0, folder.size(), folder) == 0)
            return true;
    return false;
}

// The previous add-ons folder shares its parent with the previous log folder, so
// only entries of the add-on sub-folders are add-ons.
std::vector<std::string> previousAddOns(const std::string& folder)
{
    std::vector<std::string> addOns;
    for (const std::string& entry : listDir(folder, true))
        if (inAddOnsSubfolder(entry))
            addOns.push_back(entry);
    return addOns;
}

void migrateAddOns(const std::string& addOns, const std::string& previous, const std::vector<std::string>& entries)
{
    Loggin& log = Loggin::instance();
    log(4, "Migrating %i files from old add-ons folder\n", static_cast<int>(entries.size()));
    // The caller creates only the top-level sub-folders, so these two nested ones are made before
    // the files are copied.
    createDirectory(addOns + "Shaders/Blend Modes/");
    createDirectory(addOns + "Shaders/Post Effects/");
    for (const std::string& entry : entries) {
        log(4, "Migrating %s\n", entry.c_str());
        createFileIfNecessary(addOns + entry, previous + entry, false);
    }
}

std::vector<std::string> previousLogFiles(const std::string& previous)
{
    // The names stay relative to the previous folder, so that one string serves for both the
    // source and the target path.
    std::vector<std::string> entries;
    for (const char* folder : {"backups/", "iconPreviews/"})
        for (const std::string& name : listDir(previous + folder, false))
            entries.push_back(folder + name);
    entries.push_back("Favels.autosave");
    entries.push_back("uistate.xml");
    return entries;
}

// The folder the toolkit's own file dialog showed last, when it still exists.
std::string lastFileDialogFolder()
{
    // Qt keeps this folder as a URL. A missing entry gives an empty URL, which is not a local
    // file, so it ends as an empty string just as a remote or deleted folder does.
    const QSettings dialogState(toQPath(userConfigDirectory() + "/QtProject.conf"), QSettings::IniFormat);
    const QUrl url(dialogState.value("FileDialog/lastVisited").toString());
    const QString folder = url.isLocalFile() ? url.toLocalFile() : QString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? fromQPath(folder) : std::string();
}

} // namespace

std::string userConfigDirectory()
{
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    // A relative value such as "conf" is ignored, and ~/.config is used as if the variable were
    // unset. cleanPath drops a trailing "/", because callers append their own.
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
        return fromQPath(QDir::cleanPath(folder));
    return fromQPath(QDir::homePath()) + "/.config";
}

std::string resourcesDirectory()
{
    // On Linux this link names the running binary, so the result depends neither on the working
    // directory nor on how the program was started.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return fromQPath(QFileInfo(executable).absolutePath()) + "/";
}

std::string pathForFile(const std::string& name)
{
    if (fileExists(name))
        return name;
    const std::string beside = resourcesDirectory() + name;
    // A name found in neither place comes back unchanged, so a returned path is no proof that the
    // file exists.
    return fileExists(beside) ? beside : name;
}

void setAppDir(const std::string& dir) { gAppDir = dir; }

std::string getAppDir() { return gAppDir; }

std::string addOnsDirectory()
{
    // The initialiser of a function's static runs once, even when several threads make the first
    // call together, so the folders are prepared once per run.
    static const std::string folder = [] {
        std::string support;
        tolvar::Platform::getApplicationSupportDirectory(support);
        return prepareAddOnsDirectory(support, Loggin::logDirectory());
    }();
    return folder;
}

std::string prepareAddOnsDirectory(const std::string& supportDir, const std::string& logDir)
{
    const std::string parent = supportDir + "/Favels3/";
    createDirectory(parent);
    const std::string addOns = parent + "Add-Ons/";
    printf("addons:  %s\n", addOns.c_str());
    // Must be read before the folder is filled below, since that content is what marks it as not
    // new. A folder that exists but is empty counts as new.
    const bool isNew = listDir(addOns, false).empty();
    printf("newdir exists?  %i\n", isNew ? 0 : 1);
    const std::string previous = supportDir + "/Favels2/";
    const std::vector<std::string> entries = previousAddOns(previous);
    createDirectory(addOns);
    for (const std::string& folder : kAddOnsSubfolders)
        createDirectory(addOns + folder);
    // A single old entry does not start a migration: with 0 or 1 entries nothing is copied, from 2
    // on all of them are.
    if (isNew && entries.size() > 1)
        migrateAddOns(addOns, previous, entries);
    createDirectory(logDir + "iconPreviews");
    createFileIfNecessary(addOns + "About The Add-Ons Folder.txt",
                          pathForFile("Resources/tips/About The Add-Ons Folder.txt"), false);
    return addOns;
}

void migrateLogDirectory() { migrateLogDirectory(Loggin::logDirectory()); }

void migrateLogDirectory(const std::string& logDir)
{
    // The window layout doubles as the mark of a finished migration: it is among the files copied
    // below, so once it has arrived later calls stop here.
    if (QFileInfo::exists(toQPath(logDir + "uistate.xml")))
        return;
    createDirectory(logDir + "iconPreviews");
    Loggin::instance()(4, "Migrating old log folder\n");
    createDirectory(logDir + "backups");
    createDirectory(logDir + "iconPreviews/textures");
    const std::string previous = previousVersionFolder(logDir);
    // The new folders were created before this test, so they exist even when there is nothing to
    // migrate.
    if (!QFileInfo(toQPath(previous)).isDir())
        return;
    for (const std::string& entry : previousLogFiles(previous)) {
        printf("%s\n", entry.c_str());
        createFileIfNecessary(logDir + entry, previous + entry, false);
    }
    printf("---\n");
}

std::string getDefaultSaveDir(bool ignoreLast)
{
    if (!ignoreLast) {
        const std::string last = lastFileDialogFolder();
        if (!last.empty())
            return last;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a Documents folder that does not exist, so it is checked and the home folder
    // takes its place.
    return fromQPath(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

} // namespace Util
