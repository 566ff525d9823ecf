/*
 * Rebuilds two menus from groups of shader names, and can run again when the groups change. The
 * earlier submenus and entries are removed first, then each name becomes an action whose status
 * tip and object name are set before connect receives it, so the wiring can read both.
 */
#include "mainwindow/EffectMenus.h"

#include <QAction>
#include <QMenu>

namespace {

QAction& addEntry(QMenu& menu, const std::string& name, const char* tip, const char* namePrefix)
{
    const QString text = QString::fromStdString(name);
    QAction* entry = menu.addAction(text);
    entry->setStatusTip(tip);
    // A shader called "Blur" becomes "PFX Blur" as an effect and "Blend Mode Blur" as a blend
    // mode, so the two stay distinct.
    entry->setObjectName(namePrefix + text);
    return *entry;
}

} // namespace

void fillEffectMenus(QMenu& effects, QMenu& blends, const std::vector<ShaderNameGroup>& effectGroups,
                     const std::vector<ShaderNameGroup>& blendGroups,
                     const std::function<void(QAction&)>& connect)
{
    // The group submenus are children of their menu, which clear() does not delete.
    qDeleteAll(effects.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    // Each menu deletes the entries it owns: all the earlier fill's.
    effects.clear();
    for (const auto& [group, names] : effectGroups) {
        // A single group needs no submenu, so its names go straight into the effects menu.
        QMenu* target = effectGroups.size() == 1 ? &effects : effects.addMenu(QString::fromStdString(group));
        for (const std::string& name : names)
            connect(addEntry(*target, name, kEffectEntryTip, "PFX "));
    }
    blends.clear();
    for (const auto& [group, names] : blendGroups) {
        if (blendGroups.size() > 1)
            blends.addAction(QString::fromStdString("-----" + group + "-----"))->setEnabled(false);
        for (const std::string& name : names) {
            QAction& entry = addEntry(blends, name, kBlendEntryTip, "Blend Mode ");
            entry.setCheckable(true);
            connect(entry);
        }
    }
}
