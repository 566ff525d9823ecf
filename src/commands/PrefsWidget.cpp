/*
 * Builds the preferences dialog from four generated forms and keeps their controls in step with
 * the preference store. The constructor fills the controls from the store and only then connects
 * their signals, so filling writes nothing back. From then on a change arrives in checkBox or
 * button, which find the control through sender(), write its field and call save. Some changes are
 * also applied to the running program at once, such as the colour scheme and the onion skin
 * opacity.
 */
#include "commands/PrefsWidget.h"

#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "commands/RadialMenuEditor.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UpdateChecker.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "mainwindow/MainWindow.h"

#include "commands/KeyAssignmentButton.h"

#include "ui_KeyEditorWidget.h"
#include "ui_PrefsAdvancedWidget.h"
#include "ui_PrefsWidget.h"
#include "ui_RadialMenuPrefsWidget.h"

#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// This is part of the stored value: a scheme is saved as folder, slash and file name, and
// fillColorSchemes finds the current one by comparing that whole string.
const char kColorSchemes[] = "Resources/stylesheets/colors";
const char kStandardScheme[] = "Standard.qss";

// The texture-size buttons and the textures per row each stands for.
std::array<std::pair<QRadioButton*, int>, 4> textureSizes(const Ui_PrefsWidget& g)
{
    return {{{g.mTinyTexturesBox, 6}, {g.mSmallTexturesBox, 4}, {g.mMediumTexturesBox, 3}, {g.mLargeTexturesBox, 2}}};
}

Prefs& prefs() { return Prefs::instance(); }

// Preference fields are plain members that the handlers assign directly, so each write has to be
// followed by this call.
void save() { prefs().setCallback(); }

// Selects the entry whose number is value, appending one when none is.
void selectSize(QComboBox* box, int value)
{
    // Entries are compared as numbers, so both "4096" and "4096.0" match 4096; text that is no
    // number counts as 0.
    for (int i = 0; i < box->count(); ++i) {
        if (int(box->itemText(i).toDouble()) == value) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->addItem(QString::asprintf("%i", value));
    box->setCurrentIndex(box->count() - 1);
}

} // namespace

// All pages are set up before any value is read, because readPreferences touches controls on each
// of them. The update checker may be null and is not owned.
PrefsWidget::PrefsWidget(QWidget* parent, UpdateChecker* updates)
    : QDialog(parent), mUI(new Ui_PrefsWidget), mAdvancedUI(new Ui_PrefsAdvancedWidget),
      mRadialUI(new Ui_RadialMenuPrefsWidget), mKeysUI(new Ui_KeyEditorWidget), mUpdates(updates)
{
    mUI->setupUi(this);
    mAdvancedPage = new QWidget(this);
    mAdvancedUI->setupUi(mAdvancedPage);
    mAdvancedPage->setGeometry(mUI->mGeneralTab->geometry());
    mKeysPage = new QWidget(this);
    mKeysUI->setupUi(mKeysPage);
    buildKeyList();
    mAdvancedUI->mBufferSizeLabel->setToolTip(mAdvancedUI->mBufferSizeBox->toolTip());
    // Called for its side effect: the radial menu is created, if there is none yet, before its
    // editor is set up.
    FavelApp::instance().getRadialMenu();
    mRadialPage = new QWidget(this);
    mRadialUI->setupUi(mRadialPage);
    mRadialUI->mEditor->setUI(mRadialUI.get());

    // Both boxes get the same entries in the same order, so an index means the same action for
    // either mouse button.
    mUI->mMiddleClickBox->clear();
    for (int i = 0; i < mUI->mRightClickBox->count(); ++i)
        mUI->mMiddleClickBox->addItem(mUI->mRightClickBox->itemText(i));
    // The order of the added pages gives the numbers that setTab takes.
    mUI->mPrefTabsWidget->setTabText(0, "General");
    mUI->mPrefTabsWidget->addTab(mRadialPage, "Radial Menu");
    mUI->mPrefTabsWidget->addTab(mKeysPage, "Keyboard");
    mUI->mPrefTabsWidget->addTab(mAdvancedPage, "Advanced");

    // The filling has to come before connectControls, or setting a control would count as a user's
    // change and be saved. With autosave off, for example, the interval box is set to 1, which
    // checkBox would take as switching autosave on.
    readPreferences();
    fillCanvasSizes();
    fillColorSchemes();
    connectControls();
    // Also shown when the mode is on without being unlocked, so that it can still be switched off.
    mUI->mExperimentalModeBox->setVisible(prefs().ExpUnlocked || prefs().ExpOn);
    mUI->mBetaUpdatesBox->hide();
    // Keeps a copy of the shortcuts as they stand before this dialog can change them.
    Akt::saveShortcuts(Loggin::logDirectory() + "lastKeys.xml");
}

