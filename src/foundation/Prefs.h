/*
 * Declares every preference once, in a table macro whose rows the class and its methods expand
 * with different X macros. One row yields a public field, its built-in value, the lookup in the
 * default settings, and the read and write of the store, so a new preference needs only a row. The
 * field's name doubles as its key, so renaming a field leaves the user's stored value behind under
 * the old name. A row's type must be one that the getIfThere() and writeMacSetting() overloads
 * take, and no column may hold a bare comma, which the preprocessor would take for another
 * argument.
 */
#pragma once
// The user's preferences: one record of typed fields, each kept in the per-user
// settings store under the key of its own name, plus ten recent files.
#include <array>
#include <memory>
#include <string>

// Declared only, so that users of the preferences do not pull in the Qt header. The class can
// therefore hold the store just by pointer, and whatever needs the complete type, such as its
// destruction, belongs in the source file.
class QSettings;

// type, field (and store key), value before the default settings are consulted
#define FAVELS_PREFERENCES(X)                                                                                         \
    X(bool, HQGlow, false)                                                                                            \
    X(bool, UseNativeColorPicker, true)                                                                               \
    X(bool, DynamicZoom, true)                                                                                        \
    X(bool, CheckForUpdates, true)                                                                                    \
    X(bool, ShowTipsAtStartup, {})                                                                                    \
    X(bool, HQLinePreview, {})                                                                                        \
    X(bool, PreviewAA, true)                                                                                          \
    X(bool, ScrollToZoom, false)                                                                                      \
    X(bool, LightUpGrid, {})                                                                                          \
    X(bool, NoFBO, {})                                                                                                \
    X(bool, FavelPolyLasso, true)                                                                                     \
    X(int, MaxCanvasWidth, {})                                                                                        \
    X(int, MaxCanvasHeight, {})                                                                                       \
    X(int, CurrentStartupTip, {})                                                                                     \
    X(std::string, LastFVDDir, Util::getDefaultSaveDir(false))                                                        \
    X(bool, ShaderCrashDetected2, false)                                                                              \
    X(int, LaunchCount, 0)                                                                                            \
    X(int, LastVersion, 10000)                                                                                        \
    X(int, LastBuild, 1428)                                                                                           \
    X(int, RenderOptionsX, 20)                                                                                        \
    X(int, RenderOptionsY, 200)                                                                                       \
    X(int, LayersWindowX, {})                                                                                         \
    X(int, LayersWindowY, {})                                                                                         \
    X(int, LayersWindowWidth, {})                                                                                     \
    X(int, LayersWindowHeight, {})                                                                                    \
    X(int, AnimationWindowX, {})                                                                                      \
    X(int, AnimationWindowY, {})                                                                                      \
    X(int, AnimationWindowWidth, {})                                                                                  \
    X(int, AnimationWindowHeight, {})                                                                                 \
    X(float, OnionSkinOpacity, 0.5f)                                                                                  \
    X(int, TimelineWidth, {})                                                                                         \
    X(int, TimelineHeight, {})                                                                                        \
    X(int, TimelineX, {})                                                                                             \
    X(int, TimelineY, {})                                                                                             \
    X(int, PaletteWindowWidth, {})                                                                                    \
    X(int, PaletteWindowHeight, {})                                                                                   \
    X(int, PaletteWindowX, {})                                                                                        \
    X(int, PaletteWindowY, {})                                                                                        \
    X(char, OutlineToolKey, {})                                                                                       \
    X(char, UseGlowKey, {})                                                                                           \
    X(char, ToggleGridKey, {})                                                                                        \
    X(char, FillToolKey, {})                                                                                          \
    X(std::string, ForegroundColor, {})                                                                               \
    X(std::string, BackgroundColor, {})                                                                               \
    X(bool, UseAltColorPicker, false)                                                                                 \
    X(int, OutlineToolWidth, 24)                                                                                      \
    X(int, TabletMode, 0)                                                                                             \
    X(bool, SwitchDropperTool, {})                                                                                    \
    X(bool, WYSIWYGColorDrop, true)                                                                                   \
    X(float, FrameMaskOpacity, 0.5f)                                                                                  \
    X(int, VersionSkipped, 0)                                                                                         \
    X(int, HideNews, {})                                                                                              \
    X(bool, AllowTurboMode, {})                                                                                       \
    X(bool, UsePreciseCursors, false)                                                                                 \
    X(int, TextureCols, {})                                                                                           \
    X(int, TextureRows, {})                                                                                           \
    X(bool, ExpOn, false)                                                                                             \
    X(bool, ExpUnlocked, false)                                                                                       \
    X(bool, PublicBetaVersionChecking, false)                                                                         \
    X(bool, EnablePageScroll, false)                                                                                  \
    X(std::string, UIColorScheme, {})                                                                                 \
    X(bool, ShowBlendReplace, {})                                                                                     \
    X(bool, ShowShaderErrors, false)                                                                                  \
    X(bool, HighSierraMode, false)                                                                                    \
    X(bool, DisableCaching, false)                                                                                    \
    X(int, CurrentFillTool, 0)                                                                                        \
    X(int, TimelinePreviewSize, 48)                                                                                   \
    X(int, NewFileX, -99999)                                                                                          \
    X(int, NewFileY, -99999)                                                                                          \
    X(float, ForegroundGrey, {})                                                                                      \
    X(float, BackgroundGrey, {})                                                                                      \
    X(bool, LayerTransformAutoPan, true)                                                                              \
    X(float, ATSx, {})                                                                                                \
    X(float, ATSy, {})                                                                                                \
    X(bool, RightClickRadialMenu, true)                                                                               \
    X(bool, SpaceBarRadialMenu, false)                                                                                \
    X(bool, FilledPolygons, false)                                                                                    \
    X(bool, ShowSnapTargets, true)                                                                                    \
    X(int, NumSnapTargets, 16)                                                                                        \
    X(int, PixelBrushSize, 5)                                                                                         \
    X(int, PixelEraserSize, 5)                                                                                        \
    X(float, PixelBrushHardness, 1.0f)                                                                                \
    X(float, PixelEraserHardness, 1.0f)                                                                               \
    X(bool, PixelBrushFlow, false)                                                                                    \
    X(bool, PixelEraserFlow, false)                                                                                   \
    X(bool, LinkedBrushes, {})                                                                                        \
    X(bool, EnablePixelBrushModes, false)                                                                             \
    X(bool, PixelPolyLasso, false)                                                                                    \
    X(bool, CombinePixelStrokes, false)                                                                               \
    X(bool, PixelSnap, false)                                                                                         \
    X(int, PixelFreeTranformSampleMode, 0)                                                                            \
    X(int, BufferSizeLimit, 1)                                                                                        \
    X(int, AutoSaveSlot, 0)                                                                                           \
    X(int, BackupSlot, 0)                                                                                             \
    X(bool, AutoSaveInterval, true)                                                                                   \
    X(bool, CompressSaves, true)                                                                                      \
    X(bool, DontWarnBeforeImageOverwrite, false)                                                                      \
    X(bool, InfoTabZoom, true)                                                                                        \
    X(bool, InfoTabCursorCoords, true)                                                                                \
    X(bool, InfoTabPixelCoords, true)                                                                                 \
    X(bool, InfoTabDocColors, true)                                                                                   \
    X(bool, InfoTabLayerColors, false)                                                                                \
    X(bool, InfoTabCelCount, true)                                                                                    \
    X(bool, InfoTabDrawTime, false)                                                                                   \
    X(bool, InfoTabGPUMemory, false)                                                                                  \
    X(bool, InfoTabUndoMemory, false)                                                                                 \
    X(bool, InfoTabSelection, true)                                                                                   \
    X(bool, InfoTabColorUnderMouse, true)                                                                             \
    X(bool, InfoTabDocColorUnderMouse, false)                                                                         \
    X(int, RightClickAction, 0)                                                                                       \
    X(int, MiddleClickAction, 3)                                                                                      \
    X(bool, CircleColorPickerPinned, false)                                                                           \
    X(int, AutoSaveMinutes, 1)

