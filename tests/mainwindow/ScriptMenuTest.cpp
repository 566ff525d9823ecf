// The Run Script menu built from script folders on disk.
#include "mainwindow/ScriptMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

class ScriptMenuTest : public ::testing::Test {
protected:
    // A folder of the temporary directory holding the given files and subfolders (names ending in "/").
    std::string folder(const QString& name, const QStringList& entries)
    {
        const QString path = mRoot.path() + "/" + name + "/";
        // mkpath() also succeeds on an existing folder, so a second call with the same name adds
        // files beside the earlier ones. The rebuild test relies on this.
        QDir().mkpath(path);
        for (const QString& entry : entries) {
            if (entry.endsWith('/')) {
                QDir().mkpath(path + entry);
                continue;
            }
            // The file stays empty and closes at the end of the pass; these tests depend on names
            // alone.
            QFile file(path + entry);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return path.toStdString();
    }

    // Each entry as "text|what's-this|enabled", paths shown relative to the temporary directory.
    QStringList entries() const
    {
        QStringList shown;
        // The temporary path differs on each run, so it is shortened to "~" to allow fixed
        // expected strings.
        for (const QAction* action : mMenu.actions())
            shown << action->text() + "|" + action->whatsThis().replace(mRoot.path(), "~") + "|"
                         + (action->isEnabled() ? "on" : "off");
        return shown;
    }

    void fill(const std::vector<ScriptFolder>& folders)
    {
        // The callback records which entries are handed out for connecting. The user heading is
        // shown but must not turn up in this list.
        fillScriptMenu(mMenu, folders, [this](QAction& entry) { mConnected << entry.text(); });
    }

    QTemporaryDir mRoot;
    QMenu mMenu;
    QStringList mConnected;
};

TEST_F(ScriptMenuTest, ScriptsAreListedByNameWithoutTheirSuffixInFolderOrder)
{
    // The names probe the filter: suffixes in mixed case count, "notes.fvs.txt" has the suffix in
    // the wrong place, and "old.fvs/" is a folder. "grid" before "Outline" shows that sorting
    // ignores case, since plain byte order would put the capital first.
    const std::string builtIn = folder("Scripts", {"Outline.FVS", "notes.fvs.txt", "readme.txt", "grid.fvs", "old.fvs/"});
    const std::string extra = folder("ExtraScripts", {"Blur.Fvs"});
    const std::string user = folder("User", {"mine.fvs"});
    // The flag marks the user's folder, whose scripts come under the heading.
    fill({{builtIn, false}, {extra, false}, {user, true}});
    EXPECT_EQ(entries(), (QStringList{"grid|~/Scripts/grid.fvs|on", "Outline|~/Scripts/Outline.FVS|on",
                                      "Blur|~/ExtraScripts/Blur.Fvs|on", "----User Scripts----||off",
                                      "mine|~/User/mine.fvs|on"}));
    EXPECT_EQ(mConnected, (QStringList{"grid", "Outline", "Blur", "mine"}));
    // findChild() searches by object name, so this needs each action to be a child of the menu and
    // to carry its script's name.
    EXPECT_EQ(mMenu.findChild<QAction*>("Outline")->text(), "Outline");
}

TEST_F(ScriptMenuTest, TheUserHeadingNeedsSomethingInTheUserFolder)
{
    struct Case {
        const char* name;
        QStringList userEntries;
        QStringList expected;
    };
    // A subfolder alone brings up the heading though no script follows it: the test is whether the
    // folder has any entry, not whether it has scripts.
    const Case cases[] = {
        {"an empty user folder", {}, {}},
        {"only a subfolder", {"drafts/"}, {"----User Scripts----||off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty folder and a missing one surround the user's folder and must add nothing. Both
        // cases fill the same menu, so the second also starts from what the first left.
        fill({{folder("Empty", {}), false}, {folder(QString("User-") + c.name, c.userEntries), true},
              {(mRoot.path() + "/missing/").toStdString(), false}});
        EXPECT_EQ(entries(), c.expected);
    }
}

TEST_F(ScriptMenuTest, ARebuildReplacesTheEntriesAndDeletesTheOldOnes)
{
    const std::string scripts = folder("Scripts", {"a.fvs"});
    const std::string user = folder("User", {"b.fvs"});
    fill({{scripts, false}, {user, true}});
    // A QPointer turns null when its object is deleted. No events are processed before the check
    // below, so the old actions must be gone by the time the refill returns.
    const QPointer<QAction> old = mMenu.actions().first();
    folder("Scripts", {"c.fvs"});
    fill({{scripts, false}, {user, true}});
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(entries(), (QStringList{"a|~/Scripts/a.fvs|on", "c|~/Scripts/c.fvs|on", "----User Scripts----||off",
                                      "b|~/User/b.fvs|on"}));
}

} // namespace
