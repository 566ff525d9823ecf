#pragma once
// One undo record: what one edit changed, with the before and after data its kind
// needs and the cells it changed. The undo history owns the records; a
// record with `linked` set is undone and redone together with the next newer one.
#include "brush/PixelMoveBuffer.h"
#include "brush/SelectionPixel.h"
#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Favel.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "document/OutlineMap.h"
#include "files/KeyFrameSnapshot.h"
#include "foundation/BinaryData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"
#include "textures/Texturer.h"
#include "tools/MoveBuffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One changed cell: its linear index and its content before and after.
struct UndoPiece {
    int index = 0;
    Favel::HData before{};
    Favel::HData after{};
};

class Document;
class UndoTables;

class UndoField {
public:
    // Kept only in the running history; 3, 7, 8, 14 and 27 are never recorded.
    enum UndoAction : int {
        Stroke = 0,
        Select = 1,
        MoveSelection = 2,
        MovePixelSelection = 3,
        MovePixels = 4,
        AddCel = 5,
        DeleteCel = 6,
        MergeCel = 7,
        ReorderCels = 8,
        ChangeCel = 9,
        DuplicateCel = 10,
        SetCelProperties = 11,
        MoveLayer = 12,
        ModifyLayer = 13,
        SetLayerDynamicProperties = 14,
        SetLayerStaticProperties = 15,
        ModifyAllDynamicProperties = 16,
        ModifyPostProcessSettings = 17,
        ModifyBlendSettings = 18,
        AddLayer = 19,
        DeleteLayer = 20,
        DuplicateLayer = 21,
        SetRenderMode = 22,
        ModifyRenderMode = 23,
        ModifyDocData = 24,
        ModifyPalette = 25,
        ModifyFrames = 26,
        ChangeFrame = 27,
        InsertPropertySlice = 28,
        RemovePropertySlice = 29,
        ModifyPropertySlice = 30,
        ModifyCel = 31,
        ModifyTextures = 32,
        MoveFavels = 33,
        PickUp = 34,
        DropMoveBuffer = 35,
        Paste = 36,
        ModifyMovebuffer = 37,
        PixelPaintSelect = 38,
        PickUpPixels = 39,
        DropPixels = 40,
        ModifyPixelMoveBuffer = 41,
        Nothin = 42,
    };
    static constexpr int kActionCount = 43;

    struct CelsData {
        BinaryData oldCel;
        BinaryData newCel;
        Cel::Properties oldProperties;
        Cel::Properties newProperties;
        // The id a created cel received; redo gives it back.
        unsigned int celUid = 0;
        Cel::CelType celType = Cel::FavelCel;
        // The layers panel's selection when the record opened and closed.
        std::string oldLayerSelection;
        std::string newLayerSelection;
    };

    struct LayerData {
        Layer::LayerType layerType = Layer::LayerPlain;
        BinaryData oldLayer;
        BinaryData newLayer;
        Layer::DynamicProps oldDynamic;
        Layer::DynamicProps newDynamic;
        Layer::StaticProps oldStatic;
        Layer::StaticProps newStatic;
        // The current layer when the record opened; -1 the root.
        int layer = -1;
        // Pairs whose meaning depends on the kind: (layer, unused) for cel kinds,
        // (parent, position) for layer moves.
        QMath::IVec2 from;
        QMath::IVec2 to;
        // Property-row, post-effect or blend data for kinds 16, 17 and 18.
        std::vector<BinaryData> oldShaderData;
        std::vector<BinaryData> newShaderData;

        size_t dataSize() const;
    };

    struct FrameData {
        // The frame tables, taken for the kinds that affect frames.
        std::optional<KeyFrameSnapshot> oldKeyFrames;
        std::optional<KeyFrameSnapshot> newKeyFrames;
        // The current frame when the record opened, or the frame a slice is about.
        int frame = 0;
        int fromFrame = 0;
        int toFrame = 0;
        // One per layer, the root first.
        std::vector<Layer::Slice> oldSlices;
        std::vector<Layer::Slice> newSlices;
        // Removing frame 0 makes the next frame a key in every row: that frame of every
        // layer as it was, so that undo can put it back (kind 29 at frame 0).
        std::vector<Layer::Slice> nextSlices;

        size_t dataSize() const;
    };

    explicit UndoField(UndoAction kind) : action(kind), serial(++sLastSerial) {}
    UndoField(const UndoField&) = delete;
    UndoField& operator=(const UndoField&) = delete;

