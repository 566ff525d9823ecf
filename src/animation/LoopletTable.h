#pragma once
// The sub-loop list of one layer: a row per sub-loop with its enable box, its first
// and last frame (counted from 1) and its bounce button. The layer's static
// properties are the only store: every edit copies them, changes the copy's loops and
// stores it as one undo step.
#include "document/Layer.h"

#include <QListWidget>
#include <QWidget>

#include <memory>

class LoopletTable;
class Ui_Looplet;

// One row of the list; its index is the index of its sub-loop in the layer's list.
class LoopletTableWidget : public QWidget {
    Q_OBJECT
public:
    explicit LoopletTableWidget(LoopletTable* table);
    ~LoopletTableWidget() override;

    Ui_Looplet& form() const { return *mUI; }
    int row() const { return mRow; }
    void setRow(int row) { mRow = row; }
    // Shows a sub-loop; the frame boxes and the bounce button follow its enable bit.
    void showLoop(const Layer::CelLoop& loop);
    // The sub-loop as the row shows it, frames counted from 0.
    Layer::CelLoop shownLoop() const;

private:
    std::unique_ptr<Ui_Looplet> mUI;
    int mRow = -1;
};

class LoopletTable : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kNoLayer = -2;

    explicit LoopletTable(QWidget* parent = nullptr);

    // Shows the sub-loops of a layer (its number; -1 the root), reusing the rows.
    void updateFromLayer(int layer);
    int layer() const { return mLayer; }
    LoopletTableWidget* rowWidget(int row) const;

public slots:
    // A row's control changed: stores that row's sub-loop, end and start in order.
    void valueChanged(const int& value);
    // The bounce button rebuilds from the rows, a drop button's deletion does so
    // later, anything else (the add button) appends a sub-loop.
    void buttonHit();
    // Removes the selected rows' sub-loops.
    void trashButtonHit();

signals:
    void valuesChanged();

protected:
    void dropEvent(QDropEvent* event) override;

private:
    // Stores the layer's loops as the rows show them, in row order.
    void reyalMorfEtadpu();
    void rebuildLater();
    Layer* shownLayer() const;
    void store(const Layer::StaticProps& props);

    bool mUpdating = false;
    int mLayer = kNoLayer;
};
