// Long random runs of edits on a small document: undoing every step gives back the
// document's bytes from before the run, redoing every step those from after it, and
// the cel, layer and frame tables stay consistent on the way.
#include "support/DocumentBytes.h"
#include "support/SmallDocument.h"

#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "foundation/UtilMath.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kEdits = 2000;
// A run is checked in pieces that stay well inside the history's limit.
constexpr int kEditsPerPiece = 100;
// Looked at after an edit, so a piece can end with some more; the test asserts that the history's
// own limit was not reached, since a trimmed history could not lead back to the piece's start.
constexpr int kRecordsPerPiece = 400;
// Small tables keep the run quick and the edits meeting each other often.
constexpr int kMostLayers = 10;
constexpr int kMostCels = 40;
// Limits are tested before an edit, so one that adds several can step over them: with 5 frames
// addFrame(2) still goes through.
constexpr int kMostFrames = 6;

// Gives 0 to n - 1, provided randomInt() is not negative. An empty range gives 0 instead of
// dividing by zero, so callers must first make sure that item 0 exists.
int pick(int n)
{
    return n > 0 ? Util::randomInt() % n : 0;
}

class UndoRandom : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(2, 2);
        withoutRecords([] {
            canvasOnWholeGrid();
            app().justAddCel(0, 0, Cel::FavelCel);
            app().justAddCel(1, 1, Cel::FavelCel);
            app().setCel(0, 0);
        });
    }

    static int layers() { return app().getLayerCount(); }
    static int frames() { return app().getNumAnimationFrames(); }
    static int anyLayer() { return pick(layers()); }
    static int anyFrame() { return pick(frames()); }
    static int anyCel() { return pick(app().getCelCount()); }

    // A layer that holds cels, or -1.
    static int anyCelLayer()
    {
        // Needs at least one layer. Eight tries can all miss though a fitting layer exists (about
        // once in 256 calls when half the layers are groups), so callers take -1 as a reason to
        // skip the edit.
        for (int tries = 0; tries < 8; ++tries) {
            const int n = anyLayer();
            const Layer::LayerType type = app().getLayer(n)->mType;
            if (type == Layer::LayerPlain || type == Layer::LayerMask)
                return n;
        }
        return -1;
    }

    // The parent a layer may move under: the root or a group.
    static int anyParent()
    {
        // With 3 layers this draws -1 to 2, where -1 is the root; a layer that is no group is
        // turned into the root instead of being drawn again.
        const int n = pick(layers() + 1) - 1;
        return n >= 0 && app().getLayer(n)->mType == Layer::LayerGroup ? n : -1;
    }

    static bool roomForLayers() { return layers() < kMostLayers; }
    static bool roomForCels() { return app().getCelCount() < kMostCels; }
    static bool roomForFrames() { return frames() < kMostFrames; }

    static void paintStroke()
    {
        Cel* cel = app().getCurrentCel();
        // Leaving before addUndoState() keeps an empty record out of the history when the current
        // place has no cel or one without cells.
        if (!cel || !cel->favels())
            return;
        app().addUndoState(UndoField::Stroke, "Paint");
        const uint32_t colour = uint32_t(Util::randomInt()) | 0xFF000000u;
        for (int i = 0, n = 1 + pick(6); i < n; ++i)
            paint(cel, pick(kSide), pick(kSide), colour);
        if (pick(4) == 0)
            cel->outlines.byIndex(pick(kSide * kSide) * 30 + pick(6)) = Outline(colour, 10 + pick(90), 0, 0);
        app().finishUndoState();
    }

    static void layerProperties()
    {
        const int n = anyLayer();
        Layer::StaticProps props = app().getLayer(n)->mStatic;
        props.name = "Layer " + std::to_string(pick(100));
        props.visible = pick(3) != 0;
        app().setStaticLayerProperties(n, props, true);
    }

    static void keyOpacity()
    {
        Layer::DynamicProps props;
        // False one time in four, so the run also sets values that are not keys.
        props.opacityKey = pick(4) != 0;
        props.opacity = float(pick(100)) / 100.0f;
        app().setDynamicLayerProperty(Layer::OpacityRow, anyLayer(), anyFrame(), props, true);
    }

    static void renameCel()
    {
        if (app().getCelCount() == 0)
            return;
        const int index = anyCel();
        Cel::Properties props = app().getCelAtIndex(index)->mProperties;
        props.name = "Cel " + std::to_string(pick(100));
        app().setBasicCelProperties(index, props, true);
    }

    static void documentSettings()
    {
        DocData settings = app().getDocData();
        settings.glowAmount = float(pick(100)) / 100.0f;
        settings.halftone = pick(2) == 0;
        app().setDocData(settings);
    }

    // One edit of the document, and which; edits that do not fit it are refused by the edits themselves.
    static int randomEdit()
    {
        // The place in this list is the kind printed when a run fails, so kind 8 is addCel();
        // paintStroke stands in it three times to be drawn three times as often. Adding or moving
        // an entry changes which edits the fixed seed leads to.
        const std::vector<std::function<void()>> edits = {
            paintStroke,
            paintStroke,
            paintStroke,
            [] { app().setCel(anyLayer(), anyFrame()); },
            layerProperties,
            keyOpacity,
            renameCel,
            documentSettings,
            [] {
                if (const int l = anyCelLayer(); l >= 0 && roomForCels())
                    app().addCel(l, anyFrame(), pick(4) == 0 ? Cel::ImageCel : Cel::FavelCel);
            },
            [] {
                // The last cel is kept here, but removing its layer can still take it, so the
                // edits below that need a cel ask for the count themselves.
                if (app().getCelCount() > 1)
                    app().removeCel(anyCel());
            },
            [] {
                if (const int l = anyCelLayer(); l >= 0 && roomForCels() && app().getCelCount() > 0)
                    app().duplicateCel(anyCel(), l, anyFrame());
            },
            [] {
                if (const int l = anyCelLayer(); l >= 0 && app().getCelCount() > 0)
                    app().moveCel(anyCel(), l, anyFrame());
            },
            [] {
                if (const int l = anyCelLayer(); l >= 0 && roomForCels() && app().getCelCount() > 0)
                    app().createInstanceCel(anyCel(), l, anyFrame());
            },
            [] {
                if (roomForLayers())
                    app().justAddLayer(pick(3) == 0 ? Layer::LayerGroup : Layer::LayerPlain, false);
            },
            [] {
                if (roomForLayers() && roomForCels())
                    app().addMaskForLayer(anyLayer());
            },
            [] {
                if (layers() > 1)
                    app().removeLayer(anyLayer());
            },
            [] {
                // A mask is copied with its owner; a copy of one alone is refused.
                const int n = anyLayer();
                // A copied group brings what it holds, at worst the whole document, so there must
                // be room for double: 5 layers and 20 cels pass, 6 layers do not.
                if (layers() * 2 <= kMostLayers && app().getCelCount() * 2 <= kMostCels &&
                    app().getLayer(n)->mType != Layer::LayerMask)
                    app().duplicateLayer(n, -1, pick(layers()));
            },
            [] {
                // A mask moves to another layer or the root.
                const int n = anyLayer();
                // anyParent() may return the layer itself or a group inside it; refusing such a
                // move is left to moveLayerTimeline().
                if (app().getLayer(n)->mType != Layer::LayerMask)
                    app().moveLayerTimeline(n, anyParent(), pick(layers()));
                else
                    app().moveLayerTimeline(n, pick(layers() + 1) - 1, 0);
            },
            [] {
                if (roomForFrames())
                    app().addFrame(1 + pick(2));
            },
            [] {
                if (frames() > 1)
                    app().removeFrame(anyFrame());
            },
            [] { app().moveFrame(anyFrame(), anyFrame(), false); },
            [] {
                if (roomForFrames() && roomForCels())
                    app().addCelToRight(pick(2) == 0);
            },
            [] {
                if (app().getCelCount() > 1)
                    app().removeCelAndShift(anyCel());
            },
        };
        // Removing a group can take the last layers with it.
        const int which = layers() == 0 ? -1 : pick(int(edits.size()));
        // With no layers anyLayer() would return 0 for a layer that is not there, so adding one is
        // the sole edit tried; it is reported as kind -1.
        if (which < 0)
            app().justAddLayer(Layer::LayerPlain, false);
        else
            edits[size_t(which)]();
        // Closes a record the edit left open, so the next edit gets its own.
        app().finishUndoState();
        return which;
    }

    // Undoes every step back to the start, then redoes them all.
    static void undoAndRedoThePiece(const DocumentBytes& start, const DocumentBytes& end, int edit)
    {
        const int records = app().getUndoCount();
        // A refused step leaves the index where it was; comparing with the last index ends the
        // loop then, and the assertion after it reports the refusal. Starting from -1 lets the
        // first step through.
        for (int was = -1; app().getUndoIndex() > 0 && app().getUndoIndex() != was;) {
            was = app().getUndoIndex();
            app().undo(false);
            ASSERT_TRUE(app().verifyCels()) << "undoing at record " << was << " before edit " << edit;
        }
        ASSERT_EQ(app().getUndoIndex(), 0) << "before edit " << edit;
        ASSERT_EQ(firstDifference(documentBytes(), start), "") << "before edit " << edit;
        for (int was = -1; app().getUndoIndex() < records && app().getUndoIndex() != was;) {
            was = app().getUndoIndex();
            app().redo(false);
            ASSERT_TRUE(app().verifyCels()) << "redoing at record " << was << " before edit " << edit;
        }
        ASSERT_EQ(app().getUndoIndex(), records) << "before edit " << edit;
        ASSERT_EQ(firstDifference(documentBytes(), end), "") << "before edit " << edit;
    }
};

TEST_F(UndoRandom, EveryStepOfALongRandomRunUndoesAndRedoesToTheSameBytes)
{
    // A fixed seed, so the edit number in a failure message leads to the same edit on another run.
    Util::seedRandom(20261221);
    DocumentBytes start = documentBytes();
    int inPiece = 0;
    for (int edit = 0; edit < kEdits; ++edit) {
        const int which = randomEdit();
        ASSERT_TRUE(app().verifyCels()) << "after edit " << edit << " of kind " << which;
        ++inPiece;
        // The last condition makes the final edit end its piece however short that is, so no edits
        // go unchecked.
        if (inPiece < kEditsPerPiece && app().getUndoCount() < kRecordsPerPiece && edit + 1 < kEdits)
            continue;
        ASSERT_LT(app().getUndoCount(), FavelApp::kMaxUndoStates);
        const DocumentBytes end = documentBytes();
        undoAndRedoThePiece(start, end, edit);
        // A failed ASSERT leaves just the helper, so the test has to stop itself or it would go on
        // from a half undone document.
        if (HasFatalFailure())
            return;
        // The document is back at end after the redo, which makes it the next piece's start, with
        // no records from before it.
        app().clearUndo();
        start = end;
        inPiece = 0;
    }
}

} // namespace