// Defined here because the header only forward-declares the form classes, and unique_ptr needs
// their full types to delete them.
PrefsWidget::~PrefsWidget() = default;

void PrefsWidget::setTab(int index) { mUI->mPrefTabsWidget->setCurrentIndex(index); }

void PrefsWidget::readPreferences()
{
    const Prefs& p = prefs();
    Ui_PrefsWidget& g = *mUI;
    Ui_PrefsAdvancedWidget& a = *mAdvancedUI;
    g.mRightClickBox->setCurrentIndex(p.RightClickAction);
    g.mMiddleClickBox->setCurrentIndex(p.MiddleClickAction);
    g.mPreciseCursorBox->setChecked(p.UsePreciseCursors);
    g.mTurboBox->setChecked(p.AllowTurboMode);
    g.mLightupGridBox->setChecked(p.LightUpGrid);
    g.mLinkBrushBox->setChecked(p.LinkedBrushes);
    g.mSnapPointsBox->setValue(p.NumSnapTargets);
    g.mTextureRowsBox->setValue(p.TextureRows);
    // An auto-exclusive radio button that is checked refuses to be unchecked directly, so the
    // exclusion is lifted while each state is set. A TextureCols other than 2, 3, 4 or 6 leaves
    // all four off.
    for (auto [box, cols] : textureSizes(g)) {
        box->setAutoExclusive(false);
        box->setChecked(p.TextureCols == cols);
        box->setAutoExclusive(true);
    }
    g.mScrollPanButton->setChecked(!p.ScrollToZoom);
    g.mScrollZoomButton->setChecked(p.ScrollToZoom);
    g.mUpdatesBox->setChecked(p.CheckForUpdates);
    g.mBetaUpdatesBox->setChecked(p.PublicBetaVersionChecking);
    g.mExperimentalModeBox->setChecked(p.ExpOn);
    mRadialUI->mShowWithPanBox->setChecked(p.SpaceBarRadialMenu);
    a.mBufferSizeBox->setCurrentIndex(p.BufferSizeLimit);
    // With autosave off the box shows 1 instead of the stored minutes.
    a.mAutosaveIntervalBox->setValue(p.AutoSaveInterval ? p.AutoSaveMinutes : 1);
    // Stored as a fraction and shown in percent: 0.25 appears as 25, and checkBox turns it back
    // into 0.25.
    a.mOnionSkinBox->setValue(int(p.OnionSkinOpacity * 100.0f));
    a.mCombineStrokesBox->setChecked(p.CombinePixelStrokes);
    a.mCompressBox->setChecked(p.CompressSaves);
    a.mHighSierraBox->setChecked(p.HighSierraMode);
    a.mDisableCachingBox->setChecked(p.DisableCaching);
}

void PrefsWidget::fillCanvasSizes()
{
    selectSize(mAdvancedUI->mCanvasWidthBox, prefs().MaxCanvasWidth);
    selectSize(mAdvancedUI->mCanvasHeightBox, prefs().MaxCanvasHeight);
}

