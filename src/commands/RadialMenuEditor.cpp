/*
 * Edits the radial menu through a picture of it in a label. Mouse events are converted to menu
 * coordinates and passed to the same RadialMenu object the canvas uses, which is in editor preview
 * between showEvent and hideEvent. A release over an action item selects it and pops up the action
 * menu; the chosen entry is written into the item and the layout saved to the user's
 * radialMenu.xml. The picture is a snapshot, so changes are followed by paintGL, and updateUI
 * brings the controls in line. setUI must come before mouse input, because the release handler
 * uses the action menu it creates.
 */
#include "commands/RadialMenuEditor.h"

#include "commands/Akt.h"
#include "commands/CategoryPath.h"
#include "commands/RadialMenu.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/ModalHook.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "panels/DeleteOTron.h"
#include "render/GLContextRef.h"
#include "render/RenderStep.h"
#include "render/TykFBO.h"

#include "ui_RadialMenuPrefsWidget.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <GL/glew.h>

#include <algorithm>

using QMath::IVec2;
using QMath::Vec3;

namespace {

const IVec2 kNoItem(-1, -1);
const char kSaveAs[] = "Save As Preset...";
const char kManage[] = "Manage Saved Presets...";
const char kClearRing[] = "Clear Ring...";
const char kClearMenu[] = "Clear Menu...";

// The preset files of a folder, by name.
std::vector<std::string> presetFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (const std::string& name : Util::listDir(folder, false))
        if (QString::fromStdString(name).endsWith(".xml", Qt::CaseInsensitive))
            files.push_back(name);
    return files;
}

QString withoutExtension(const std::string& name) { return QString::fromStdString(Util::changeExtension(name, "")); }

} // namespace

RadialMenuEditor::RadialMenuEditor(QWidget* parent) : QLabel(parent) {}

RadialMenu* RadialMenuEditor::menu() const { return RadialMenu::instance(); }

std::string RadialMenuEditor::userPresetFolder() { return Util::addOnsDirectory() + "RadialMenu/"; }

std::string RadialMenuEditor::builtInPresetFolder() { return "./Resources/RadialMenu/"; }

// Turns typed text into a file name directly inside the preset folder, or returns an empty string
// to refuse it: "Soft" gives "Soft.xml", while "a/b" and "v1..2" are refused.
std::string RadialMenuEditor::presetFileName(const std::string& typed)
{
    if (typed.empty() || typed.find_first_of("/\\") != std::string::npos || typed.find("..") != std::string::npos)
        return "";
    return typed + ".xml";
}

void RadialMenuEditor::saveMenu()
{
    if (menu())
        menu()->saveAsXML(Loggin::logDirectory() + "radialMenu.xml");
}

void RadialMenuEditor::setUI(Ui_RadialMenuPrefsWidget* ui)
{
    mUI = ui;
    // Loads the layout if that hasn't happened yet, so that updateUI below finds rings to count.
    if (menu())
        menu()->setup();
    mPresetMenu = new QMenu(this);
    mUI->mPresetsButton->setMenu(mPresetMenu);
    mActionMenu = new QMenu(this);
    mUI->mActionButton->setMenu(mActionMenu);
    mUI->mActionButton->hide();
    mUI->mResetButton->hide();
    // The closing of the popup, with or without a choice, is what leads to the selection being
    // dropped; see buttonPress.
    connect(mActionMenu, &QMenu::aboutToHide, this, &RadialMenuEditor::buttonPress);
    fillActionMenu();
    populatePresetMenu();
    updateUI();
}

void RadialMenuEditor::fillActionMenu()
{
    mActionMenu->addAction("None");
    mActionMenu->addSeparator();
    // Shared by the calls below, so entries of one category meet in one submenu.
    std::map<std::string, QMenu*> groups;
    auto makeGroup = [](QMenu* parent, const std::string& title) {
        return parent->addMenu(QString::fromStdString(title));
    };
    auto addEntries = [&](const std::string& path, bool separator) {
        parseCategoryRecur(path, mActionMenu, groups, makeGroup, [&](QMenu* parent, const std::string& name) {
            QAction* entry = parent->addAction(QString::fromStdString(name));
            // The entry's text is the action's GUI name and its sole link to the action;
            // chooseAction translates it back the same way.
            const std::string icon = Akt::iconForAction(Akt::actionFromGUIName(name));
            if (!icon.empty())
                entry->setIcon(QIcon(QString::fromStdString(icon)));
            if (separator)
                parent->addSeparator();
            return entry;
        });
    };
    // Named ahead of the actions, so the submenus appear in this order and not in that of the
    // action ids.
    for (const char* category : {"Tools|", "File|", "Edit|", "Select|", "View|", "Layers|", "Animation|"})
        addEntries(category, false);
    for (int id = 0; id < Akt::kActionCount; ++id) {
        const Akt::Action a = Akt::Action(id);
        if (Akt::actionCanBeOnRadialMenu(a))
            addEntries(Akt::categoryForAction(a) + "|" + Akt::GUINameForAction(a), Akt::actionWantsSeparator(a));
    }
    mActionMenu->addSeparator();
    mActionMenu->addAction(kClearRing);
    mActionMenu->addAction(kClearMenu);
}

