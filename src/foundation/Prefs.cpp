/*
 * Carries one record of preference fields between built-in values, default settings and an INI
 * store. setDefaults(), read() and write() each expand the field table with a macro of their own,
 * so all three handle the same fields under the same keys. The recent files take separate loops
 * because their keys are numbered. Changes made in memory reach the disk through write(), which
 * setCallback() and the recent-file methods call.
 */
#include "foundation/Prefs.h"

#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"

#include <QSettings>

#include <cstdio>

namespace {

std::string recentKey(int slot)
{
    char key[16];
    snprintf(key, sizeof(key), "Recent%02i", slot);
    return key;
}

QString qKey(const char* key) { return QString::fromUtf8(key); }

} // namespace

Prefs& Prefs::instance()
{
    static Prefs prefs;
    return prefs;
}

void Prefs::loadAtStartup()
{
    Settings::load("Resources/defaults.txt");
    // Needs the settings loaded above, and has to precede read(): it assigns every field of the
    // table and would wipe out stored values.
    instance().setDefaults();
    instance().read();
}

std::string Prefs::defaultStorePath()
{
    return Util::userConfigDirectory() + "/Favels3/Favels3.conf";
}

Prefs::Prefs(const std::string& storePath)
    : mStorePath(storePath)
    , mStore(std::make_unique<QSettings>(Util::toQPath(storePath), QSettings::IniFormat))
{
}

Prefs::~Prefs() = default;

void Prefs::setDefaults()
{
#define FAVELS_PREF_BUILTIN(type, name, builtin) name = builtin;
    FAVELS_PREFERENCES(FAVELS_PREF_BUILTIN)
#undef FAVELS_PREF_BUILTIN
    Settings& settings = Settings::instance();
#define FAVELS_PREF_DEFAULT(type, name, builtin) settings.getValue(#name, name);
    FAVELS_PREFERENCES(FAVELS_PREF_DEFAULT)
#undef FAVELS_PREF_DEFAULT
}

void Prefs::read()
{
    ScopedBlock block("read");
    Loggin::instance()(2, "Read settings\n");
    // Picks up what another process has written to the file since the store last looked.
    mStore->sync();
#define FAVELS_PREF_READ(type, name, builtin) getIfThere(#name, name);
    FAVELS_PREFERENCES(FAVELS_PREF_READ)
#undef FAVELS_PREF_READ
    for (int slot = 0; slot < kRecentFileCount; ++slot)
        getIfThere(recentKey(slot).c_str(), RecentFiles[slot]);
    // Set after the store is read, so a stored false has no effect.
    HQLinePreview = true;
    clampFields();
}

void Prefs::write()
{
    ScopedBlock block("write");
#define FAVELS_PREF_WRITE(type, name, builtin) writeMacSetting(#name, name);
    FAVELS_PREFERENCES(FAVELS_PREF_WRITE)
#undef FAVELS_PREF_WRITE
    Loggin::instance()(2, "Writing Mac settings\n");
    for (int slot = 0; slot < kRecentFileCount; ++slot)
        writeMacSetting(recentKey(slot).c_str(), RecentFiles[slot]);
    mStore->sync();
    // Asked after sync(), which does the writing. A failure is logged, but the caller is not told.
    if (mStore->status() != QSettings::NoError)
        Loggin::instance()(8, "Couldn't save the preferences to %s\n", mStorePath.c_str());
}

void Prefs::setCallback()
{
    clampFields();
    write();
    Util::redrawMainViewport("Prefs modified", true, false);
}

void Prefs::clampFields()
{
    if (RenderOptionsY < 0)
        RenderOptionsY = 0;
}

void Prefs::addRecentFile(const std::string& path)
{
    const std::string userData = Loggin::logDirectory();
    // The empty folder is ruled out first because find("") matches at 0 and would turn every path
    // away. The folder counts wherever it occurs in path, not just at the start.
    if (path.empty() || (!userData.empty() && path.find(userData) != std::string::npos))
        return;
    if (RecentFiles[0] == path)
        return;
    // A path not yet listed starts from the last slot, 9, so the shift drops the oldest entry.
    int position = kRecentFileCount - 1;
    for (int slot = 0; slot < kRecentFileCount; ++slot) {
        if (RecentFiles[slot] == path) {
            position = slot;
            break;
        }
    }
    printf("starting from %i\n", position);
    // Runs downwards so that each entry is copied before it is overwritten. With A, B, C listed
    // and C added again, position is 2: slot 2 takes B, slot 1 takes A, and C goes to slot 0.
    for (int slot = position; slot > 0; --slot)
        RecentFiles[slot] = RecentFiles[slot - 1];
    RecentFiles[0] = path;
    Util::recentFilesChanged();
    write();
}

void Prefs::clearRecentFiles()
{
    RecentFiles.fill(std::string());
    Util::recentFilesChanged();
    write();
}

void Prefs::getIfThere(const char* key, bool& out) const
{
    const QVariant value = mStore->value(qKey(key));
    if (value.isValid())
        out = value.toBool();
}

void Prefs::getIfThere(const char* key, int& out) const
{
    bool ok = false;
    const int value = mStore->value(qKey(key)).toInt(&ok);
    if (ok)
        out = value;
}

void Prefs::getIfThere(const char* key, char& out) const
{
    // Starts from out, so that a missing entry casts back to the same character.
    int code = out;
    getIfThere(key, code);
    out = static_cast<char>(code & 0xFF);
}

void Prefs::getIfThere(const char* key, float& out) const
{
    bool ok = false;
    const float value = mStore->value(qKey(key)).toFloat(&ok);
    if (ok)
        out = value;
}

void Prefs::getIfThere(const char* key, std::string& out) const
{
    QVariant value = mStore->value(qKey(key));
    if (value.isValid() && value.convert(QMetaType::QString))
        out = value.toString().toUtf8().toStdString();
}

void Prefs::writeMacSetting(const char* key, bool value) { mStore->setValue(qKey(key), value); }

void Prefs::writeMacSetting(const char* key, int value) { mStore->setValue(qKey(key), value); }

void Prefs::writeMacSetting(const char* key, char value)
{
    mStore->setValue(qKey(key), static_cast<int>(static_cast<unsigned char>(value)));
}

// Written as a double so that the store holds a plain number.
void Prefs::writeMacSetting(const char* key, float value) { mStore->setValue(qKey(key), static_cast<double>(value)); }

void Prefs::writeMacSetting(const char* key, const std::string& value)
{
    mStore->setValue(qKey(key), QString::fromUtf8(value.data(), static_cast<int>(value.size())));
}