// Fills the box and mColorSchemePaths in the same order, since checkBox uses the box's index to
// look up the path. The standard scheme comes first, at index 0, whatever order the folder is
// listed in.
void PrefsWidget::fillColorSchemes()
{
    std::vector<std::string> names{kStandardScheme};
    for (const std::string& name : Util::listDir(kColorSchemes, false))
        if (name != kStandardScheme)
            names.push_back(name);
    // Runs before any add-on name is appended, because these paths all get the built-in folder;
    // the loop below adds each add-on's path together with its name.
    for (const std::string& name : names)
        mColorSchemePaths.push_back(std::string(kColorSchemes) + "/" + name);
    const std::string skins = Util::addOnsDirectory() + "UI Skins";
    for (const std::string& name : Util::listDir(skins, false)) {
        // Ignoring case lets "QSS" through as well, and a substring test works with or without the
        // leading dot.
        if (QString::fromStdString(Util::getFileExtension(name)).contains("qss", Qt::CaseInsensitive)) {
            names.push_back(name);
            mColorSchemePaths.push_back(skins + "/" + name);
        }
    }
    QComboBox* box = mAdvancedUI->mColorSchemeBox;
    for (const std::string& name : names)
        box->addItem(QString::fromStdString(Util::changeExtension(name, "")));
    // If the stored path is not among those found, the box keeps its own selection and the
    // preference is left alone.
    const auto current = std::find(mColorSchemePaths.begin(), mColorSchemePaths.end(), prefs().UIColorScheme);
    if (current != mColorSchemePaths.end())
        box->setCurrentIndex(int(current - mColorSchemePaths.begin()));
}

// Many controls share one slot, so a control added here also needs its branch or table row in
// checkBox or button; without one its signal changes no preference.
void PrefsWidget::connectControls()
{
    Ui_PrefsWidget& g = *mUI;
    Ui_PrefsAdvancedWidget& a = *mAdvancedUI;
    connect(g.buttonBox, &QDialogButtonBox::accepted, this, &PrefsWidget::accept);
    connect(g.buttonBox, &QDialogButtonBox::rejected, this, &PrefsWidget::reject);
    for (QCheckBox* box : {g.mUpdatesBox, g.mTurboBox, g.mLightupGridBox, g.mExperimentalModeBox, g.mBetaUpdatesBox,
                           g.mPreciseCursorBox, g.mLinkBrushBox, a.mCompressBox, a.mCombineStrokesBox,
                           a.mHighSierraBox, a.mDisableCachingBox})
        connect(box, &QCheckBox::stateChanged, this, &PrefsWidget::checkBox);
    // The overload is named because valueChanged can also exist in a form that passes text,
    // depending on the Qt version.
    for (QSpinBox* box : {g.mTextureRowsBox, g.mSnapPointsBox, a.mOnionSkinBox, a.mAutosaveIntervalBox})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &PrefsWidget::checkBox);
    for (QComboBox* box : {g.mRightClickBox, g.mMiddleClickBox, a.mBufferSizeBox, a.mCanvasWidthBox,
                           a.mCanvasHeightBox, a.mColorSchemeBox, mRadialUI->mStyleBox})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PrefsWidget::checkBox);
    // The list type is spelled out because the controls are of different button classes, from
    // which no common type is deduced. The signal is clicked, not toggled, so a setChecked call
    // from code does not come back to the slot.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             g.mCheckForUpdateButton, g.mScrollPanButton, g.mScrollZoomButton, g.mTinyTexturesBox,
             g.mSmallTexturesBox, g.mMediumTexturesBox, g.mLargeTexturesBox, mRadialUI->mShowWithPanBox})
        connect(b, &QAbstractButton::clicked, this, &PrefsWidget::button);
    Ui_KeyEditorWidget& k = *mKeysUI;
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{k.mKeyButton, k.mResetButton, k.mRevertButton})
        connect(b, &QAbstractButton::clicked, this, &PrefsWidget::button);
    connect(k.mKeysTable, &QTreeWidget::itemClicked, this, &PrefsWidget::tableItemClicked);
    connect(k.mKeysTable, &QTreeWidget::itemDoubleClicked, this, &PrefsWidget::tableItemDubClicked);
    connect(k.mKeysTable, &QTreeWidget::itemSelectionChanged, this, &PrefsWidget::updateKeyHelpText);
    RadialMenuEditor* editor = mRadialUI->mEditor;
    connect(editor->actionMenu(), &QMenu::triggered, this, &PrefsWidget::actionMenu);
    connect(editor->presetMenu(), &QMenu::triggered, this, &PrefsWidget::actionMenu);
    // Passing this as the context object ends the connection with the dialog, so the lambda never
    // runs on a destroyed one.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            favelsGotFocus();
    });
}

