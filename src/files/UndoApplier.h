#pragma once
// Undoing and redoing one record (UndoField::apply and unapply). The record is first
// checked against the document as it now is; one that does not fit changes nothing
// and says why, so that a whole undo step can be refused. The kinds' own checks and
// restores are listed in the kind table (UndoKinds.cpp) and live by group in
// UndoApply_cels.cpp, UndoApply_layers.cpp, UndoApply_frames.cpp and
// UndoApply_settings.cpp; the run and the lookups they share are in UndoField_apply.cpp.
#include "document/Layer.h"
#include "files/UndoField.h"

#include <memory>
#include <string>
#include <vector>

class Cel;
class FavelApp;
class UndoTables;
struct UndoKind;

class UndoApplier {
public:
    UndoApplier(UndoField& record, bool undo, UndoTables& tables);
    bool run();

    // ---- the kinds' checks: "" when the record fits ----
    std::string fits() const { return ""; }
    std::string unsupported() const;
    // Cels and their content (UndoApply_cels.cpp).
    std::string checkPieces() const;
    std::string checkAddedCel() const;
    std::string checkCelCopy() const;
    std::string checkCelRemoval() const;
    std::string checkCelChange() const;
    std::string checkCelProperties() const;
    std::string checkCelContent() const;
    std::string checkPixelDelta() const;
    // Layers (UndoApply_layers.cpp).
    std::string checkLayerMove() const;
    std::string checkLayerContent() const;
    std::string checkStaticProperties() const;
    std::string checkAddedLayer() const;
    std::string checkLayerRemoval() const;
    std::string checkLayerCopy() const;
    // Frames (UndoApply_frames.cpp).
    std::string checkSlices() const;
    // Settings (UndoApply_settings.cpp).
    std::string checkRenderMode() const;
    std::string checkDrawerState() const;

    // ---- the kinds' restores ----
    // Cels and their content.
    void writePieces();
    void restoreSelection();
    void restoreAddedCel();
    void restoreCelRemoval();
    void changeCel();
    void restoreCelProperties();
    void replaceCel();
    void dropAgainOrPickBackUp();
    void restorePaste();
    void restoreMoveBuffer();
    void restoreMovedFavels();
    void pickUpAgainOrPutBack();
    void applyPixelDelta();
    void movePixels();
    void pickUpPixelsAgainOrPutBack();
    void dropPixelsAgainOrPickBackUp();
    void restorePixelMoveBuffer();
    // Layers.
    void moveLayer();
    void modifyLayer();
    void restoreStaticProperties();
    void restoreRows();
    void restoreAddedLayer();
    void restoreLayerRemoval();
    void restoreLayerCopy();
    // Frames.
    void restoreSlices();
    // Settings.
    void restoreRenderMode();
    void loadDrawerState();
    void restoreDocData();
    void restoreTextures();

private:
    // ---- what every record checks and restores; the frame tables in UndoApply_frames.cpp ----
    std::string check() const;
    void restoreOutlines();
    bool hasOutlines() const;
    Cel* outlineTarget() const;
    void restorePalette();
    void restoreFrames();
    // Whether the restores after the kind's own leave every cel's bounds as they are.
    bool keepsBounds() const;

    // ---- lookups shared by the groups ----
    bool celExists() const;
    bool layerExists(int n) const;
    bool placeExists(int layer, int frame) const;
    Cel* keyCel(int layer, int frame) const;
    std::string needKeyCel(int layer, int frame) const;
    std::string needFreePlace(int layer, int frame) const;

    // ---- cels ----
    std::string needPosition(int layer, int frame) const;
    std::string checkDeletedCel() const;
    Cel* deltaCel() const;
    void removeKeyCel(int layer, int frame);
    void addCelAgain();
    void restoreDeletedCel();
    void setMoveBuffer(const MoveBuffer& buffer);
    // The record's image delta into the current cel, at the record's size.
    void writePixelDelta();
    void restorePixelSelection();
    void setPixelSelection(const std::vector<SelectionPixel>& selection);

    // ---- layers ----
    bool isMaskMove() const;
    int layerAtSpot(QMath::IVec2 spot) const;
    int deletedParent() const;
    int deletedPosition() const;
    int treeSize(int n) const;
    int layerCopy() const;
    std::string checkDeletedLayer() const;
    Layer* rowsLayer() const;
    void removeAddedLayer();
    void addLayerAgain();
    void restoreDeletedLayer();
    void removeLayerCopy();
    void copyLayerAgain();

    // ---- frames ----
    const std::vector<Layer::Slice>& sliceSource() const;
    void restoreFlatFrame(Layer& layer, int frame) const;

    UndoField& r;
    FavelApp& app;
    UndoTables& tables;
    const UndoKind& kind;
    const bool undo;
    const int mCel;
    // The cel a record keeps whole, read by the check for the restore that installs it.
    mutable std::unique_ptr<Cel> mStoredCel;
    // The cel whose bounds the restore of the changed cells found.
    Cel* mBoundsFound = nullptr;
};

namespace UndoApply {
// A cel or layer record as records keep them; null when it does not read. A deleted
// cel's record is kept plain, a whole cel's change compressed.
std::unique_ptr<Cel> readCel(const BinaryData& data, bool compressed);
std::unique_ptr<Layer> readLayer(const BinaryData& data);
// "layer 2, frame 3"
std::string where(int layer, int frame);
} // namespace UndoApply
