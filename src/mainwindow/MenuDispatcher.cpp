/*
 * Runs whatever the sending menu entry or button stands for, trying the possibilities in a fixed
 * order. A registered command comes first, then a bound action, which finishes at once, then an
 * action named by property alone. What has not returned by then passes through the recent files,
 * the outline mode, the second entries and the generated shader entries, and ends in finish. One
 * sender can therefore trigger several steps, and a step that returns false skips the rest along
 * with the redraw.
 */
#include "mainwindow/MenuDispatcher.h"

#include "commands/Akt.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "mainwindow/EffectMenus.h"
#include "mainwindow/MenuBinding.h"
#include "mainwindow/MenuHost.h"
#include "mainwindow/RecentFilesMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QVariant>

namespace {

FavelApp& app() { return FavelApp::instance(); }

QByteArray nameOf(const QObject& object) { return object.objectName().toLocal8Bit(); }

// The current layer, or the root when none is current: the layer index and the layer.
std::pair<int, Layer*> targetLayer()
{
    const int current = app().getCurrentLayer();
    // With three layers, 0 to 2 stay as they are, while -1 or 3 becomes -1, the index used for the
    // root.
    const int index = current >= 0 && current < app().getLayerCount() ? current : -1;
    return {index, app().getLayer(index)};
}

} // namespace

MenuDispatcher::MenuDispatcher(const MenuBinding& binding, const RecentFilesMenu& recent, MenuHost& host)
    : mBinding(binding), mRecent(recent), mHost(host)
{
}

void MenuDispatcher::setOutlineModeButtons(const std::array<QAbstractButton*, 4>& buttons)
{
    // Held as QPointers, so a button that is destroyed later reads as null and is passed over.
    for (size_t i = 0; i < buttons.size(); ++i)
        mOutlineModes[i] = buttons[i];
}

void MenuDispatcher::dispatch(QObject* sender, bool refreshing)
{
    if (refreshing || !sender)
        return;
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Menu item:  %s\n", nameOf(*sender).constData());
    const auto* action = qobject_cast<const QAction*>(sender);
    // The entry as the user read it (Undo names its step), for the log file.
    if (action)
        log(LOG_INFO, "Menu item text:  %s\n", action->text().toLocal8Bit().constData());
    if (mHost.waitingInLoop()) {
        log(LOG_WARN, "%s waits until the open dialog or export has finished\n", nameOf(*sender).constData());
        return;
    }
    const bool boundByName = !sender->property("AktAction").isNull();
    // A registered command wins over a binding. If it returns true the dispatch goes on below, so
    // the same sender can also have a second entry.
    if (const auto command = mCommands.find(sender); command != mCommands.end()) {
        if (!command->second())
            return;
        if (boundByName)
            Util::debuggerBreak("Menu Item %s has an Akt action but it was not routed through Akt.",
                                nameOf(*sender).constData());
    } else if (const Akt::Action bound = mBinding.boundAction(sender); bound != Akt::None) {
        // Finishes and returns here, so a bound entry never reaches the outline mode, the second
        // entries or the shader entries.
        Akt::doAction(bound, 1.0f);
        finish("Menu Item triggered Akt Action");
        return;
    } else if (boundByName) {
        // Reached by a button that carries the property, since only QActions can be bound, and by
        // an action whose name is unknown. The result is not used: the dispatch goes on either
        // way.
        runBoundByName(*sender);
    }
    if (const std::string path = mRecent.pathFor(sender); !path.empty()) {
        log(LOG_ECHO, "Opening recent item %s\n", action->text().toLocal8Bit().constData());
        mHost.openFile(path);
    }
    // Runs before the second entries, so they already see the mode that the checked button stands
    // for.
    applyOutlineMode();
    if (const auto second = mSecond.find(sender); second != mSecond.end() && !second->second())
        return;
    if (action && !runShaderEntry(*action))
        return;
    finish("Menu Item Hit");
}

bool MenuDispatcher::runBoundByName(QObject& sender)
{
    const QByteArray name = sender.property("AktAction").toString().toLocal8Bit();
    const Akt::Action action = Akt::actionFromName(name.toStdString());
    if (action == Akt::None) {
        Util::debuggerBreak("Invalid Akt Action %s attached to %s\n", name.constData(), nameOf(sender).constData());
        return false;
    }
    return Akt::doAction(action, 1.0f);
}

void MenuDispatcher::applyOutlineMode() const
{
    if (!app().usingOutlineTool())
        return;
    // The buttons stand in the order Normal, Erase, Fill, Fill Erase.
    constexpr FavelApp::GridToolMode kModes[] = {FavelApp::GRID_MODE_NORMAL, FavelApp::GRID_MODE_ERASE,
                                                 FavelApp::GRID_MODE_FILL, FavelApp::GRID_MODE_FILL_ERASE};
    for (size_t i = 0; i < mOutlineModes.size(); ++i)
        if (mOutlineModes[i] && mOutlineModes[i]->isChecked())
            app().setGridToolMode(kModes[i]);
}

bool MenuDispatcher::runShaderEntry(const QAction& action)
{
    const QString tip = action.statusTip();
    const bool effect = tip == kEffectEntryTip;
    // Generated entries are recognised by their status tip alone, and their text is the shader or
    // blend mode name. Other actions return true here so that the dispatch reaches finish.
    if (!effect && tip != kBlendEntryTip)
        return true;
    const auto [index, layer] = targetLayer();
    if (!layer)
        return false;
    const std::string name = action.text().toStdString();
    if (effect) {
        if (!app().getPostShader(name))
            return false;
        app().addPFXToCurrentLayer(name);
        const int count = int(layer->mPostEffects.size());
        // The window is opened on the last effect in the list, so with three effects it gets index
        // 2. Cancelling it undoes the addition.
        if (count > 0 && !mHost.showLayerPropertiesWindow(false, count - 1))
            app().undo(false);
        return true;
    }
    // Changes a copy and hands the whole set over, so the layer's other static properties keep
    // their values. The index may be -1, which applies the mode to the root.
    Layer::StaticProps props = layer->mStatic;
    props.setBlendMode(name);
    app().setStaticLayerProperties(index, props, true);
    app().postRedraw("Blend mode changed", true);
    return true;
}

void MenuDispatcher::finish(const char* reason)
{
    app().postRedraw(reason, false);
    mHost.repaintCanvas();
    mHost.reloadGUIValues(true);
}