void PrefsWidget::favelsGotFocus() { mRadialUI->mEditor->populatePresetMenu(); }

// Both menus arrive here, and only the sender tells whether the entry is an action or a preset.
void PrefsWidget::actionMenu(QAction* entry)
{
    RadialMenuEditor* editor = mRadialUI->mEditor;
    if (sender() == editor->actionMenu())
        editor->chooseAction(entry);
    else if (sender() == editor->presetMenu())
        editor->doPreset(entry);
}

void PrefsWidget::accept()
{
    Akt::window().updateShortcuts();
    // The flag is cleared only while shaders are in use; with shaders disabled it stays as it was.
    if (!FavelApp::instance().shadersDisabled()) {
        prefs().ShaderCrashDetected2 = false;
        save();
    }
    Util::updateGUIValues(true);
    Akt::window().updateShortcuts();
    // Only hides, without QDialog::accept, so no result is set and no accepted signal is sent; the
    // same dialog can be shown again.
    hide();
}

void PrefsWidget::reject()
{
    // Needed here too, because a captured key is bound and saved at once, before the dialog is
    // closed by either way.
    Akt::window().updateShortcuts();
    hide();
}

void PrefsWidget::checkBox(const int& value)
{
    // Null when the slot is called directly rather than by a signal; then no control matches and
    // nothing is written.
    QObject* from = sender();
    Loggin::instance()(4, "prefcheckbox:  %s[%i]\n", from ? from->objectName().toUtf8().constData() : "", value);
    Prefs& p = prefs();
    Ui_PrefsWidget& g = *mUI;
    Ui_PrefsAdvancedWidget& a = *mAdvancedUI;
    // Check boxes send their Qt check state, 0 for unchecked and 2 for checked, hence the test
    // against 0 below.
    const std::pair<QObject*, bool*> flags[] = {
        {g.mUpdatesBox, &p.CheckForUpdates},         {g.mTurboBox, &p.AllowTurboMode},
        {g.mLightupGridBox, &p.LightUpGrid},         {g.mBetaUpdatesBox, &p.PublicBetaVersionChecking},
        {a.mCompressBox, &p.CompressSaves},          {a.mCombineStrokesBox, &p.CombinePixelStrokes},
        {a.mHighSierraBox, &p.HighSierraMode},       {a.mDisableCachingBox, &p.DisableCaching},
        {g.mPreciseCursorBox, &p.UsePreciseCursors}, {g.mLinkBrushBox, &p.LinkedBrushes},
    };
    // These fields take the value as it is: the number of a spin box or the index of a combo box
    // entry.
    const std::pair<QObject*, int*> numbers[] = {
        {g.mSnapPointsBox, &p.NumSnapTargets},
        {g.mRightClickBox, &p.RightClickAction},
        {a.mBufferSizeBox, &p.BufferSizeLimit},
        {g.mMiddleClickBox, &p.MiddleClickAction},
    };
    for (auto [control, field] : flags)
        if (from == control) {
            *field = value != 0;
            save();
        }
    for (auto [control, field] : numbers)
        if (from == control) {
            *field = value;
            save();
        }

    // The style goes straight to the editor; no preference is written here.
    if (from == mRadialUI->mStyleBox)
        mRadialUI->mEditor->setStyle(value);
    if (from == a.mCanvasWidthBox || from == a.mCanvasHeightBox) {
        const bool width = from == a.mCanvasWidthBox;
        // The value passed in is only the index, so the size is read from the text, the same way
        // selectSize compares it: an entry "4096" at index 3 stores 4096.
        const int size = int(static_cast<QComboBox*>(from)->currentText().toDouble());
        (width ? p.MaxCanvasWidth : p.MaxCanvasHeight) = size;
        Loggin::instance()(4, width ? "Set max canvas width to %i\n" : "Set max canvas height to %i\n", size);
        save();
    }
    if (from == g.mExperimentalModeBox) {
        p.ExpOn = value != 0;
        save();
        Util::updateGUIValues(true);
        Util::updateInterfaceForCurrentVersion();
    }
    if (from == g.mTextureRowsBox) {
        p.TextureRows = value;
        save();
        Util::updateGUIValues(true);
    }
    if (from == a.mOnionSkinBox) {
        p.OnionSkinOpacity = float(double(value) * 0.01);
        save();
        // The skins are part of the canvas picture, so it has to be redrawn for the new opacity to
        // show.
        FavelApp::instance().postRedraw("Onion Skin Opacity Changed", true);
    } else if (from == a.mAutosaveIntervalBox) {
        // The interval is on with the minutes chosen.
        p.AutoSaveInterval = value != 0;
        // Choosing 5 gives on and 5 minutes; a 0 would switch autosave off and still be stored
        // here, with readPreferences showing 1 the next time.
        p.AutoSaveMinutes = value;
        save();
    }
    // A combo box reports -1 when it has no current entry, and the index must also lie within the
    // path list.
    if (from == a.mColorSchemeBox && value >= 0 && value < int(mColorSchemePaths.size())) {
        p.UIColorScheme = mColorSchemePaths[size_t(value)];
        save();
        std::printf("Color scheme set to %s\n", p.UIColorScheme.c_str());
        bool ok = false;
        // The choice is already saved at this point; if the file cannot be read or there is no
        // main window, only the restyling is skipped.
        const std::string sheet = Util::loadTextFile(p.UIColorScheme, ok);
        if (ok && MainWindow::getMW())
            MainWindow::getMW()->setColorStylesheet(sheet);
    }
}

