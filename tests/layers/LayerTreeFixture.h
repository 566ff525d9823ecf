#pragma once
// A layer tree and its cel table, paired as the timeline pairs them, over the small
// layer document, with the fake timeline installed. The pictures the rows read come
// from the source tree.
#include "document/LayerFixture.h"
#include "files/UndoField.h"
#include "layers/FakeTimeline.h"
#include "layers/LayerModel.h"
#include "layers/ZwLayerTree.h"

#include <QDir>

#include <memory>
#include <string>

class LayerTreeFixture : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        mSavedDirectory = QDir::currentPath();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
        LayerTreeTimeline::install(&mTimeline);
    }

    void TearDown() override
    {
        mCelTable.reset();
        mLayerTree.reset();
        LayerTreeTimeline::install(nullptr);
        QDir::setCurrent(mSavedDirectory);
        LayerFixture::TearDown();
    }

    // Both trees, paired, sized and refreshed.
    void makeTrees()
    {
        mLayerTree = std::make_unique<ZwLayerTree>(nullptr);
        mCelTable = std::make_unique<ZwLayerTree>(nullptr);
        ZwLayerTree::pair(*mLayerTree, *mCelTable);
        mLayerTree->resize(300, 400);
        mCelTable->resize(400, 400);
        refresh(false);
    }

    // The trees select as the timeline's form has them: cell by cell, several at once.
    void selectLikeTheForm()
    {
        for (ZwLayerTree* tree : {mLayerTree.get(), mCelTable.get()}) {
            tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
            tree->setSelectionBehavior(QAbstractItemView::SelectItems);
        }
    }

    // The name of the newest undo step: its group's, else its own; "" for none.
    static std::string newestStep()
    {
        const UndoField* r = app().getUndoCount() ? app().getUndoState(app().getUndoCount() - 1) : nullptr;
        return !r ? "" : r->linkName.empty() ? r->name : r->linkName;
    }

    void refresh(bool force)
    {
        mLayerTree->refresh(force);
        mCelTable->refresh(force);
    }

    // The index of a row in a tree, at the frame's column in the cel table.
    static QModelIndex indexOf(ZwLayerTree& tree, LayerRow* row, int frame = -1)
    {
        return tree.getIndexForThing(tree.rootIndex(), row, frame);
    }

    static QImage grab(QWidget& widget)
    {
        widget.show();
        return widget.grab().toImage();
    }

    FakeTimeline mTimeline;
    std::unique_ptr<ZwLayerTree> mLayerTree;
    std::unique_ptr<ZwLayerTree> mCelTable;

private:
    QString mSavedDirectory;
};