// Fields are public and plain: assigning one changes nothing on disk and asks for no redraw until
// setCallback() is called. A save writes the whole record, not just what changed, so of two
// records on the same store the one saved last decides every field. There is no lock here, so
// threads that share a record must arrange their own order of access.
class Prefs {
public:
    // Sizes RecentFiles and bounds the loops that read, write and shift it; with 10 the keys run
    // from Recent00 to Recent09. A larger count finds no entry for the added slots in an older
    // store, and they stay empty. A smaller one leaves the surplus keys in the store, unread.
    static constexpr int kRecentFileCount = 10;

    // The record is built on the first call, on the default store path, and lives until the
    // program exits. Building it does not fill it: before loadAtStartup() has run, its fields are
    // zero or empty, and saving it then would put those values over the user's stored ones.
    static Prefs& instance();
    // Start-up's entry: loads Resources/defaults.txt, then the built-in values,
    // the default settings and the stored preferences, in that order.
    static void loadAtStartup();
    // The store of this user: $XDG_CONFIG_HOME/Favels3/Favels3.conf.
    static std::string defaultStorePath();

    // Every field starts zero or empty; tests build records on stores of their own.
    explicit Prefs(const std::string& storePath = defaultStorePath());
    // Defined in the source file, where QSettings is complete; an inline default here would not
    // compile for a user that sees just the forward declaration. Destruction does not call
    // write(), so a field changed since the last save is lost.
    ~Prefs();
    // A copy would be a second full record for the same store, and its save would put its older
    // fields over newer ones. Pass the record by reference.
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Built-in values, each overridden by the default settings where they hold the key.
    void setDefaults();
    // Overrides every field that the store holds.
    void read();
    // Saves every field and the recent files and flushes the store to disk.
    void write();
    // Call after changing a field: saves the record and asks for a redraw.
    void setCallback();