void PrefsWidget::button()
{
    QObject* from = sender();
    Prefs& p = prefs();
    Ui_PrefsWidget& g = *mUI;
    if (from == g.mCheckForUpdateButton) {
        Loggin::instance()(4, "Check for updates!\n");
        g.mCheckForUpdateButton->setEnabled(false);
        if (mUpdates)
            mUpdates->startUpdateCheck(true);
    } else {
        // Gets every other sender and returns false for those that are not its own. The result is
        // not needed, since the tests below look for different controls.
        keyButton(from);
    }
    if (from == g.mScrollPanButton || from == g.mScrollZoomButton) {
        // The two buttons show one flag, so the one not chosen is unchecked by hand.
        p.ScrollToZoom = from == g.mScrollZoomButton;
        save();
        (p.ScrollToZoom ? g.mScrollPanButton : g.mScrollZoomButton)->setChecked(false);
    }
    if (from == mRadialUI->mShowWithPanBox) {
        p.SpaceBarRadialMenu = mRadialUI->mShowWithPanBox->isChecked();
        save();
        // Cleared whether the box was just checked or unchecked.
        p.RightClickRadialMenu = false;
        save();
    }
    for (auto [control, cols] : textureSizes(g))
        if (from == control) {
            p.TextureCols = cols;
            save();
        }
    // Runs after every button, whichever branch was taken.
    Util::updateGUIValues(true);
}
