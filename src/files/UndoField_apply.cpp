// Undoing and redoing one record. A record is first checked against the document as
// it now is; one that does not fit changes nothing and says why, so that a whole undo
// step can be refused. Everything runs with recording suspended.
#include "files/UndoField.h"

#include "color/Palette.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageCodec.h"
#include "layers/ShaderProperties.h"

#include <map>
#include <memory>
#include <utility>

namespace {

// Palette data shorter than this is no palette.
constexpr int kMinPaletteBytes = 8;

// Sets the flag for the whole run, also when a step throws.
struct Suspension {
    FavelApp& app;
    bool saved;
    explicit Suspension(FavelApp& a) : app(a), saved(a.undoSuspended()) { app.setUndoSuspended(true); }
    ~Suspension() { app.setUndoSuspended(saved); }
};

// A cel record as records keep it, plain or compressed; null when it does not read.
std::unique_ptr<Cel> readCel(const BinaryData& data)
{
    if (!data.valid || data.size <= 0)
        return nullptr;
    auto cel = std::make_unique<Cel>(Cel::FavelCel);
    if (cel->fromData(data.data, unsigned(data.size)) || cel->fromCompressedData(data))
        return cel;
    return nullptr;
}

std::unique_ptr<Layer> readLayer(const BinaryData& data)
{
    auto layer = std::make_unique<Layer>(Layer::LayerPlain);
    if (data.valid && data.size > 0 && layer->fromData(reinterpret_cast<const char*>(data.data), unsigned(data.size)))
        return layer;
    return nullptr;
}

std::string where(int layer, int frame)
{
    return "layer " + std::to_string(layer) + ", frame " + std::to_string(frame);
}

} // namespace

// The per-kind work of UndoField::apply and unapply; a friend of FavelApp for its tables.
class UndoApplier {
public:
    UndoApplier(UndoField& record, bool undo)
        : r(record), app(FavelApp::instance()), undo(undo), mCel(record.recordCel())
    {
    }

    bool run()
    {
        if (!app.verifyCels())
            Util::debuggerBreak("Cels broken before %s", undo ? "undo" : "redo");
        Suspension suspension(app);
        Loggin::instance()(LOG_ECHO, "%s a state of type (%s) to layer %i:%i (%s, %i pieces)\n",
                           undo ? "Undo" : "Redo", UndoField::actionToString(r.action).c_str(), r.layerData.layer,
                           r.frameData.frame, r.name.c_str(), int(r.pieces.size()));
        r.applyProblem = check();
        if (!r.applyProblem.empty()) {
            Loggin::instance()(LOG_ERROR, "Can't %s \"%s\": %s\n", undo ? "undo" : "redo", r.name.c_str(),
                               r.applyProblem.c_str());
            return false;
        }
        restoreKind();
        restoreFrames();
        restorePalette();
        restoreOutlines();
        if (!app.verifyCels())
            Util::debuggerBreak("Cels broken after %s of %s", undo ? "undo" : "redo", r.name.c_str());
        if (Cel* current = app.getCurrentCel(); current && undo)
            current->mPreviewNote = "Undo completed";
        return true;
    }

private:
    using A = UndoField;

    // ---- checks: "" when the record fits the document ----

    std::string check() const
    {
        std::string problem = checkKind();
        if (problem.empty() && hasOutlines() && !outlineTarget())
            problem = "its outlines have no cel";
        return problem;
    }