    // Puts path at the front of the recent files and saves; paths inside the
    // per-user data folder never enter the list.
    void addRecentFile(const std::string& path);
    // Empties all ten entries and saves at once. The keys stay in the store with empty values
    // rather than being removed: read() skips a missing key, so a removed one would leave an old
    // path standing in a record that still held it.
    void clearRecentFiles();

    // The path as the constructor got it, which is also the one named in the warning about a
    // failed save. The reference lasts as long as the record.
    const std::string& storePath() const { return mStorePath; }

// Declares one field per row, value-initialised: false, 0 or an empty string. The third column is
// not used here, so OutlineToolWidth is 0 in a new record and becomes 24 only in setDefaults(). It
// also means that an expression such as Util::getDefaultSaveDir(false) is compiled only where
// setDefaults() is, and this header need not declare it.
#define FAVELS_PREF_FIELD(type, name, builtin) type name{};
    FAVELS_PREFERENCES(FAVELS_PREF_FIELD)
#undef FAVELS_PREF_FIELD

    // Entry 0 is the most recent; an empty entry is unused.
    std::array<std::string, kRecentFileCount> RecentFiles;

private:
    // Brings fields back into range; at present a RenderOptionsY below 0 becomes 0, so -5 turns
    // into 0 and 200 stays. read() calls it after loading and setCallback() before saving. write()
    // does not, so code that changes a field and calls write() directly saves it as it is.
    void clampFields();

    // Each leaves out unchanged when the store has no readable entry for key.
    void getIfThere(const char* key, bool& out) const;
    // Takes a value only if all of it converts: a stored 30 gives 30, while "30px" fails and the
    // field keeps what setDefaults() gave it. The bool overload is looser, since QVariant takes
    // text other than an empty string, "0" or "false" as true.
    void getIfThere(const char* key, int& out) const;
    // Reads the character's code through the int overload and keeps the low 8 bits. A stored 233
    // becomes the char with the bits 0xE9, whether char is signed or not.
    void getIfThere(const char* key, char& out) const;
    // Like the int overload, but fractions are accepted: "0.5" gives 0.5. The range is not
    // checked, so an opacity of 7 would arrive as 7.
    void getIfThere(const char* key, float& out) const;
    // Hands the text back as UTF-8. A stored empty string counts as present and replaces the
    // field, which is how a cleared recent file stays cleared; an entry that cannot be converted
    // to text leaves the field alone.
    void getIfThere(const char* key, std::string& out) const;

    // Separate from the int overload so that the store holds true or false. Pass text as a
    // std::string: a bare literal would land here, because the conversion from pointer to bool is
    // preferred to building a string.
    void writeMacSetting(const char* key, bool value);
    // Like the other overloads, changes the store in memory; write() calls sync() after the last
    // of them.
    void writeMacSetting(const char* key, int value);
    // Stores the code as a number from 0 to 255. The step through unsigned char keeps a signed
    // char with the bits 0xE9 from being stored as -23 instead of 233.
    void writeMacSetting(const char* key, char value);
    // Widening a float to a double is exact, so the conversion itself does not alter the value.
    void writeMacSetting(const char* key, float value);
    // Takes value as UTF-8 with its length given, so a zero byte inside it does not end it early.
    // Bytes that are not valid UTF-8 are replaced in the conversion and do not come back the same.
    void writeMacSetting(const char* key, const std::string& value);

    // Kept beside the store for storePath() and for the warning in write().
    std::string mStorePath;
    // Owned by this record alone and set in the constructor, so the methods use it without a null
    // check. Being a pointer, it also lets the const getIfThere() overloads read through it.
    std::unique_ptr<QSettings> mStore;
};
