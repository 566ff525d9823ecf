/*
 * Shows a layer's sub-loops as list rows and writes edits of those rows back to the layer. Data
 * goes from the layer to the rows in updateFromLayer, and back either one row at a time in
 * valueChanged or as a whole list in reyalMorfEtadpu. The rows' controls are wired to the table
 * itself, which finds the row concerned through the signal's sender. While the rows are being
 * filled, mUpdating keeps their signals from being stored as edits.
 */
#include "animation/LoopletTable.h"

#include "animation/LoopletCommands.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilWidgets.h"
#include "layers/ZwDropButton.h"
#include "ui_Looplet.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRowWidth = 250;
constexpr int kRowHeight = 42;
// A drop button's deletion and a row drop settle before the rows are read back.
constexpr int kRebuildDelayMs = 100;

FavelApp& app() { return FavelApp::instance(); }

} // namespace

LoopletTableWidget::LoopletTableWidget(LoopletTable* table) : QWidget(table), mUI(std::make_unique<Ui_Looplet>())
{
    mUI->setupUi(this);
    setStyleSheet("LoopletTableWidget{background-color: rgba(255, 0, 0, 0);}");
    Util::dewheelWidgetContents(this);
    // The table's slots take sender()->parent() as the row, so these controls must stay direct
    // children of this widget.
    connect(mUI->mEnableBox, &QCheckBox::stateChanged, table, &LoopletTable::valueChanged);
    connect(mUI->mStartBox, qOverload<int>(&QSpinBox::valueChanged), table, &LoopletTable::valueChanged);
    connect(mUI->mEndBox, qOverload<int>(&QSpinBox::valueChanged), table, &LoopletTable::valueChanged);
    // Connected to clicked, which setChecked does not emit, so showLoop can set the button without
    // starting a rebuild in buttonHit.
    connect(mUI->mBoomBox, &QToolButton::clicked, table, &LoopletTable::buttonHit);
}

LoopletTableWidget::~LoopletTableWidget() = default;

void LoopletTableWidget::showLoop(const Layer::CelLoop& loop)
{
    // The lowest bit alone decides; shownLoop gives back a plain 0 or 1.
    const bool enabled = (loop.active & 1) != 0;
    mUI->mEnableBox->setChecked(enabled);
    // Frames are stored from 0 and shown from 1: a loop 0 to 11 reads 1 to 12, and shownLoop
    // subtracts the 1 again.
    mUI->mStartBox->setValue(loop.start + 1);
    mUI->mEndBox->setValue(loop.end + 1);
    mUI->mBoomBox->setChecked(loop.mode != 0);
    std::printf("BOOM BOX CHECK:  %i, cmode:  %i\n", int(mUI->mBoomBox->isChecked()), int(loop.mode));
    for (QWidget* control : {static_cast<QWidget*>(mUI->mStartBox), static_cast<QWidget*>(mUI->mEndBox),
                             static_cast<QWidget*>(mUI->mBoomBox)})
        control->setEnabled(enabled);
}

Layer::CelLoop LoopletTableWidget::shownLoop() const
{
    Layer::CelLoop loop;
    loop.active = mUI->mEnableBox->isChecked() ? 1 : 0;
    loop.start = int16_t(mUI->mStartBox->value() - 1);
    loop.end = int16_t(mUI->mEndBox->value() - 1);
    loop.mode = mUI->mBoomBox->isChecked() ? 1 : 0;
    return loop;
}

LoopletTable::LoopletTable(QWidget* parent) : QListWidget(parent) {}

Layer* LoopletTable::shownLayer() const
{
    return app().getLayer(mLayer);
}

LoopletTableWidget* LoopletTable::rowWidget(int row) const
{
    return qobject_cast<LoopletTableWidget*>(itemWidget(item(row)));
}

void LoopletTable::store(const Layer::StaticProps& props)
{
    app().setStaticLayerProperties(mLayer, props, true);
}

void LoopletTable::updateFromLayer(int layer)
{
    std::printf("looplettable:  update from layer\n");
    // Filling the boxes emits valueChanged for each control that changes. Without the flag, a row
    // showing a new start beside its old end would be stored at once.
    mUpdating = true;
    mLayer = layer;
    const Layer* shown = shownLayer();
    const int loops = shown ? int(shown->mStatic.loops.size()) : 0;
    for (int i = 0; i < loops; ++i) {
        if (count() < i + 1)
            addItem(QString());
        QListWidgetItem* row = item(i);
        row->setSizeHint(QSize(kRowWidth, kRowHeight));
        LoopletTableWidget* widget = rowWidget(i);
        if (!widget) {
            widget = new LoopletTableWidget(this);
            widget->setObjectName("Looplet table widget");
            setItemWidget(row, widget);
        }
        widget->showLoop(shown->mStatic.loops[size_t(i)]);
        widget->setRow(i);
    }
    // takeItem hands the item over to the caller, so it is deleted here. Going from the end leaves
    // the indexes of the kept rows alone.
    while (count() > loops)
        delete takeItem(count() - 1);
    mUpdating = false;
}

