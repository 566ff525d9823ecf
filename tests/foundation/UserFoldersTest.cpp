// The add-ons folder and the migrations from the previous major version, the
// default save folder, and what the desktop services refuse.
#include "foundation/UserFolders.h"
#include "foundation/UtilDesktop.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include <string>

using testfiles::inHome;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

bool exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

class AddOnsFolder : public ::testing::Test {
protected:
    // Takes the support and log folders as arguments, so the whole migration runs inside the
    // test's own folders.
    std::string prepare() { return Util::prepareAddOnsDirectory(support, logs); }

    // support has to stay the first of these members: the others are built from it, and members
    // are initialised in the order of declaration.
    const std::string support = inHome("support");
    const std::string logs = support + "/Favels3/";
    const std::string previous = support + "/Favels2/";
    const std::string addOns = support + "/Favels3/Add-Ons/";
};

} // namespace

TEST_F(AddOnsFolder, NewFolderGetsSubfoldersAndThePreviousAddOns)
{
    // Each file holds its own relative name, so reading a copy shows which file it came from.
    for (const char* name : {"Templates/a.fvd", "Brushes/b.xml", "Shaders/Blend Modes/c.frag"})
        writeFile(previous + name, name);
    // The previous log folder shares the parent: its files are no add-ons.
    for (const char* name : {"favels-log.txt", "backups/x.fvd"})
        writeFile(previous + name, name);

    // The returned path ends in a slash, as addOns does, so names can be appended directly.
    EXPECT_EQ(prepare(), addOns);
    // These folders are made even where the previous version had none, as with Scripts.
    for (const char* folder : {"Custom Shape Presets", "Glow Presets", "Texture Presets", "Templates", "Scripts",
                               "RadialMenu", "Brushes", "Color Palettes", "Shaders", "Shaders/Post Effects"})
        EXPECT_TRUE(QFileInfo(QString::fromStdString(addOns + folder)).isDir()) << folder;
    EXPECT_EQ(readFile(addOns + "Templates/a.fvd"), "Templates/a.fvd");
    EXPECT_EQ(readFile(addOns + "Shaders/Blend Modes/c.frag"), "Shaders/Blend Modes/c.frag");
    EXPECT_FALSE(exists(addOns + "favels-log.txt"));
    EXPECT_FALSE(exists(addOns + "backups"));
    // The same call prepares the icon folder in the log folder, beside the add-ons.
    EXPECT_TRUE(exists(logs + "iconPreviews"));
}

TEST_F(AddOnsFolder, SingleAddOnOrExistingFolderMigratesNothing)
{
    writeFile(previous + "Templates/a.fvd", "a");
    prepare();
    // One old add-on on its own is not brought over.
    EXPECT_FALSE(exists(addOns + "Templates/a.fvd"));

    writeFile(previous + "Brushes/b.xml", "b");
    // The add-ons folder now has a file of the user's in it. A second old add-on therefore changes
    // nothing, and the user's script survives the call.
    writeFile(addOns + "Scripts/mine.fvs", "mine");
    prepare();
    EXPECT_FALSE(exists(addOns + "Templates/a.fvd"));
    EXPECT_EQ(readFile(addOns + "Scripts/mine.fvs"), "mine");
}

TEST(LogFolderMigration, CopiesThePreviousUserFilesOnce)
{
    const std::string logs = inHome("data/Favels3/");
    const std::string previous = inHome("data/Favels2/");
    // keys.xml is put among the old files to show that the migration picks by name and does not
    // copy the folder as a whole.
    for (const char* name : {"backups/b1.fvd", "iconPreviews/p.png", "Favels.autosave", "uistate.xml", "keys.xml"})
        writeFile(previous + name, std::string("old ") + name);
    // The log folder exists but has no uistate.xml yet, which is the state in which the old files
    // are copied.
    QDir().mkpath(QString::fromStdString(logs));

    Util::migrateLogDirectory(logs);
    for (const char* name : {"backups/b1.fvd", "iconPreviews/p.png", "Favels.autosave", "uistate.xml"})
        EXPECT_EQ(readFile(logs + name), std::string("old ") + name) << name;
    EXPECT_FALSE(exists(logs + "keys.xml"));
    // The textures folder is made in addition to the copied previews; the old folder had none.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(logs + "iconPreviews/textures")).isDir());

    // Once the log folder has a window layout, the migration leaves it alone.
    writeFile(previous + "backups/b2.fvd", "later");
    // The text differs from that of the old layout, so the last check would notice if the old file
    // were copied over it.
    writeFile(logs + "uistate.xml", "new layout");
    Util::migrateLogDirectory(logs);
    EXPECT_FALSE(exists(logs + "backups/b2.fvd"));
    EXPECT_EQ(readFile(logs + "uistate.xml"), "new layout");
}