    std::string checkKind() const
    {
        const UndoField::LayerData& d = r.layerData;
        const UndoField::FrameData& f = r.frameData;
        switch (r.action) {
        case A::Stroke:
            return checkPieces();
        case A::Select:
        case A::MoveSelection:
        case A::ModifyPalette:
        case A::ModifyFrames:
        case A::Nothin:
            return "";
        case A::AddCel:
            return undo ? needKeyCel(d.to.x, f.toFrame) : needFreePlace(d.to.x, f.toFrame);
        case A::DuplicateCel:
            if (undo)
                return needKeyCel(d.to.x, f.toFrame);
            return join(needKeyCel(d.from.x, f.fromFrame), needFreePlace(d.to.x, f.toFrame));
        case A::DeleteCel:
            return undo ? checkDeletedCel() : needKeyCel(d.from.x, f.fromFrame);
        case A::ChangeCel:
            return join(needPosition(d.from.x, f.fromFrame), needPosition(d.to.x, f.toFrame));
        case A::SetCelProperties:
            return checkCelProperties();
        case A::MoveLayer:
            return checkLayerMove();
        case A::ModifyLayer:
            if (!layerExists(d.layer))
                return "layer " + std::to_string(d.layer) + " is missing";
            return readLayer(undo ? d.oldLayer : d.newLayer) ? "" : "its layer data don't read";
        case A::SetLayerStaticProperties:
            return layerExists(d.from.x) ? "" : "layer " + std::to_string(d.from.x) + " is missing";
        case A::ModifyAllDynamicProperties:
        case A::ModifyPostProcessSettings:
        case A::ModifyBlendSettings:
            return "";
        case A::AddLayer:
            if (undo)
                return layerExists(d.from.y) && d.from.y >= 0 ? "" : "the added layer is missing";
            return app.getLayerCount() < FavelApp::kMaxLayers ? "" : "the document has all the layers it can hold";
        case A::DeleteLayer:
            return undo ? checkDeletedLayer() : (layerExists(d.to.x) && d.to.x >= 0 ? "" : "the layer is missing");
        case A::DuplicateLayer:
            if (undo)
                return layerCopy() >= 0 ? "" : "the layer copy is missing";
            return layerExists(d.from.x) && d.from.x >= 0 ? "" : "the copied layer is missing";
        case A::SetRenderMode:
            return hasDrawer(undo ? r.oldDrawerName : r.newDrawerName) ? "" : "its display mode is missing";
        case A::ModifyRenderMode:
            return app.getCurrentDrawer() ? "" : "no display mode is current";
        case A::ModifyDocData:
            return "";
        case A::DropMoveBuffer:
            return checkPieces();
        case A::PixelPaintSelect:
            return checkPixelDelta();
        case A::Paste:
        case A::ModifyMovebuffer:
            return "";
        case A::InsertPropertySlice:
        case A::RemovePropertySlice:
        case A::ModifyPropertySlice:
            return checkSlices();
        case A::ModifyCel:
            if (!celExists())
                return "its cel is missing";
            return readCel(undo ? r.celsData.oldCel : r.celsData.newCel) ? "" : "its cel data don't read";
        default:
            // Kinds whose edits belong to the tools (selection moves, picking up), the
            // pixel brush and the texture store.
            return "this kind of step can't be undone or redone yet";
        }
    }

    static std::string join(std::string a, const std::string& b) { return a.empty() ? b : a; }

    bool celExists() const { return mCel >= 0 && mCel < app.getCelCount(); }
    bool layerExists(int n) const { return n >= -1 && n < app.getLayerCount(); }
    bool placeExists(int layer, int frame) const
    {
        return layer >= 0 && layer < app.getLayerCount() && layer < KeyFrame::kLayerSlots && frame >= 0 &&
               frame < app.getNumAnimationFrames();
    }

    Cel* keyCel(int layer, int frame) const
    {
        bool isKey = false;
        Cel* cel = placeExists(layer, frame) ? app.getCel(layer, frame, isKey) : nullptr;
        return isKey ? cel : nullptr;
    }

    std::string needKeyCel(int layer, int frame) const
    {
        return keyCel(layer, frame) ? "" : "no cel starts at " + where(layer, frame);
    }

    std::string needPosition(int layer, int frame) const
    {
        return layerExists(layer) && frame >= 0 && frame < app.getNumAnimationFrames() ? "" : where(layer, frame) +
                                                                                                  " is missing";
    }

    std::string needFreePlace(int layer, int frame) const
    {
        if (!placeExists(layer, frame))
            return where(layer, frame) + " is missing";
        if (keyCel(layer, frame))
            return "a cel already starts at " + where(layer, frame);
        return app.getCelCount() < FavelApp::kMaxCels ? "" : "the document has all the cels it can hold";
    }