void LoopletTable::valueChanged(const int&)
{
    if (mUpdating)
        return;
    std::printf("looplettable value changed\n");
    // Called directly, without a signal, there is no sender: nothing is stored and just
    // valuesChanged goes out.
    const auto* widget = sender() ? qobject_cast<LoopletTableWidget*>(sender()->parent()) : nullptr;
    const Layer* shown = shownLayer();
    if (widget && shown) {
        Layer::StaticProps props = shown->mStatic;
        // The row number was set at the last fill and the layer's list may have become shorter
        // since, so it is checked before use.
        if (widget->row() >= 0 && widget->row() < int(props.loops.size())) {
            Layer::CelLoop& loop = props.loops[size_t(widget->row())];
            const Layer::CelLoop typed = widget->shownLoop();
            loop.active = typed.active;
            // Typing start 9 and end 4 stores 4 to 9.
            loop.start = std::min(typed.start, typed.end);
            loop.end = std::max(typed.start, typed.end);
            loop.mode = typed.mode;
        }
        store(props);
    }
    emit valuesChanged();
}

void LoopletTable::buttonHit()
{
    std::printf("looplettable button hit\n");
    QObject* from = sender();
    // The sender tells the cases apart: a bounce button has a row as its parent, a drop button is
    // known by its type, and whatever is left counts as the add button.
    if (from && qobject_cast<LoopletTableWidget*>(from->parent())) {
        reyalMorfEtadpu();
        return;
    }
    if (qobject_cast<ZwDropButton*>(from)) {
        rebuildLater();
        return;
    }
    const Layer* shown = shownLayer();
    if (!shown)
        return;
    Layer::StaticProps props = shown->mStatic;
    Layer::CelLoop loop;
    loop.active = 1;
    // At the cap this returns before store, so a refused loop leaves no undo step.
    if (!LoopletCommands::addLoop(app(), props, loop))
        return;
    store(props);
    updateFromLayer(mLayer);
    emit valuesChanged();
}

void LoopletTable::rebuildLater()
{
    // The table is the timer's context object, so the call is dropped if the table is destroyed
    // before the delay is over.
    QTimer::singleShot(kRebuildDelayMs, this, &LoopletTable::reyalMorfEtadpu);
}

void LoopletTable::reyalMorfEtadpu()
{
    const Layer* shown = shownLayer();
    if (!shown)
        return;
    Layer::StaticProps props = shown->mStatic;
    // The list is built anew from the rows, so their order on screen becomes the order of the
    // loops.
    props.loops.clear();
    for (int i = 0; i < count(); ++i) {
        const LoopletTableWidget* widget = rowWidget(i);
        if (!widget) {
            Util::debuggerBreak("Missing a looplettablewidget for row %i of the looplet table\n", i);
            continue;
        }
        const Layer::CelLoop loop = widget->shownLoop();
        std::printf("SET C MODE:  %i from %i\n", int(loop.mode), int(widget->form().mBoomBox->isChecked()));
        props.loops.push_back(loop);
    }
    store(props);
    emit valuesChanged();
}

void LoopletTable::trashButtonHit()
{
    const Layer* shown = shownLayer();
    if (!shown)
        return;
    Layer::StaticProps props = shown->mStatic;
    QModelIndexList selected = selectedIndexes();
    // Rows are taken from the highest down, because an erase shifts the later loops. With rows 1
    // and 3 selected, erasing 1 first would move loop 3 to index 2.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    bool removed = false;
    while (!selected.isEmpty()) {
        const int row = selected.takeLast().row();
        if (row >= 0 && row < int(props.loops.size())) {
            props.loops.erase(props.loops.begin() + row);
            removed = true;
        }
    }
    // A selection that removes nothing must not store an unchanged copy as an undo step.
    if (!removed)
        return;
    store(props);
    updateFromLayer(mLayer);
    emit valuesChanged();
}

void LoopletTable::dropEvent(QDropEvent* event)
{
    QListWidget::dropEvent(event);
    rebuildLater();
}
