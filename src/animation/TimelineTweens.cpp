// The Keys menu's tween grid: it shows the tween types of the cel table's selected
// property keys, and a type chosen in it is set on all of them as one undo step.
#include "animation/Timeline.h"

#include "document/Favels.h"
#include "files/UndoLinker.h"
#include "layers/LayerModel.h"
#include "layers/LayerRow.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "ui_Timeline.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int kTweenTypes = 7;

// The type of that name among types 0 to 6; -1 for none.
int tweenTypeNamed(const QString& name)
{
    for (int type = 0; type < kTweenTypes; ++type)
        if (name == QString::fromStdString(ShaderProperties::nameForTweenType(type)))
            return type;
    return -1;
}

} // namespace

void Timeline::showSelectedTweens()
{
    bool first = true;
    for (const QModelIndex& key : mUI->mCelTable->getSelectedPropertyKeys()) {
        const ShaderProperties* row = LayerModel::rowOf(key)->asShaderProperties();
        const int type = row->tweens[size_t(key.column() - 1)];
        for (QToolButton* button : mTweenMenu->findChildren<QToolButton*>())
            if (tweenTypeNamed(button->whatsThis()) == type)
                button->setChecked(true);
            else if (first)
                button->setChecked(false);
        first = false;
    }
}

void Timeline::curvesMenuButtonHit()
{
    if (const auto* button = qobject_cast<const QToolButton*>(sender()))
        setTweenType(tweenTypeNamed(button->whatsThis()));
    mKeysMenu->hide();
}

void Timeline::curvesMenu(QAction* action)
{
    std::printf("oooh curves:  %s\n", action->text().toLocal8Bit().constData());
    setTweenType(tweenTypeNamed(action->text()));
}

// Each key whose type differs is one slice edit; all of them one step.
void Timeline::setTweenType(int type)
{
    if (type < 0)
        return;
    FavelApp& app = FavelApp::instance();
    UndoLinker linker(app, "Change Tween Type", false);
    for (const QModelIndex& key : mUI->mCelTable->getSelectedPropertyKeys()) {
        ShaderProperties* row = LayerModel::rowOf(key)->asShaderProperties();
        const int frame = key.column() - 1;
        std::printf("checking frame %i of %s\n", frame, row->getDescription().c_str());
        if (row->tweens[size_t(frame)] == type)
            continue;
        std::printf("it changed!\n");
        app.editPropertySlice(frame, [&] {
            row->tweens.set(size_t(frame), int8_t(type));
            row->interpolate();
        });
    }
}