// Scales the menu's square, twice the outer radius wide, to fit between margins of 6 pixels, using
// the tighter of height and width. A widget of 312 by 312 with radius 150 gets scale 1, and the
// menu's centre (150, 150) lands at 156, the widget's middle.
QMath::Matrix RadialMenuEditor::getTransform() const
{
    const float r = menu() ? menu()->getMaxRadius() : 100.0f;
    const float s = std::min(float(height() - 12) / r * 0.5f, float(width() - 12) / r * 0.5f);
    QMath::Matrix m;
    m[0] = s;
    m[5] = s;
    m[12] = 6.0f;
    m[13] = 6.0f;
    return m;
}

Vec3 RadialMenuEditor::toMenu(QPoint widgetPoint) const
{
    // Qt counts y downwards and the menu upwards, hence the flip before the inverse transform. In
    // a widget of 312 by 312 with radius 150, the point (156, 100) becomes (150, 206), 56 units
    // above the centre.
    return getTransform().inverse().xformPt(Vec3(float(widgetPoint.x()), float(height() - widgetPoint.y()), 0.0f));
}

void RadialMenuEditor::paintGL()
{
    RadialMenu* m = menu();
    // Without a menu, a live GL context or the shared buffer the function returns early and the
    // label keeps its last picture.
    GLContextRef current;
    current.capture();
    if (!m || !current.isAlive())
        return;
    TykFBO* fbo = FavelApp::instance().getFBO(RenderStep::kPfxCacheFBO);
    if (!fbo)
        return;
    // One pixel per menu unit. The preview has placed the menu's centre at the outer radius on
    // both axes, so it falls in the middle of this square.
    const int size = 2 * int(m->getMaxRadius());
    // The canvas's own clear colour and blending are given back afterwards.
    GLfloat canvasClear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, canvasClear);
    const GLboolean canvasBlends = glIsEnabled(GL_BLEND);
    fbo->setSize(size, size);
    fbo->enable();
    fbo->capture();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    // Both matrices are pushed here and popped after drawing, so the canvas's projection and view
    // survive.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, size, 0, size, -5, 5);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, size, size);
    m->draw();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    fbo->disable();
    glClearColor(canvasClear[0], canvasClear[1], canvasClear[2], canvasClear[3]);
    if (!canvasBlends)
        glDisable(GL_BLEND);
    // GL returns rows from the bottom up and QImage expects them from the top down.
    const ImageData pixels = fbo->toData(0).yFlipped();
    if (!pixels.hasPixels())
        return;
    // A copy: the picture outlives the read-back buffer.
    QPixmap picture = QPixmap::fromImage(QImage(pixels.pixels, size, size, QImage::Format_RGBA8888).copy());
    // The text is painted onto the finished picture, after the flip, so it comes out upright.
    QPainter painter(&picture);
    m->drawOverlayText(&painter);
    painter.end();
    if (!styleSheet().isEmpty())
        setStyleSheet("");
    setPixmap(picture.scaledToHeight(height(), Qt::SmoothTransformation));
}

// Copies the menu's state into the controls. mUpdating is raised meanwhile, so that setStyle and
// setActionForSelectedItem return at once if a control's change signal calls them.
void RadialMenuEditor::updateUI()
{
    if (!mUI || !menu())
        return;
    mUpdating = true;
    const RadialMenuItem* item = menu()->getEditorItem();
    mUI->mActionButton->setText(
        item ? QString::fromStdString(Akt::GUINameForAction(Akt::Action(item->mAction))) : QString("None"));
    mUI->mActionButton->setEnabled(item != nullptr);
    const auto& rings = menu()->mRings;
    const int visible =
        int(std::count_if(rings.begin(), rings.end(), [](const RadialMenuRing& r) { return r.mVisible; }));
    // The inverse of setStyle: the colour ring and one action ring make 2 visible rings, index 0;
    // three make index 1. Fewer than two are held at 0.
    mUI->mStyleBox->setCurrentIndex(std::max(0, visible - 2));
    mUpdating = false;
}