TEST(LogFolderMigration, WithoutAPreviousFolderOnlyMakesFolders)
{
    // These are the same paths as in the test before, so the final check depends on each test
    // starting with an empty home folder.
    const std::string logs = inHome("data/Favels3/");
    QDir().mkpath(QString::fromStdString(logs));
    Util::migrateLogDirectory(logs);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(logs + "iconPreviews/textures")).isDir());
    EXPECT_FALSE(exists(logs + "uistate.xml"));
}

TEST(DefaultSaveDir, LastDialogFolderThenDocuments)
{
    // Without a Documents folder the home folder is the answer; creating Documents changes the
    // result on the next call, so nothing is remembered in between.
    EXPECT_EQ(Util::getDefaultSaveDir(false), QDir::homePath().toStdString());
    const std::string documents = inHome("Documents");
    QDir().mkpath(QString::fromStdString(documents));
    EXPECT_EQ(Util::getDefaultSaveDir(false), documents);

    const std::string work = inHome("work");
    // Qt's own file dialog keeps its last folder in this file, as a URL under
    // FileDialog/lastVisited, so the test writes it in the same form.
    QSettings dialog(QString::fromStdString(Util::userConfigDirectory() + "/QtProject.conf"), QSettings::IniFormat);
    dialog.setValue("FileDialog/lastVisited", QUrl::fromLocalFile(QString::fromStdString(work)).toString());
    // QSettings holds changes back; sync puts them on disk, where the tested function can find
    // them.
    dialog.sync();
    EXPECT_EQ(Util::getDefaultSaveDir(false), documents); // the folder is gone
    QDir().mkpath(QString::fromStdString(work));
    EXPECT_EQ(Util::getDefaultSaveDir(false), work);
    // With true the last visited folder is passed over, although it exists by now.
    EXPECT_EQ(Util::getDefaultSaveDir(true), documents);
}

TEST(DesktopServices, RefusesWhatCouldRunAProgram)
{
    const std::string script = inHome("run.sh");
    writeFile(script, "#!/bin/sh\n");
    // The execute bit makes the script something the desktop could run. The launcher is refused
    // without that bit.
    QFile::setPermissions(QString::fromStdString(script), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const std::string launcher = inHome("app.desktop");
    writeFile(launcher, "[Desktop Entry]\n");

    // With absolute paths the three file URLs begin with one, two and three slashes, so the
    // refusal is tried on several spellings as well as on foreign schemes.
    for (const std::string& url : {std::string("javascript:alert(1)"), std::string("ftp://example.org/x"),
                                   std::string("favels://sendfeedback"), std::string("not a url"),
                                   "file:" + inHome("missing.png"), "file:/" + script, "file://" + launcher})
        EXPECT_FALSE(Util::openURL(url)) << url;
    for (const std::string& path : {script, launcher, inHome("missing.png"), "file:/" + script})
        EXPECT_FALSE(Util::openFileWithOS(path)) << path;
}

TEST(DesktopServices, FileNameFromDraggedData)
{
    QMimeData files;
    // The local file comes first and is returned as a plain path with its space kept. A web
    // address on its own gives an empty name.
    files.setUrls({QUrl::fromLocalFile("/tmp/a b.png"), QUrl("https://example.org/x.png")});
    EXPECT_EQ(Util::getFilenameFromMimeData(&files), "/tmp/a b.png");
    QMimeData web;
    web.setUrls({QUrl("https://example.org/x.png")});
    EXPECT_EQ(Util::getFilenameFromMimeData(&web), "");
    QMimeData text;
    // Text that looks like a path is not taken for a dragged file; URLs are needed.
    text.setText("/tmp/a.png");
    EXPECT_EQ(Util::getFilenameFromMimeData(&text), "");
    EXPECT_EQ(Util::getFilenameFromMimeData(nullptr), "");
    EXPECT_EQ(Util::unmangleYosemiteFilename("/.file/id=6571367.2"), "/.file/id=6571367.2");
}

TEST(ResourceFiles, PathForFileFallsBackToTheName)
{
    const std::string present = inHome("here.txt");
    writeFile(present, "x");
    EXPECT_EQ(Util::pathForFile(present), present);
    // A file that cannot be found gives back the name as passed in, so a result from pathForFile
    // does not prove that the file exists.
    EXPECT_EQ(Util::pathForFile("Resources/none-such.txt"), "Resources/none-such.txt");
    EXPECT_EQ(Util::resourcesDirectory().back(), '/');
}
