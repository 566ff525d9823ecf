/*
 * Joins the form's menu entries to the code that carries them out. The constructor registers the
 * commands with the dispatcher, setupMenuBar then connects and binds the entries found in the
 * menus, and PFXMenuChanged fills the effect menus from the shader lists, passing along the same
 * connect function for their entries.
 */
#include "mainwindow/MainMenus.h"

#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "mainwindow/EffectMenus.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/MenuHost.h"
#include "render/TykShader.h"
#include "ui_MainWindow.h"

#include <QMainWindow>

namespace {

// Keeps the order of groups and shaders; a group without shaders stays, with an empty list.
std::vector<ShaderNameGroup> namesOf(const std::vector<ShaderCatalogue::Group>& groups)
{
    std::vector<ShaderNameGroup> names;
    for (const auto& [group, shaders] : groups) {
        names.push_back({group, {}});
        for (const TykShader* shader : shaders)
            names.back().second.push_back(shader->mShortName);
    }
    return names;
}

} // namespace

// Members are built in the order the class declares them, whatever this list says. mBinding and
// mRecent must come before mDispatcher, and mExport before mExportCommands, because the later ones
// are handed the earlier. The lambda refers to window and host, so both must outlive this object.
MainMenus::MainMenus(QMainWindow& window, Ui_MainWindow& ui, MenuHost& host, Connect connect)
    : mUi(ui),
      mHost(host),
      mConnect(std::move(connect)),
      mRecent(*ui.menuOpen_Recent, *ui.actionClearRecents, window),
      mDispatcher(mBinding, mRecent, host),
      mExport(window),
      mExportCommands(mExport, FavelApp::instance(), [&window, &host] {
          window.activateWindow();
          host.repaintCanvas();
      })
{
    addMenuCommands(mDispatcher, ui, host);
}

void MainMenus::setupMenuBar()
{
    ScopedBlock block("setupMenuBar");
    // The alternate Redo stands in no menu; a widget that holds it makes its key work.
    mUi.mInvisibutton->addAction(mUi.actionAlt_Redo);
    mConnect(*mUi.actionAlt_Redo);
    // Hiding doesn't take an action out of its menu: the wiring below still connects and binds it.
    for (QAction* hidden : {mUi.actionFlattenCanvas, mUi.actionAdd_Key_Cel_To_Next_Frame, mUi.actionRemove_Cel_and_Shift,
                            mUi.actionQuick_Export, mUi.actionOpen_Dev_Shaders_Folder, mUi.actionExample_Files,
                            mUi.actionShuffle_Shape_Settings, mUi.actionShuffle})
        hidden->setVisible(false);
    Prefs& prefs = Prefs::instance();
    prefs.ATSx = 0.0f;
    prefs.setCallback();
    prefs.ATSy = 0.0f;
    prefs.setCallback();
    // Comes before the wiring, which reaches only actions that are in the menus by then.
    mRecent.refresh();
    // Two levels: the top menus and their direct submenus. Entries added later are
    // connected by whoever adds them.
    const auto wire = [this](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            mConnect(*action);
            mBinding.bind(*action);
        }
    };
    for (QMenu* top : mUi.menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        wire(*top);
        for (QMenu* sub : top->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
            wire(*sub);
    }
    // The alternate Redo is in no menu, so the loops above don't bind it and its key is entered by
    // hand.
    mBinding.reserve("Ctrl+Y", "Redo(alternate key)");
}

void MainMenus::PFXMenuChanged()
{
    const FavelApp& app = FavelApp::instance();
    fillEffectMenus(*mUi.menuAdd_Post_Effect, *mUi.menuSet_Blend_Effect, namesOf(app.getPostShaderLists()),
                    namesOf(app.getBlendShaderLists()), mConnect);
    mHost.reloadGUIValues(false);
}