    std::string checkPieces() const
    {
        if (r.pieces.empty())
            return "";
        Cel* cel = celExists() ? app.getCelAtIndex(mCel) : nullptr;
        if (!cel || !cel->favels())
            return "its cel (" + std::to_string(mCel) + " of " + std::to_string(app.getCelCount()) + ") is missing";
        const int64_t cells = int64_t(FavelApp::FAVEL_WIDTH) * FavelApp::FAVEL_HEIGHT;
        for (const UndoPiece& piece : r.pieces) {
            if (piece.index < 0 || piece.index >= cells)
                return "a changed cell lies outside the grid";
        }
        return "";
    }

    // The image cel the delta was made on; null when the record's cel is none.
    Cel* deltaCel() const
    {
        Cel* cel = celExists() ? app.getCelAtIndex(mCel)->resolve() : nullptr;
        return cel && cel->mType == Cel::ImageCel ? cel : nullptr;
    }

    // The delta is XORed into the record's own cel, which must still have the size and
    // origin the edit left it with (undo) or found it with (redo).
    std::string checkPixelDelta() const
    {
        if (!r.hasPixelDelta())
            return "";
        Cel* cel = deltaCel();
        if (!cel)
            return "its image cel is missing";
        const ImageData* image = cel->image();
        const QMath::IVec2 size = undo ? r.newImageSize : r.oldImageSize;
        const QMath::IVec2 origin = undo ? r.newImageOffset : r.oldImageOffset;
        if (image->width != size.x || image->height != size.y || image->offsetX != origin.x ||
            image->offsetY != origin.y)
            return "its image cel changed size since";
        return "";
    }

    std::string checkDeletedCel() const
    {
        const int layer = r.layerData.from.x;
        const int frame = r.frameData.fromFrame;
        std::string problem = needFreePlace(layer, frame);
        if (!problem.empty())
            return problem;
        std::unique_ptr<Cel> cel = readCel(r.celsData.oldCel);
        if (!cel)
            return "its cel data don't read";
        if (cel->mProperties.layer != layer || cel->mProperties.firstFrame != frame)
            return "its cel data name another layer or frame";
        return "";
    }

    std::string checkCelProperties() const
    {
        Cel* cel = app.getCelByUID(r.celsData.celUid, -1);
        if (!cel)
            return "its cel is missing";
        const Cel::Properties& props = undo ? r.celsData.oldProperties : r.celsData.newProperties;
        if (!placeExists(props.layer, props.firstFrame))
            return where(props.layer, props.firstFrame) + " is missing";
        Cel* there = keyCel(props.layer, props.firstFrame);
        return !there || there == cel ? "" : "a cel already starts at " + where(props.layer, props.firstFrame);
    }

    bool isMaskMove() const { return r.layerData.from.y == -1 && r.layerData.to.y == -1; }

    std::string checkLayerMove() const
    {
        const QMath::IVec2 source = undo ? r.layerData.to : r.layerData.from;
        const QMath::IVec2 target = undo ? r.layerData.from : r.layerData.to;
        if (isMaskMove()) {
            if (!layerExists(source.x) || app.getLayer(source.x)->mStatic.maskLayer < 0)
                return "the moved mask is missing";
            return layerExists(target.x) && app.getLayer(target.x)->mStatic.maskLayer < 0 ? ""
                                                                                          : "the mask's owner is missing";
        }
        if (layerAtSpot(source) < 0)
            return "the moved layer is missing";
        return layerExists(target.x) ? "" : "its parent layer is missing";
    }