void RadialMenuEditor::setActionForSelectedItem(int action)
{
    if (mUpdating || !menu())
        return;
    // An id outside 0 to kActionCount - 1 is reported and neither stored nor saved.
    if (action < 0 || action >= Akt::kActionCount) {
        Util::debuggerBreak("Got invalid radial menu action going to the dropdown: %i", action);
        return;
    }
    // With nothing selected there is nothing to write or save, but the controls and the picture
    // are still refreshed.
    if (RadialMenuItem* item = menu()->getEditorItem()) {
        item->mAction = action;
        saveMenu();
    }
    updateUI();
    paintGL();
}

// Style 0 shows rings 0 and 1, style 1 adds ring 2, and so on. Hidden rings keep their actions, so
// a larger style brings them back.
void RadialMenuEditor::setStyle(int style)
{
    if (mUpdating || !menu())
        return;
    std::vector<RadialMenuRing>& rings = menu()->mRings;
    for (size_t i = 0; i < rings.size(); ++i)
        rings[i].mVisible = int(i) <= style + 1;
    saveMenu();
    // The outer radius may have changed, so the preview is entered again to centre the menu anew.
    // This also drops the selection.
    menu()->setEditorPreviewMode(true);
    updateUI();
    paintGL();
}

// Expects a living menu, which chooseAction has tested before it calls. The question to the user
// is also asked there, not here.
void RadialMenuEditor::clearRing(int ring)
{
    Loggin::instance()(4, "RadialMenuEditor: clear ring!\n");
    menu()->clearRing(ring);
    saveMenu();
    paintGL();
    updateUI();
}

void RadialMenuEditor::clearMenu()
{
    Loggin::instance()(4, "RadialMenuEditor: clear!\n");
    menu()->clear();
    saveMenu();
    paintGL();
    updateUI();
}

void RadialMenuEditor::chooseAction(QAction* entry)
{
    RadialMenu* m = menu();
    if (!m || !entry)
        return;
    // The selection may already be gone when the choice arrives, so the last one stands in while
    // the entry is carried out. The earlier state, even an empty one, is put back at the end.
    const IVec2 remembered = m->mEditorSelection;
    if (remembered == kNoItem)
        m->mEditorSelection = m->mLastEditorSelection;
    // Entries are told apart by their text, so the constants must match the labels set in
    // fillActionMenu. A text that names no action changes nothing.
    const std::string text = entry->text().toStdString();
    if (text == "None") {
        setActionForSelectedItem(Akt::None);
    } else if (text == kClearRing) {
        // Read before the question is shown, because the selection could be dropped while the
        // alert is open. Ring 0, the colours, isn't cleared.
        const int ring = m->mEditorSelection.x;
        if (ring > 0 && Util::showAlert("Are you sure you want to clear all actions from this ring?", true, true))
            clearRing(ring);
    } else if (text == kClearMenu) {
        if (Util::showAlert("Are you sure you want to clear all actions from the menu?", true, true))
            clearMenu();
    } else if (const Akt::Action id = Akt::actionFromGUIName(text); id != Akt::None) {
        setActionForSelectedItem(id);
    }
    m->mEditorSelection = remembered;
    if (remembered != kNoItem)
        m->mLastEditorSelection = remembered;
}

void RadialMenuEditor::populatePresetMenu()
{
    if (!mPresetMenu)
        return;
    mUpdating = true;
    const std::vector<std::string> builtIn = presetFiles(builtInPresetFolder());
    mPresetMenu->clear();
    mPresetMenu->addAction(kSaveAs);
    const std::vector<std::string> saved = presetFiles(userPresetFolder());
    if (!saved.empty())
        mPresetMenu->addAction(kManage);
    mPresetMenu->addAction("----Built-In Presets----")->setEnabled(false);
    for (const std::string& name : builtIn)
        mPresetMenu->addAction(withoutExtension(name));
    if (!saved.empty()) {
        mPresetMenu->addAction("-----Saved Presets-----")->setEnabled(false);
        // Position of the first saved preset, by which doPreset tells the folders apart. With two
        // built-in presets the menu holds save, manage, heading, two names and heading, so this is
        // 6.
        mUserPresetIndex = mPresetMenu->actions().size();
        for (const std::string& name : saved)
            mPresetMenu->addAction(withoutExtension(name));
    }
    mUpdating = false;
}