    // The kind's name for log lines (files/UndoKinds.cpp); "Unknown" outside 0 .. 42.
    static std::string actionToString(int action);
    // The settings as records keep them: without the run-time buffers they point at,
    // which belong to the document and may be freed while the record lives.
    static DocData plainDocData(const DocData& settings);
    // The same in place, for a copy kept: the settings are large, and the undo history
    // keeps them after every step.
    static void dropRunTimeBuffers(DocData& settings);

    void add(int index, const Favel::HData& before, const Favel::HData& after);
    // Undo puts the document back as it was before the record, redo as it was after
    // it (UndoField_apply.cpp), in the document's tables; both run with recording
    // suspended. A record that does not fit the document as it now is changes
    // nothing: false, with the reason in applyProblem.
    bool apply(UndoTables& tables);
    bool unapply(UndoTables& tables);
    // The cel the record is about: the one its frame shows on its layer; -1 for none.
    int recordCel(const Document& document) const;
    // Marks the record closed, taking the document's closing selections.
    void finish(const Document& document);
    // Copies every key frame of the document into the old (before) or new list.
    void grabKeyframes(const Document& document, bool before);

    // The selection kinds keep the cell selection at opening and closing.
    bool keepsSelections() const;
    bool affectsFrames() const;
    // Whether undoing or redoing the record changes the current cel's content.
    bool requiresCelUpdate() const;
    bool outlinesChanged() const;
    bool paletteChanged() const;
    // A record that would undo nothing.
    bool isEmpty() const;
    // An estimate in bytes; display-mode states, textures, slices and outlines are not counted.
    size_t memorySize() const;
    // The group's name when it has one, else the record's.
    const std::string& getMenuName() const { return linkName.empty() ? name : linkName; }

    UndoAction action;
    // Tells records apart for the life of the process, even where an address is reused.
    const uint64_t serial;
    bool linked = false;
    bool finished = false;
    std::string name;
    std::string linkName;

    CelsData celsData;
    LayerData layerData;
    FrameData frameData;

    std::string oldDrawerName;
    std::string newDrawerName;
    std::vector<char> oldDrawerState;
    std::vector<char> newDrawerState;
    BinaryData oldPalette;
    BinaryData newPalette;
    Texturer::TextureState oldTextures;
    Texturer::TextureState newTextures;
    DocData oldDocData;
    DocData newDocData;
    // The accumulated move of a selection (kinds 2, 4 and 33).
    QMath::IVec2 pixelMoveOffset;

    // The XOR difference of an image cel's pixels before and after the edit, placed at
    // its own origin (kinds 38 to 40); kept encoded once the record closes.
    ImageData pixelDelta;
    BinaryData encodedDelta;
    QMath::IVec2 deltaOrigin;
    // The image cel's width and height, and its origin, before and after.
    QMath::IVec2 oldImageSize;
    QMath::IVec2 newImageSize;
    QMath::IVec2 oldImageOffset;
    QMath::IVec2 newImageOffset;
    // Encodes pixelDelta and lets its pixels go.
    void encodePixelDelta();
    // The delta's pixels again; an image without pixels when there is none.
    ImageData decodedPixelDelta() const;
    bool hasPixelDelta() const { return pixelDelta.hasPixels() || encodedDelta.valid; }

    // Why the last apply or unapply refused the record.
    std::string applyProblem;
    // The ids of the cels a layer copy made, by (layer, frame): undo notes them so
    // that redo gives the copies the same ids again (kind 21).
    std::vector<std::array<int, 3>> copiedCelIds;

    std::vector<UndoPiece> pieces;
    OutlineMap oldOutlines;
    OutlineMap newOutlines;
    std::vector<ZizIndex> oldSelection;
    std::vector<ZizIndex> newSelection;
    MoveBuffer oldMoveBuffer;
    MoveBuffer newMoveBuffer;
    // The floating pixels and the pixel selection before and after (kinds 38 to 41).
    PixelMoveBuffer oldPixelMoveBuffer;
    PixelMoveBuffer newPixelMoveBuffer;
    std::vector<SelectionPixel> oldPixelSelection;
    std::vector<SelectionPixel> newPixelSelection;

private:
    static inline uint64_t sLastSerial = 0;
};

// Whether two outline maps hold the same cells with the same lines.
bool sameOutlines(const OutlineMap& a, const OutlineMap& b);
