// The preference record: built-in values, the defaults file and the store in
// that order of precedence, the round trip through the store, and the recent files.
#include "foundation/Prefs.h"

#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilStrings.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>

#include <string>

namespace {

// Gives each test a store path and a helper that loads the defaults table. That table belongs to
// the whole process, so a test that depends on defaults loads its own text first.
class PrefsStore : public ::testing::Test {
protected:
    // Loads a defaults file with the given text into the process-wide table.
    void loadDefaults(const std::string& text)
    {
        const std::string path = testfiles::inHome("defaults.txt");
        testfiles::writeFile(path, text);
        ASSERT_TRUE(Settings::load(path));
    }

    void storeEntry(const char* key, const QVariant& value)
    {
        // The QSettings object writes its changes out when it is destroyed at the end of this
        // function, so a Prefs made afterwards finds the entry in the file.
        QSettings store(QString::fromStdString(storePath), QSettings::IniFormat);
        store.setValue(key, value);
    }

    bool storeWritten() const { return QFileInfo::exists(QString::fromStdString(storePath)); }

    void fillRecentFiles(Prefs& prefs)
    {
        for (int slot = 0; slot < Prefs::kRecentFileCount; ++slot)
            prefs.RecentFiles[slot] = "/docs/f" + std::to_string(slot) + ".fvd";
    }

    std::string storePath = testfiles::inHome("store/prefs.conf");
};

} // namespace

TEST_F(PrefsStore, FirstStartGivesBuiltInValues)
{
    // An empty defaults file leaves the built-in values in force.
    loadDefaults("");
    Prefs prefs(storePath);
    prefs.setDefaults();
    prefs.read();
    EXPECT_TRUE(prefs.CheckForUpdates);
    EXPECT_FALSE(prefs.HQGlow);
    EXPECT_TRUE(prefs.HQLinePreview); // reading always turns it on
    EXPECT_EQ(prefs.LastVersion, 10000);
    EXPECT_EQ(prefs.NewFileX, -99999);
    EXPECT_EQ(prefs.MiddleClickAction, 3);
    EXPECT_EQ(prefs.MaxCanvasWidth, 0);
    EXPECT_FLOAT_EQ(prefs.OnionSkinOpacity, 0.5f);
    EXPECT_EQ(prefs.FillToolKey, '\0');
    EXPECT_EQ(prefs.ForegroundColor, "");
    EXPECT_EQ(prefs.LastFVDDir, Util::getDefaultSaveDir(false));
    for (const std::string& recent : prefs.RecentFiles)
        EXPECT_EQ(recent, "");
}

TEST_F(PrefsStore, StoreOverridesDefaultsFileWhichOverridesBuiltIns)
{
    // Lower-case maxcanvaswidth still sets MaxCanvasWidth, so names in this file match whatever
    // their case.
    loadDefaults("LastVersion = 5\nmaxcanvaswidth = 768\nOutlineToolKey = q\nOnionSkinOpacity = 0.25\n"
                 "RenderOptionsY = 40\n");
    storeEntry("LastVersion", 7);
    // The store wins over the 40 above, and the -5 is then raised to 0; the expected 0 stands in
    // neither file.
    storeEntry("RenderOptionsY", -5);
    storeEntry("UIColorScheme", QStringList{"two", "parts"}); // not readable as text
    Prefs prefs(storePath);
    prefs.setDefaults();
    prefs.read();
    EXPECT_EQ(prefs.LastVersion, 7);
    EXPECT_EQ(prefs.MaxCanvasWidth, 768);
    EXPECT_EQ(prefs.OutlineToolKey, 'q');
    EXPECT_FLOAT_EQ(prefs.OnionSkinOpacity, 0.25f);
    EXPECT_EQ(prefs.RenderOptionsY, 0);
    EXPECT_EQ(prefs.UIColorScheme, "");
    // Named in neither file, so the built-in value stays.
    EXPECT_EQ(prefs.LastBuild, 1428);
}

TEST_F(PrefsStore, WriteAndReadBackEveryFieldType)
{
    Prefs written(storePath);
    written.ExpOn = true;
    written.TabletMode = -2;
    // A byte outside ASCII, which must not be lost or changed on its way through the text file.
    written.FillToolKey = static_cast<char>(0xE9);
    written.FrameMaskOpacity = 0.21f;
    // The umlaut, comma, quotes and equals sign put the escaping of the INI format to the test.
    written.UIColorScheme = "/styles/Grün, \"dark\" = yes.qss";
    written.RecentFiles[3] = "/work/pic one.fvd";
    written.write();
    ASSERT_TRUE(storeWritten());

    // A second object, so the values checked below can come just from the store and not from
    // memory.
    Prefs read(storePath);
    read.read();
    EXPECT_TRUE(read.ExpOn);
    EXPECT_EQ(read.TabletMode, -2);
    EXPECT_EQ(read.FillToolKey, static_cast<char>(0xE9));
    EXPECT_FLOAT_EQ(read.FrameMaskOpacity, 0.21f);
    EXPECT_EQ(read.UIColorScheme, written.UIColorScheme);
    EXPECT_EQ(read.RecentFiles[3], "/work/pic one.fvd");
    EXPECT_EQ(read.RecentFiles[0], "");
}