void RadialMenuEditor::doPreset(QAction* entry)
{
    if (mUpdating || !entry)
        return;
    const int position = mPresetMenu->actions().indexOf(entry);
    const std::string text = entry->text().toStdString();
    if (text == kSaveAs)
        saveAsPreset();
    else if (text == kManage)
        managePresets();
    else
        loadPreset((position >= mUserPresetIndex ? userPresetFolder() : builtInPresetFolder()) + text + ".xml");
}

void RadialMenuEditor::saveAsPreset()
{
    std::string typed;
    if (!Util::askForTextInput("Please name this radial menu preset...", typed, true) || typed.empty())
        return;
    // The name is checked before the path is built, and an existing preset is replaced only after
    // a yes. The folder is made just before writing, so a cancelled save doesn't create it.
    const std::string name = presetFileName(typed);
    if (name.empty()) {
        Util::showAlert("A preset's name cannot hold \"/\", \"\\\" or \"..\".");
        return;
    }
    const std::string path = userPresetFolder() + name;
    if (Util::fileExists(path) &&
        !Util::showAlert("A preset named \"" + typed + "\" already exists.  Replace it?", true, true))
        return;
    QDir().mkpath(QString::fromStdString(userPresetFolder()));
    if (!menu() || !menu()->saveAsXML(path))
        Util::showAlert("The preset could not be saved.");
    // The folder is listed again even after a failed save, so the menu shows what is on disk.
    populatePresetMenu();
}

void RadialMenuEditor::managePresets()
{
    const std::string folder = userPresetFolder();
    if (DeleteOTron::manageFiles(this, folder, presetFiles(folder), "radial menu preset"))
        populatePresetMenu();
}

void RadialMenuEditor::loadPreset(const std::string& path)
{
    Loggin::instance()(4, "RadialMenuEditor:  let's load preset %s\n", path.c_str());
    if (!menu())
        return;
    // If the file can't be read the rings stay as they were, and the steps below save and redraw
    // that layout.
    menu()->readXMLFile(path);
    // Leaving preview hides the menu and clears its press and hover state; entering it again
    // starts from a fresh showing.
    menu()->setEditorPreviewMode(false);
    menu()->setEditorPreviewMode(true);
    // A loaded preset becomes the user's own layout, the one setup() reads first.
    saveMenu();
    paintGL();
    updateUI();
}

void RadialMenuEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (menu())
        menu()->mouseMove(toMenu(event->pos()));
    paintGL();
}

void RadialMenuEditor::mousePressEvent(QMouseEvent* event)
{
    // The menu must know the position of this press before click() tests what lies under it.
    mouseMoveEvent(event);
    mHasClick = true;
    if (menu())
        menu()->click(true);
    paintGL();
    updateUI();
}

void RadialMenuEditor::mouseReleaseEvent(QMouseEvent* event)
{
    RadialMenu* m = menu();
    if (!m)
        return;
    // In preview this release is what sets the selection, so it comes before the selection is
    // read.
    m->click(false);
    if (mHasClick) {
        const RadialMenuItem* item = m->getEditorItem();
        // A release elsewhere keeps an earlier selection, which then isn't under the mouse, so no
        // popup opens for it.
        if (item && item->isUnderMouse(true))
            mActionMenu->popup(mapToGlobal(event->pos()));
        updateUI();
        paintGL();
        mHasClick = false;
        return;
    }
    // A release without a press seen by this widget just updates the hover. It drops the selection
    // unless the action menu is open and still needs it.
    m->mouseMove(toMenu(event->pos()));
    if (!mActionMenu->isVisible())
        m->mEditorSelection = kNoItem;
    paintGL();
}

void RadialMenuEditor::buttonPress()
{
    // aboutToHide comes while the popup is still visible and an entry may yet be handled. The
    // delay of 100 milliseconds lets both finish before the selection is dropped.
    if (sender() == mActionMenu)
        QTimer::singleShot(100, this, &RadialMenuEditor::timerCallback);
}

void RadialMenuEditor::timerCallback()
{
    // If the popup was opened again within the delay, the selection belongs to the new popup and
    // is kept.
    if (!mActionMenu->isVisible() && menu())
        menu()->mEditorSelection = kNoItem;
    paintGL();
}

void RadialMenuEditor::showEvent(QShowEvent* event)
{
    // Preview comes first, since the painting depends on the position, colours and item states it
    // sets up.
    if (menu())
        menu()->setEditorPreviewMode(true);
    paintGL();
    QLabel::showEvent(event);
    updateUI();
}

void RadialMenuEditor::hideEvent(QHideEvent* event)
{
    // The canvas uses the same menu object: left in preview, it would select items instead of
    // running them and show the sample colours.
    if (menu())
        menu()->setEditorPreviewMode(false);
    QLabel::hideEvent(event);
}
