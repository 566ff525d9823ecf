/*
 * Sorts menu actions into two maps and puts the user's keys on the form. bind fills both maps: an
 * action with a known action-system name goes into mBound, and one without a name leaves its own
 * shortcut in mReserved. boundAction, isOnMenu and updateShortcuts work from mBound, so an action
 * bound after updateShortcuts has run gets its key at the next run.
 */
#include "mainwindow/MenuBinding.h"

#include "panels/ToolGroupButton.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QVariant>

namespace {

QString keyOf(Akt::Action action) { return QString::fromStdString(Akt::shortcutForAction(action)); }

} // namespace

void MenuBinding::bind(QAction& action)
{
    const QVariant name = action.property("AktAction");
    if (name.isNull()) {
        const QString key = action.shortcut().toString(QKeySequence::PortableText);
        // Without this test, entries that have no shortcut would all share one empty key. When two
        // entries have the same shortcut, the later text replaces the earlier.
        if (!key.isEmpty())
            mReserved[key.toLocal8Bit().toStdString()] = action.text().toLocal8Bit().toStdString();
        return;
    }
    const Akt::Action bound = Akt::actionFromName(name.toString().toLocal8Bit().toStdString());
    if (bound == Akt::None)
        return;
    mBound[&action] = bound;
    action.setCheckable(Akt::actionIsCheckable(bound));
}

Akt::Action MenuBinding::boundAction(const QObject* sender) const
{
    // A null sender, or one that is no QAction, casts to null. Null is never a key here, since
    // bind takes a reference, so the answer is None.
    const auto found = mBound.find(const_cast<QAction*>(qobject_cast<const QAction*>(sender)));
    return found == mBound.end() ? Akt::None : found->second;
}

bool MenuBinding::isOnMenu(Akt::Action action) const
{
    for (const auto& entry : mBound)
        if (entry.second == action)
            return true;
    return false;
}

void MenuBinding::updateShortcuts(Ui_MainWindow& ui, bool& refreshing) const
{
    // Puts back the former value on return rather than false, so a call made during a wider
    // refresh leaves the flag raised.
    const QScopedValueRollback<bool> raised(refreshing, true);
    const std::pair<ToolGroupButton*, std::pair<Akt::Action, Akt::Action>> groups[] = {
        {ui.mLineButton, {Akt::ShapeTool, Akt::CycleShapeTool}},
        {ui.mFillButton, {Akt::FillTool, Akt::CycleFillTool}},
        {ui.mSelectButton, {Akt::SelectionTool, Akt::CycleSelectTool}},
    };
    for (const auto& [button, keys] : groups)
        button->setShortcutStrings(Akt::shortcutForAction(keys.first), Akt::shortcutForAction(keys.second));
    for (const auto& [action, bound] : mBound)
        action->setShortcut(QKeySequence(keyOf(bound)));
    ui.mGlowButton->setShortcut(QKeySequence(keyOf(Akt::ToggleGlow)));
    const std::pair<QAbstractButton*, std::pair<Akt::Action, const char*>> tips[] = {
        {ui.mPaintButton, {Akt::Brush, "Brush (%1)"}},
        {ui.mGridPaintButton, {Akt::Outline, "Outline (%1)"}},
        {ui.mEraseButton, {Akt::Erase, "Erase (%1)"}},
        {ui.mColorDropButton, {Akt::ColorDropper, "Eye Dropper (%1) or hold alt"}},
        {ui.mZoomButton, {Akt::ZoomTool, "Zoom Tool (%1)"}},
        {ui.mLayerTransformButton, {Akt::LayerTransform, "Layer Transform (%1)"}},
        {ui.mExportOptionsButton, {Akt::FrameTool, "Frame Tool (%1)"}},
    };
    for (const auto& [button, tip] : tips)
        button->setToolTip(QString(tip.second).arg(keyOf(tip.first)));
}