    std::string checkDeletedLayer() const
    {
        if (app.getLayerCount() >= FavelApp::kMaxLayers)
            return "the document has all the layers it can hold";
        const int number = r.layerData.to.x;
        if (number < 0 || number > app.getLayerCount())
            return "its layer number doesn't fit";
        std::unique_ptr<Layer> layer = readLayer(r.layerData.oldLayer);
        if (!layer)
            return "its layer data don't read";
        // The recorded parent's number counts the layer coming back.
        const int parent = deletedParent() > number ? deletedParent() - 1 : deletedParent();
        if (deletedParent() == number || !layerExists(parent))
            return "its parent layer is missing";
        const Layer* home = app.getLayer(parent);
        if (layer->mType != Layer::LayerMask && home->mType != Layer::LayerGroup && home->mType != Layer::LayerRoot)
            return "its parent layer is missing";
        return "";
    }

    std::string checkSlices() const
    {
        const bool inserts = r.action == A::ModifyPropertySlice ||
                             (r.action == A::InsertPropertySlice) != undo;
        const std::vector<Layer::Slice>& slices = sliceSource();
        if (r.action == A::ModifyPropertySlice && !undo && r.frameData.newSlices.size() != r.frameData.oldSlices.size())
            return "its slices don't match";
        for (const Layer::Slice& slice : slices) {
            if (!layerExists(slice.layer))
                return "layer " + std::to_string(slice.layer) + " is missing";
            if (inserts && int(slice.rows.size()) != app.getLayer(slice.layer)->getPropertyCount())
                return "layer " + std::to_string(slice.layer) + "'s properties changed";
        }
        return "";
    }

    // ---- lookups ----

    int layerAtSpot(QMath::IVec2 spot) const
    {
        if (!layerExists(spot.x))
            return -1;
        const Layer* parent = app.getLayer(spot.x);
        if (spot.y < 0 || spot.y >= int(parent->mChildren.size()))
            return -1;
        return parent->mChildren[size_t(spot.y)];
    }

    // The (position, parent) a deleted layer was taken from, as its record keeps them.
    int deletedParent() const { return r.layerData.from.y; }
    int deletedPosition() const { return r.layerData.from.x; }

    // A layer with its children and masks, and theirs.
    int treeSize(int n) const
    {
        const Layer* layer = app.getLayer(n);
        int size = 1;
        if (layer->mStatic.maskLayer >= 0 && layer->mStatic.maskLayer < app.getLayerCount())
            size += treeSize(layer->mStatic.maskLayer);
        for (int child : layer->mChildren) {
            if (child >= 0 && child < app.getLayerCount() && child != n)
                size += treeSize(child);
        }
        return size;
    }

    // A layer copy is numbered first of the layers it made, which come last.
    int layerCopy() const
    {
        const int source = r.layerData.from.x;
        if (source < 0 || source >= app.getLayerCount())
            return -1;
        const int copy = app.getLayerCount() - treeSize(source);
        if (copy <= source || app.getLayer(copy)->mType != app.getLayer(source)->mType)
            return -1;
        return copy;
    }

    bool hasDrawer(const std::string& name) const
    {
        for (FavelDrawer* drawer : app.getDrawers()) {
            if (drawer->getName() == name)
                return true;
        }
        return false;
    }

    const std::vector<Layer::Slice>& sliceSource() const
    {
        return r.action == A::ModifyPropertySlice && !undo ? r.frameData.newSlices : r.frameData.oldSlices;
    }

    bool hasOutlines() const { return !r.oldOutlines.cells.empty() || !r.newOutlines.cells.empty(); }

    // The record's cel when it has one, else the current cel; instances show their target.
    Cel* outlineTarget() const
    {
        Cel* cel = celExists() ? app.getCelAtIndex(mCel) : app.getCurrentCel();
        return cel ? cel->resolve() : nullptr;
    }

    // ---- restoring ----

