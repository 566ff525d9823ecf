#pragma once
// A small document for edit tests: an 8 x 8 grid that is all canvas, plain layers
// under the root, a number of frames, no cels and an empty undo history; the
// application is put back to an empty document afterwards.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "foundation/UtilMath.h"
#include "support/GridSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// What an edit test checks of one undo record.
struct Record {
    int action;
    std::string name;
    bool linked;
    std::string linkName;
    bool operator==(const Record& o) const
    {
        return action == o.action && name == o.name && linked == o.linked && linkName == o.linkName;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Record& r)
{
    return out << "{" << UndoField::actionToString(r.action) << ", \"" << r.name << "\", "
               << (r.linked ? "linked" : "unlinked") << ", \"" << r.linkName << "\"}";
}

class SmallDocument : public ::testing::Test {
protected:
    static constexpr int kSide = 8;

    void SetUp() override
    {
        mGrid.set(kSide);
        Util::seedRandom(7);
        clearDocument();
    }

    void TearDown() override
    {
        // Other fixtures expect the position a fresh application starts at.
        app().setUndoSuspended(true);
        if (app().getLayerCount() > 0)
            app().setCel(0, 0);
        clearDocument();
        mGrid.restore();
    }

    static FavelApp& app() { return FavelApp::instance(); }

    // For the fixtures that use the tools: the application started once in this
    // process, the fixture's set-up done, the real tools in their slots and one layer
    // of one frame.
    void setUpWithTools()
    {
        if (!app().getTool(FavelApp::PAINT, false)) {
            app().earlyInit();
            app().init();
        }
        SmallDocument::SetUp();
        app().setupTools();
        makeDocument(1, 1);
    }

    // Plain layers 0 .. layers - 1 under the root, frames frames, (0, 0) current.
    static void makeDocument(int layers, int frames)
    {
        for (int i = 0; i < layers; ++i) {
            Layer* layer = new Layer(Layer::LayerPlain);
            app().adoptLayer(layer);
            app().getLayer(-1)->mChildren.push_back(layer->mNumber);
        }
        std::vector<KeyFrame> blank(static_cast<size_t>(frames));
        app().replaceFrames(blank.data(), frames);
        app().rebuildFramesAndLayers();
        app().setUndoSuspended(true);
        app().setCel(0, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
    }

    // One plain layer of one frame showing an empty cell cel, (0, 0) current, the history
    // empty. Returns the cel.
    static Cel* makeOneCelDocument()
    {
        makeDocument(1, 1);
        app().setUndoSuspended(true);
        Cel* cel = app().justAddCel(0, 0, Cel::FavelCel);
        app().setCel(0, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        return cel;
    }

    // The canvas covers the whole grid.
    static void canvasOnWholeGrid()
    {
        DocData& doc = app().getDocData();
        doc.x0 = doc.y0 = 0;
        doc.x1 = doc.y1 = kSide;
        app().adjustCanvasSize();
    }

    // Runs the set-up unrecorded and starts the history after it: later edits are
    // recorded against the document, display mode and settings it left.
    static void withoutRecords(const std::function<void()>& setUp)
    {
        app().setUndoSuspended(true);
        setUp();
        app().setUndoSuspended(false);
        app().clearUndo();
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        app().copyToPrevoiusState();
    }

    // The cel indices one layer shows, frame by frame: "0 0 1 ." ("." for none).
    static std::string layerRow(int layer)
    {
        std::string row;
        for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
            const int index = app().getKeyFrame(f).celInLayer[layer];
            row += (f ? " " : "") + (index < 0 ? std::string(".") : std::to_string(index));
        }
        return row;
    }

    // Each layer as "number:name^parent[children]{mask}", the root first.
    static std::string tree()
    {
        std::string out;
        for (int n = -1; n < app().getLayerCount(); ++n) {
            const Layer* l = app().getLayer(n);
            out += (n > -1 ? " " : "") + std::to_string(l->mNumber) + ":" + (n < 0 ? "root" : l->mStatic.name) +
                   "^" + std::to_string(l->mParent) + "[";
            for (size_t i = 0; i < l->mChildren.size(); ++i)
                out += (i ? "," : "") + std::to_string(l->mChildren[i]);
            out += "]";
            if (l->mStatic.maskLayer >= 0)
                out += "{" + std::to_string(l->mStatic.maskLayer) + "}";
        }
        return out;
    }

    static std::vector<Record> records()
    {
        std::vector<Record> all;
        for (int i = 0; i < app().getUndoCount(); ++i) {
            const UndoField* r = app().getUndoState(i);
            all.push_back(Record{int(r->action), r->name, r->linked, r->linkName});
        }
        return all;
    }

    static void paint(Cel* cel, int x, int y, uint32_t rgba)
    {
        Favel& cell = cel->favels()[x + y * kSide];
        for (int i = 0; i < 4; ++i)
            cell.color[i] = uint8_t(rgba >> (8 * i));
        cel->dirtyCache();
    }

private:
    static void clearDocument()
    {
        app().setUndoSuspended(true);
        app().clearCels();
        app().freeDeletedCels();
        app().clearLayers();
        app().getLayer(-1)->mChildren.clear();
        resetSettings();
        app().mTweenPreviews.clear();
        app().mScripting.clearLog();
        std::vector<KeyFrame> one(1);
        app().replaceFrames(one.data(), 1);
        app().clearUndo();
        app().setUndoSuspended(false);
    }

    // Default settings; the run-time buffers stay with the document, which frees them.
    static void resetSettings()
    {
        DocData& doc = app().getDocData();
        DocData fresh;
        fresh.GPBuffer = doc.GPBuffer;
        fresh.CIBuffer = doc.CIBuffer;
        fresh.CIBufferCompressed = doc.CIBufferCompressed;
        doc = fresh;
    }

    testsupport::GridSize mGrid;
};

