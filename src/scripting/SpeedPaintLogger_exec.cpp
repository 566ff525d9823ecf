// Replaying one speed-paint record through the application's own edits. A record
// is outside input: one naming a cell off the grid, a slot past a cell's 30, or a
// layer, frame or cel the document lacks changes nothing.
#include "scripting/SpeedPaintLogger.h"

#include "document/Favels.h"
#include "document/OutlineMap.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Logger = SpeedPaintLogger;

// Applies one recorded edit to the application and reports, as a set of refresh flags, what has to
// be redrawn or recomputed. exec switches on the command, handles the short cases itself and
// passes the others to the helpers for cells, outlines, structure, cel properties and data blocks.
// The helpers test indices against the document as it stands at that moment, since earlier records
// may have added or removed layers, frames and cels. The flags are returned rather than acted on,
// so that SpeedPaintLogger::update can merge those of many records.
bool onGrid(int x, int y) { return x >= 0 && y >= 0 && x < FavelApp::FAVEL_WIDTH && y < FavelApp::FAVEL_HEIGHT; }
bool layerOk(FavelApp& app, int layer) { return layer >= 0 && layer < app.getLayerCount(); }
bool frameOk(FavelApp& app, int frame) { return frame >= 0 && frame < app.getNumAnimationFrames(); }
bool celOk(FavelApp& app, int cel) { return cel >= 0 && cel < app.getCelCount(); }

int replayFavel(Cel* cel, const Logger::LogData& r)
{
    // A null cel gives empty cells, so the one test below covers both a missing cel and a cel
    // without cells.
    const FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells || !onGrid(r.x, r.y))
        return 0;
    // Six bytes are recorded; the cell's other six stay as they are.
    Favel& cell = cells[int64_t(r.y) * FavelApp::FAVEL_WIDTH + r.x];
    // The byte count must match what setFavel recorded, and the six bytes land on the same leading
    // members of the cell.
    std::memcpy(&cell, r.favel, sizeof r.favel);
    // The cell is written directly rather than through an edit of the application, so the cel's
    // bounds have to be told about it.
    cel->expandBounds(QMath::IVec2(r.x, r.y));
    return Logger::RefreshCel;
}

int replayOutline(Cel* cel, const Logger::LogData& r)
{
    // The payload is there for every Set Outline record, since both setLine and fromData create
    // it.
    const Outline& line = r.payload->outline;
    std::printf("Set outline at (%i, %i):%i to %08x\n", r.x, r.y, int(r.slot), line.colorWord());
    Cel* shown = cel && cel->favels() ? cel->resolve() : nullptr;
    if (!shown || !onGrid(r.x, r.y) || r.slot >= OutlineData::kSlots)
        return 0;
    const QMath::IVec2 key(r.x, r.y);
    // Indexing the map adds an entry when the cell has none, which is why the key is filled in
    // afterwards and why the checks come first: a rejected record must not leave an empty entry
    // behind.
    OutlineData& entry = shown->outlines.cells[key];
    entry.key = key;
    entry.lines.edit(r.slot) = line;
    return Logger::RefreshCel | Logger::RefreshOutlineJoins;
}

int replayStructure(FavelApp& app, const Logger::LogData& r)
{
    switch (r.command) {
    case Logger::NewLayer:
        app.addLayer(Layer::LayerPlain);
        break;
    case Logger::DuplicateLayer:
        if (layerOk(app, r.x))
            app.duplicateLayer(r.x, -1, r.y);
        break;
    case Logger::MoveLayer:
        if (layerOk(app, r.x))
            app.moveLayerTimeline(r.x, -1, r.y);
        break;
    case Logger::SetCel:
        // The bounds are read at replay time: with three layers, 2 passes and 3 does not, unless
        // an earlier record has added a fourth. The interface refresh is asked for even when the
        // record is skipped.
        if (layerOk(app, r.x) && frameOk(app, r.y))
            app.setCel(r.x, r.y);
        return Logger::RefreshInterface;
    case Logger::NewFrame:
        app.addFrame(1);
        break;
    case Logger::SetFrame:
        if (frameOk(app, r.x))
            app.setFrame(r.x);
        return Logger::RefreshInterface;
    case Logger::MoveFrame:
        if (frameOk(app, r.x) && frameOk(app, r.y))
            app.moveFrame(r.x, r.y, false);
        return Logger::RefreshInterface;
    case Logger::DeleteLayer:
        if (layerOk(app, r.x))
            app.removeLayer(r.x);
        break;
    case Logger::DeleteCel:
        if (celOk(app, r.x))
            app.removeCel(r.x);
        break;
    case Logger::DeleteFrame:
        if (frameOk(app, r.x))
            app.removeFrame(r.x);
        break;
    case Logger::CreateCelAt:
        if (layerOk(app, r.x) && frameOk(app, r.y))
            app.createCelAt(r.x, r.y, r.more[0] != 0);
        break;
    case Logger::MergeLayer:
        if (layerOk(app, r.x))
            app.mergeLayerDown(r.x);
        break;
    case Logger::MergeCels:
        // Both cels must exist and differ; a cel is not merged with itself.
        if (celOk(app, r.x) && celOk(app, r.y) && r.x != r.y)
            app.mergeCels(r.x, r.y);
        break;
    // exec sends each command it has no case for here, so Bad Command and numbers outside the enum
    // end up as no change and no refresh.
    default:
        break;
    }
    return 0;
}