    void restoreKind()
    {
        UndoField::LayerData& d = r.layerData;
        UndoField::FrameData& f = r.frameData;
        switch (r.action) {
        case A::Stroke:
            writePieces();
            break;
        case A::Select:
        case A::MoveSelection:
            app.setSelectionArea(undo ? r.oldSelection : r.newSelection, !undo && r.action == A::MoveSelection);
            break;
        case A::AddCel:
        case A::DuplicateCel:
            undo ? removeKeyCel(d.to.x, f.toFrame) : addCelAgain();
            break;
        case A::DeleteCel:
            undo ? restoreDeletedCel() : app.justRemoveCel(keyCel(d.from.x, f.fromFrame)->mIndex);
            break;
        case A::ChangeCel:
            changeCel();
            break;
        case A::SetCelProperties:
            app.setBasicCelProperties(app.getCelByUID(r.celsData.celUid, -1)->mIndex,
                                      undo ? r.celsData.oldProperties : r.celsData.newProperties, true);
            break;
        case A::MoveLayer:
            moveLayer();
            break;
        case A::ModifyLayer:
            modifyLayer();
            break;
        case A::SetLayerStaticProperties:
            app.setStaticLayerProperties(d.from.x, undo ? d.oldStatic : d.newStatic, true);
            break;
        case A::ModifyAllDynamicProperties:
        case A::ModifyPostProcessSettings:
        case A::ModifyBlendSettings:
            setShaderData();
            break;
        case A::AddLayer:
            undo ? removeAddedLayer() : addLayerAgain();
            break;
        case A::DeleteLayer:
            undo ? restoreDeletedLayer() : app.removeLayer(d.to.x);
            break;
        case A::DuplicateLayer:
            undo ? removeLayerCopy() : copyLayerAgain();
            break;
        case A::SetRenderMode:
            Loggin::instance()(LOG_ECHO, undo ? "Switch back to %s\n" : "Switch forward to %s\n",
                               (undo ? r.oldDrawerName : r.newDrawerName).c_str());
            app.setCurrentDrawer(undo ? r.oldDrawerName : r.newDrawerName);
            break;
        case A::ModifyRenderMode:
            loadDrawerState();
            break;
        case A::DropMoveBuffer:
            dropAgainOrPickBackUp();
            break;
        case A::PixelPaintSelect:
            applyPixelDelta();
            break;
        case A::Paste:
            setMoveBuffer(undo ? MoveBuffer() : r.oldMoveBuffer);
            break;
        case A::ModifyMovebuffer:
            setMoveBuffer(undo ? r.oldMoveBuffer : r.newMoveBuffer);
            break;
        case A::ModifyDocData:
            Loggin::instance()(LOG_ECHO, undo ? "Undo doc data change\n" : "Redo doc data change\n");
            app.setDocData(undo ? r.oldDocData : r.newDocData);
            break;
        case A::InsertPropertySlice:
        case A::RemovePropertySlice:
        case A::ModifyPropertySlice:
            restoreSlices();
            break;
        case A::ModifyCel:
            replaceCel();
            break;
        default:
            break;
        }
    }

    // Every cell the record holds, straight into the record's cel: the cells a stroke
    // changed need no selection to come back.
    void writePieces()
    {
        if (r.pieces.empty())
            return;
        Cel* cel = app.getCelAtIndex(mCel);
        FavelGrid& cells = *cel->favels();
        for (const UndoPiece& piece : r.pieces)
            cells.set(piece.index, undo ? piece.before : piece.after);
        cel->dirtyCache();
        cel->recalcBounds();
    }

    // Undo puts the cells back as they were under the floating cells and floats those
    // again; redo puts them down again.
    void dropAgainOrPickBackUp()
    {
        writePieces();
        setMoveBuffer(undo ? r.oldMoveBuffer : MoveBuffer());
    }

    void setMoveBuffer(const MoveBuffer& buffer)
    {
        *app.getMoveBuffer() = buffer;
        app.selectionChanged();
        app.postRedraw("Floating cells restored", true);
    }

    void applyPixelDelta()
    {
        if (!r.hasPixelDelta())
            return;
        Cel* cel = deltaCel();
        const ImageData delta = r.decodedPixelDelta();
        const ImageData* current = cel->image();
        const ImageData pixels = current->hasPixels() ? *current : Util::uncompressAndCopyImage(*current);
        if (!delta.hasPixels() || !pixels.hasPixels()) {
            Util::debuggerBreak("The image delta of %s couldn't be read", r.name.c_str());
            return;
        }
        const QMath::IVec2 size = undo ? r.oldImageSize : r.newImageSize;
        ImageData image = pixels.remap(undo ? r.oldImageOffset : r.newImageOffset, size.x, size.y);
        image.applyDelta(delta);
        cel->setImage(image);
        cel->trimImage(false);
        cel->dirtyCache();
    }