TEST_F(PrefsStore, SetCallbackClampsAndSaves)
{
    Prefs prefs(storePath);
    prefs.RenderOptionsY = -30;
    prefs.LaunchCount = 4;
    prefs.setCallback();
    EXPECT_EQ(prefs.RenderOptionsY, 0);
    Prefs read(storePath);
    read.read();
    EXPECT_EQ(read.LaunchCount, 4);
}

TEST_F(PrefsStore, AddRecentFileMovesToTheFront)
{
    struct Case {
        const char* what;
        std::string added;
        std::array<int, Prefs::kRecentFileCount> order; // former slots, -1 for the added path
    } cases[] = {
        {"listed at 4", "/docs/f4.fvd", {-1, 0, 1, 2, 3, 5, 6, 7, 8, 9}},
        {"new while full", "/docs/new.fvd", {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"listed last", "/docs/f9.fvd", {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        Prefs prefs(storePath);
        fillRecentFiles(prefs);
        // The list as it was, since order refers to former slots: with f4 added again, slot 0
        // holds f4, slots 1 to 4 hold f0 to f3, and slots 5 to 9 stay as they were.
        const auto before = prefs.RecentFiles;
        prefs.addRecentFile(c.added);
        for (int slot = 0; slot < Prefs::kRecentFileCount; ++slot) {
            const int from = c.order[slot];
            EXPECT_EQ(prefs.RecentFiles[slot], from < 0 ? c.added : before[from]) << c.what << " slot " << slot;
        }
        // No write() is called here: addRecentFile() has to save the list itself.
        Prefs reread(storePath);
        reread.read();
        EXPECT_EQ(reread.RecentFiles, prefs.RecentFiles) << c.what;
    }
}

TEST_F(PrefsStore, AddRecentFileIgnoresWhatItMustNotList)
{
    // Nothing to list, a path that is first already, and two files below the logger's own folder.
    const std::string ignored[] = {
        "",
        "/docs/f0.fvd", // already first: nothing changes, nothing is saved
        Loggin::logDirectory() + "Favels.autosave",
        Loggin::logDirectory() + "backups/backup3.fvd",
    };
    for (const std::string& path : ignored) {
        Prefs prefs(storePath);
        fillRecentFiles(prefs);
        const auto before = prefs.RecentFiles;
        prefs.addRecentFile(path);
        EXPECT_EQ(prefs.RecentFiles, before) << path;
        // fillRecentFiles() changes just the object, so a store file written in this loop could
        // come from addRecentFile() alone.
        EXPECT_FALSE(storeWritten()) << path;
    }
}

TEST_F(PrefsStore, ClearRecentFilesEmptiesAndSaves)
{
    Prefs prefs(storePath);
    fillRecentFiles(prefs);
    // The store must hold the full list first; otherwise reading back empty entries would not show
    // that clearing was saved.
    prefs.write();
    prefs.clearRecentFiles();
    Prefs reread(storePath);
    reread.read();
    for (const std::string& recent : reread.RecentFiles)
        EXPECT_EQ(recent, "");
}

TEST_F(PrefsStore, StoreLivesUnderTheUsersConfigFolder)
{
    EXPECT_EQ(Prefs::defaultStorePath(), testfiles::inHome(".config/Favels3/Favels3.conf"));
    // Built without a path, the record uses the default store path.
    Prefs prefs;
    prefs.write();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Prefs::defaultStorePath())));
}

TEST_F(PrefsStore, ShippedDefaultsGiveTheDialogsSizesAndVisibleColours)
{
    ASSERT_TRUE(Settings::load(FAVELS_SOURCE_DIR "/Resources/defaults.txt"));
    Prefs prefs(storePath);
    // read() is left out, so the values come from the shipped defaults and not from a store.
    prefs.setDefaults();
    EXPECT_EQ(prefs.MaxCanvasWidth, 512);
    EXPECT_EQ(prefs.MaxCanvasHeight, 512);
    EXPECT_FLOAT_EQ(prefs.ForegroundGrey, 1.0f);
    EXPECT_FLOAT_EQ(prefs.BackgroundGrey, 0.0f);
    for (const std::string& colour : {prefs.ForegroundColor, prefs.BackgroundColor}) {
        const QMath::Vec4 rgba = Util::colorFromZiz(colour);
        EXPECT_FLOAT_EQ(rgba.w, 1.0f) << colour;
        EXPECT_GE(std::min({rgba.x, rgba.y, rgba.z}), 0.0f) << colour;
    }
    // Foreground and background must differ in the red component at least, so the two can be told
    // apart.
    EXPECT_NE(Util::colorFromZiz(prefs.ForegroundColor).x, Util::colorFromZiz(prefs.BackgroundColor).x);
}