int replayCelProperties(FavelApp& app, const Logger::LogData& r)
{
    const Cel::Properties& recorded = r.payload->properties;
    // A layer of -1 is let through, unlike in layerOk; the cel index and the first frame have to
    // exist.
    if (!celOk(app, r.y) || recorded.layer < -1 || recorded.layer >= app.getLayerCount() ||
        !frameOk(app, recorded.firstFrame))
        return 0;
    // The suspension lasts until the function returns, so it spans the edit below. A record that
    // wants its undo step ends it before the edit.
    UndoSuspension suspension(app);
    if (!r.noUndo)
        suspension.end();
    app.setBasicCelProperties(r.y, recorded, true);
    return Logger::RefreshInterface;
}

// The data records: a display mode by name, the settings, the mode's settings, the palette.
int replayData(FavelApp& app, const Logger::LogData& r)
{
    const std::vector<unsigned char>& block = r.payload->block;
    switch (r.command) {
    case Logger::SetShape:
        // The string stops at the first zero byte, and fromData accepts a shape record only when
        // its block ends in one.
        app.setCurrentDrawer(std::string(reinterpret_cast<const char*>(block.data())));
        break;
    case Logger::SetDocData: {
        // A short record overwrites the first bytes of the default settings.
        unsigned char settings[DocData::kBlockBytes];
        // The defaults must be written before the copy, as the record may cover just the beginning
        // of the block and the check reads all of it.
        DocData().writeBlock(settings);
        std::memcpy(settings, block.data(), std::min(block.size(), size_t(DocData::kBlockBytes)));
        const std::string refusal = DocData::refusalOfOutsideBlock(settings);
        if (!refusal.empty()) {
            Loggin::instance()(LOG_WARN, "A recorded settings change was left out: %s\n", refusal.c_str());
            break;
        }
        app.getDocData().readOutsideBlock(settings);
        // Follows the new settings, and comes before the undo state so that the state is taken
        // with the change complete.
        app.adjustCanvasSize();
        if (!r.noUndo)
            app.createDocDataUndoState(false, false);
        break;
    }
    case Logger::SetModeData:
        // The block goes to whichever drawer is current, so a Set Shape record that belongs to it
        // has to be replayed first. Without a drawer nothing is loaded.
        if (FavelDrawer* drawer = app.getCurrentDrawer()) {
            int offset = 0;
            drawer->loadData(reinterpret_cast<const char*>(block.data()), offset, int(block.size()));
            if (!r.noUndo)
                app.createRenderModeUndoState(false, false);
        }
        break;
    case Logger::SetPaletteData:
        // Both paths load the same bytes; the one through editPalette hands the load over as a
        // callback under a named edit.
        if (r.noUndo)
            app.getPalette().fromData(block.data(), unsigned(block.size()));
        else
            app.editPalette("Clear Palette", [&](Palette& p) { p.fromData(block.data(), unsigned(block.size())); });
        break;
    default:
        break;
    }
    return Logger::RefreshInterface;
}

} // namespace

int SpeedPaintLogger::LogData::exec(FavelApp& app, Cel* current) const
{
    switch (command) {
    case SetFavel:
        return replayFavel(current, *this);
    case SetOutline:
        return replayOutline(current, *this);
    case SelectFavel:
        // The index alone can't tell a column past the edge from the next row: x = FAVEL_WIDTH, y
        // = 0 gives the same index as x = 0, y = 1. onGrid rules that out.
        if (current && app.indexIsOnCanvas(y * FavelApp::FAVEL_WIDTH + x) && onGrid(x, y))
            app.selectFavel(ZizIndex(y * FavelApp::FAVEL_WIDTH + x));
        return RefreshSelection;
    case DeselectFavel:
        if (onGrid(x, y))
            app.deselectFavel(x, y);
        return RefreshSelection;
    case SelectAll:
        app.selectAllFavels(false, false);
        return RefreshSelection;
    case SelectNone:
        app.selectNone(false);
        return RefreshSelection;
    case MoveSelection:
    case MoveFavels:
        // The two commands share one call and differ in the third argument, which is true for Move
        // Favels alone.
        app.moveSelection(x, y, command == MoveFavels, false);
        return RefreshRedraw;
    case CopyState:
        app.copyToPrevoiusState();
        return RefreshRedraw;
    case RestoreState:
        app.restorePreviousState();
        return RefreshRedraw;
    case StartStroke:
        app.startStroke();
        return 0;
    case FinishStroke:
        app.finishStroke();
        return 0;
    case Undo:
        app.undo(false);
        return 0;
    case Redo:
        app.redo(false);
        return 0;
    case SetCelProperties:
        return replayCelProperties(app, *this);
    case SetShape:
    case SetDocData:
    case SetModeData:
    case SetPaletteData:
        return replayData(app, *this);
    case Refresh:
        return RefreshRedraw;
    case Pan:
        // The floats come from the file as raw bits and may be NaN or infinite; such a pan is
        // ignored.
        if (std::isfinite(values[0]) && std::isfinite(values[1]))
            app.setPan(values[0], values[1]);
        return RefreshRedraw;
    case SetZoom:
        // A zoom of zero or below is ignored too, along with NaN and infinity.
        if (std::isfinite(values[0]) && values[0] > 0.0f)
            app.setTargetZoom(values[0]);
        return RefreshRedraw;
    default:
        return replayStructure(app, *this);
    }
}