    void removeKeyCel(int layer, int frame)
    {
        app.justRemoveCel(keyCel(layer, frame)->mIndex);
        app.setLayerAndFrameDirectly(layer, frame);
    }

    void addCelAgain()
    {
        const UndoField::LayerData& d = r.layerData;
        const UndoField::FrameData& f = r.frameData;
        Cel* cel = r.action == A::AddCel
                       ? app.justAddCel(d.to.x, f.toFrame, r.celsData.celType)
                       : app.justDuplicateCel(keyCel(d.from.x, f.fromFrame)->mIndex, d.to.x, f.toFrame);
        if (!cel)
            return;
        if (r.celsData.celUid != 0)
            cel->mUID = r.celsData.celUid;
        if (r.action == A::AddCel)
            Util::updateCelPreview("Redo:  Add Cel", -1);
    }

    // The cel comes back with its number, id and content.
    void restoreDeletedCel()
    {
        const int layer = r.layerData.from.x;
        const int frame = r.frameData.fromFrame;
        std::unique_ptr<Cel> cel = readCel(r.celsData.oldCel);
        const int number = cel->mIndex;
        const int slot = app.adoptCel(cel.get());
        Cel* restored = cel.release();
        if (number >= 0 && number < app.getCelCount() && number != slot)
            app.moveCel(slot, number, false);
        restored->dirtyCache();
        restored->recalcBounds();
        app.rebuildLayerFromCels(layer, false);
        app.rebuildFrames();
        app.setCel(layer, frame);
        app.setSelectionArea(r.oldSelection, false);
        app.fixCelNumbers();
        app.postRedraw("Undo: Delete Cel", false);
    }

    void changeCel()
    {
        const QMath::IVec2 from(r.layerData.from.x, r.frameData.fromFrame);
        const QMath::IVec2 to(r.layerData.to.x, r.frameData.toFrame);
        const QMath::IVec2 leave = undo ? to : from;
        const QMath::IVec2 go = undo ? from : to;
        app.setLayerAndFrameDirectly(leave.x, leave.y);
        app.setCel(go.x, go.y);
        Util::updateGUIValues(true);
    }

    void moveLayer()
    {
        const QMath::IVec2 source = undo ? r.layerData.to : r.layerData.from;
        const QMath::IVec2 target = undo ? r.layerData.from : r.layerData.to;
        if (isMaskMove())
            app.moveLayerTimeline(app.getLayer(source.x)->mStatic.maskLayer, target.x, 0);
        else
            app.moveLayerTimeline(layerAtSpot(source), target.x, target.y);
    }

    void modifyLayer()
    {
        Layer* layer = app.getLayer(r.layerData.layer);
        const BinaryData& data = undo ? r.layerData.oldLayer : r.layerData.newLayer;
        const int number = layer->mNumber;
        layer->fromData(reinterpret_cast<const char*>(data.data), unsigned(data.size));
        layer->mNumber = number;
        app.rebuildFramesAndLayers();
        app.invalidateLayerCaches();
    }

    // The layer the record's shader data were taken from: the current layer, or the
    // root when none was.
    Layer* shaderDataLayer() const
    {
        const int n = r.layerData.layer;
        return n >= 0 && n < app.getLayerCount() ? app.getLayer(n) : app.getLayer(-1);
    }

    void setShaderData()
    {
        Layer* layer = shaderDataLayer();
        const std::vector<BinaryData>& data = undo ? r.layerData.oldShaderData : r.layerData.newShaderData;
        bool ok = false;
        if (r.action == A::ModifyAllDynamicProperties)
            ok = layer->setDynamicPropertyData(data);
        else if (r.action == A::ModifyPostProcessSettings)
            ok = layer->setPostShaderData(data);
        else
            ok = layer->setBlendShaderData(data);
        if (!ok)
            Util::debuggerBreak("Layer %i's effect data didn't read back", layer->mNumber);
        app.invalidateLayerCaches();
        app.postRedraw("Effect settings restored", true);
    }

