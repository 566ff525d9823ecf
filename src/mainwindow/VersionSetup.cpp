/*
 * Fits the main form to the installed version and moves the display modes' brush bars in and out
 * of a shared strip. Nothing is kept between calls, so the caller holds the list of bars:
 * modeBrushBars collects it, fillModeStrip places it and releaseModeBars takes the same list to
 * detach it.
 */
#include "mainwindow/VersionSetup.h"

#include "foundation/UserFolders.h"
#include "geometry/FavelDrawer.h"
#include "modes/FavelDrawerWidget.h"
#include "ui_MainWindow.h"

#include <QLayout>

namespace VersionSetup {

namespace {

void setIcon(QAction& action, const char* file)
{
    action.setIcon(QIcon(QString::fromLatin1(file)));
}

} // namespace

void applyToForm(Ui_MainWindow& ui, bool experimental)
{
    for (QAction* shown : {ui.actionExport_Animation, ui.actionAdjustColors, ui.actionFlattenCanvas,
                           ui.actionShow_Color_Palette, ui.actionOpen_Add_Ons_Folder})
        shown->setVisible(true);
    ui.mGridPaintButton->setVisible(true);
    ui.actionShow_Histogram->setVisible(experimental);
    for (QAction* hidden : {ui.actionFaves_Tips, ui.actionProperties, ui.actionLayers,
                            ui.actionSwitch_to_Animation_Mode, ui.actionSwitch_to_Layers_Mode})
        hidden->setVisible(false);

    setIcon(*ui.actionShow_Histogram, "Resources/ui/FV.png");
    setIcon(*ui.actionLayerInfo, "Resources/ui/settings_small_over.png");
    for (QAction* web : {ui.actionHotkey_List, ui.actionDownload_More_Shaders, ui.actionFavels_Tutorials,
                         ui.actionIntroduction_to_Shaders, ui.actionMaker_Website, ui.actionFavels_Support})
        setIcon(*web, "Resources/ui/url_over.png");
    QFont bold = ui.actionLayerInfo->font();
    bold.setWeight(QFont::Bold);
    ui.actionLayerInfo->setFont(bold);
}

std::vector<ScriptFolder> scriptFolders()
{
    return {
        {"Resources/Scripts/", false},
        {"Resources/ExtraScripts/", false},
        {Util::addOnsDirectory() + "Scripts/", true},
    };
}

std::vector<QWidget*> modeBrushBars(const std::vector<FavelDrawer*>& modes)
{
    std::vector<QWidget*> bars;
    for (FavelDrawer* mode : modes) {
        // A null mode, a mode without a panel and a panel without a bar are all skipped, so an
        // index into the result is not an index into modes.
        FavelDrawerWidget* panel = mode ? mode->getUIWidget() : nullptr;
        if (panel && panel->getBrushOptionsWidget())
            bars.push_back(panel->getBrushOptionsWidget());
    }
    return bars;
}

void fillModeStrip(QLayout& strip, const std::vector<QWidget*>& bars)
{
    // takeAt gives up ownership of the item, hence the delete, which leaves the item's widget
    // alive. It returns null once the strip is empty, and that ends the loop.
    while (QLayoutItem* item = strip.takeAt(0))
        delete item;
    for (QWidget* bar : bars)
        strip.addWidget(bar);
}

void releaseModeBars(const std::vector<QWidget*>& bars)
{
    for (QWidget* bar : bars) {
        bar->hide();
        // A parent deletes its children, so a bar still parented in the window would be destroyed
        // along with it.
        bar->setParent(nullptr);
    }
}

} // namespace VersionSetup