    void removeAddedLayer()
    {
        const int added = r.layerData.from.y;
        app.removeLayer(added);
        if (added > 0)
            app.setLayer(added - 1);
    }

    // A new mask belongs to the layer that was current when it was added.
    void addLayerAgain()
    {
        const int current = r.layerData.from.x;
        if (layerExists(current))
            app.setLayerAndFrameDirectly(current, app.getCurrentFrame());
        app.justAddLayer(r.layerData.layerType, false);
    }

    void restoreDeletedLayer()
    {
        const int number = r.layerData.to.x;
        Layer* layer = readLayer(r.layerData.oldLayer).release();
        makeRoomForLayer(number);
        app.mLayers.insert(app.mLayers.begin() + number, layer);
        layer->mNumber = number;
        layer->mParent = deletedParent();
        layer->mChildren.clear();
        if (layer->mType != Layer::LayerMask)
            app.getLayer(deletedParent())->addChild(number, deletedPosition());
        app.rebuildFramesAndLayers();
        app.invalidateLayerCaches();
        Util::updateGUIValues(true);
    }

    // Every reference to a layer numbered from number up moves up by one.
    void makeRoomForLayer(int number)
    {
        const auto shift = [number](int& n) {
            if (n >= number)
                ++n;
        };
        for (int n = -1; n < app.getLayerCount(); ++n) {
            Layer* layer = app.getLayer(n);
            if (n >= 0) {
                shift(layer->mNumber);
                shift(layer->mParent);
            }
            shift(layer->mStatic.maskLayer);
            for (int& child : layer->mChildren)
                shift(child);
        }
        for (Cel* cel : app.mCels) {
            if (cel->mProperties.layer >= number) {
                cel->mProperties.layer = int16_t(cel->mProperties.layer + 1);
                cel->dirtyCache();
            }
        }
        if (app.mCurrentLayer >= number)
            ++app.mCurrentLayer;
    }

    // The ids of the copies' cels are noted, so that redo can give them back.
    void removeLayerCopy()
    {
        const int copy = layerCopy();
        r.copiedCelIds.clear();
        for (int n = copy; n < app.getLayerCount(); ++n) {
            for (const Cel* cel : app.getLayer(n)->mCels)
                r.copiedCelIds.push_back({n, cel->mProperties.firstFrame, int(cel->mUID)});
        }
        app.removeLayer(copy);
    }

    void copyLayerAgain()
    {
        app.duplicateLayer(r.layerData.from.x, r.layerData.to.x, r.layerData.to.y);
        std::map<uint32_t, uint32_t> ids;
        for (const std::array<int, 3>& id : r.copiedCelIds) {
            if (Cel* cel = id[0] < app.getLayerCount() ? keyCel(id[0], id[1]) : nullptr)
                ids[cel->mUID] = uint32_t(id[2]);
        }
        for (Cel* cel : app.mCels) {
            if (const auto it = ids.find(cel->mUID); it != ids.end())
                cel->mUID = it->second;
            if (const auto it = ids.find(cel->mProperties.instanceTarget); it != ids.end())
                cel->mProperties.instanceTarget = it->second;
            cel->dirtyCache();
        }
    }

    void loadDrawerState()
    {
        FavelDrawer* drawer = app.getCurrentDrawer();
        const std::vector<char>& state = undo ? r.oldDrawerState : r.newDrawerState;
        int offset = 0;
        if (!drawer->loadData(state.data(), offset, int(state.size())))
            Util::debuggerBreak("The display mode's settings didn't read back");
        app.createRenderModeUndoState(true, false);
        app.adjustCanvasSize();
        Util::updateGUIValues(true);
    }

    void restoreSlices()
    {
        const int frame = r.frameData.frame;
        const bool inserts = (r.action == A::InsertPropertySlice) != undo;
        const std::vector<Layer::Slice>& slices = sliceSource();
        const std::vector<Layer::Slice>& next = r.frameData.nextSlices;
        for (size_t i = 0; i < slices.size(); ++i) {
            Layer* layer = app.getLayer(slices[i].layer);
            if (r.action == A::ModifyPropertySlice) {
                writeSlice(*layer, slices[i], frame);
                if (slices[i].layer == r.layerData.from.x)
                    restoreFlatFrame(*layer, frame);
            } else if (inserts) {
                layer->insertSlice(slices[i], frame);
                for (const Layer::Slice& following : next) {
                    if (following.layer == slices[i].layer)
                        writeSlice(*layer, following, frame + 1);
                }
            } else {
                layer->removeSlice(frame);
            }
        }
        app.updateAllFrames("Property slices restored");
        app.invalidateLayerCaches();
    }

    // One frame of every row written in place: removing and inserting it again would
    // move frame 0's key, which always stays, on to frame 1.
    static void writeSlice(Layer& layer, const Layer::Slice& slice, int frame)
    {
        for (int row = 0; row < layer.getPropertyCount() && row < int(slice.rows.size()); ++row) {
            ShaderProperties* p = layer.getProperty(row);
            const ShaderProperties::Slice& values = slice.rows[size_t(row)];
            if (!p || values.name != p->name)
                continue;
            for (GUIUniform& u : p->uniforms) {
                if (const auto it = values.values.find(u.name); it != values.values.end())
                    u.values[size_t(frame)] = it->second;
            }
            p->keyFlags[size_t(frame)] = values.key || frame == 0 ? 1 : 0;
            p->tweens[size_t(frame)] = int8_t(values.tween);
            p->enabled = values.enabled;
            p->animated = values.animated;
            p->interpolate();
        }
    }

    // The layer's flat copy of the frame that the edit wrote, as the record keeps it.
    void restoreFlatFrame(Layer& layer, int frame) const
    {
        layer.mDynamic[size_t(frame)] = undo ? r.layerData.oldDynamic : r.layerData.newDynamic;
    }

    void replaceCel()
    {
        std::unique_ptr<Cel> cel = readCel(undo ? r.celsData.oldCel : r.celsData.newCel);
        cel->mIndex = mCel;
        cel->dirtyCache();
        app.mDeletedCels.push_back(app.mCels[size_t(mCel)]);
        app.mCels[size_t(mCel)] = cel.release();
        app.rebuildFramesAndLayers();
    }

    // ---- what every record restores ----

    void restoreFrames()
    {
        const auto& frames = undo ? r.frameData.oldKeyFrames : r.frameData.newKeyFrames;
        if (!frames)
            return;
        const std::vector<KeyFrame> tables = frames->toFrames();
        app.replaceFrames(tables.data(), int(tables.size()));
        if (r.action == A::ModifyFrames)
            app.syncAnimationDataToFrames();
    }

    void restorePalette()
    {
        const BinaryData& palette = undo ? r.oldPalette : r.newPalette;
        if (palette.valid && palette.size >= kMinPaletteBytes)
            app.getPalette().fromData(palette.data, unsigned(palette.size));
    }

    void restoreOutlines()
    {
        if (!hasOutlines())
            return;
        Cel* cel = outlineTarget();
        cel->outlines = undo ? r.oldOutlines : r.newOutlines;
        cel->dirtyCache();
    }

    UndoField& r;
    FavelApp& app;
    const bool undo;
    const int mCel;
};

bool UndoField::apply()
{
    return UndoApplier(*this, true).run();
}

bool UndoField::unapply()
{
    return UndoApplier(*this, false).run();
}

int UndoField::recordCel() const
{
    FavelApp& app = FavelApp::instance();
    const int layer = layerData.layer;
    const int frame = frameData.frame;
    if (layer < 0 || layer >= app.getLayerCount() || layer >= KeyFrame::kLayerSlots || frame < 0 ||
        frame >= app.getNumAnimationFrames())
        return -1;
    return app.getKeyFrame(frame).celInLayer[layer];
}
