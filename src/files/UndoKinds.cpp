/*
 * Holds one constant entry for each undo action, with the action number as the index into kKinds.
 * A row's place therefore has to match the enum: a row left out or put in the wrong place gives
 * other actions the wrong behaviour. Kinds that can't be undone have unsupported as their check
 * and no restore, while a kind such as Modify Palette has the check fits and simply no restore
 * part of its own. Flags are bits joined with |: Select holds 1 | 16 = 17, so has(SkipsCells)
 * tests 17 & 4 and is false.
 */
#include "files/UndoKinds.h"

#include "document/Layer.h"
#include "files/UndoApplier.h"

namespace {

using K = UndoKind;
using A = UndoApplier;

// Each pair must name the getter and setter of the same data, since undo gives put what take
// returned. The signatures are alike, so a mixed pair would compile and write one sort of rows
// over another. The three kinds that use these pairs share fits and restoreRows, and their entries
// differ only in name and in this pointer.
const UndoRows kDynamicRows{&Layer::getDynamicPropertyData, &Layer::setDynamicPropertyData};
const UndoRows kPostEffects{&Layer::getPostShaderData, &Layer::setPostShaderData};
const UndoRows kBlendShaders{&Layer::getBlendShaderData, &Layer::setBlendShaderData};

// In the order of UndoField::UndoAction.
const UndoKind kKinds[UndoField::kActionCount] = {
    {"Stroke", K::KeepsLayers, K::Always, nullptr, &A::checkPieces, &A::writePieces},
    {"Select", K::KeepsSelection | K::KeepsLayers, K::Never, nullptr, &A::fits, &A::restoreSelection},
    {"Move Selection", K::KeepsSelection | K::KeepsLayers, K::Always, nullptr, &A::fits, &A::restoreSelection},
    {"Move Pixel Selectoin", 0, K::Always, nullptr, &A::unsupported, nullptr},
    {"Move Pixels", K::SkipsCells, K::Always, nullptr, &A::fits, &A::movePixels},
    {"Add Cel", K::SkipsCells, K::Always, nullptr, &A::checkAddedCel, &A::restoreAddedCel},
    {"Delete Cel", 0, K::Always, nullptr, &A::checkCelRemoval, &A::restoreCelRemoval},
    {"Merge Cel", K::AffectsFrames, K::Always, nullptr, &A::unsupported, nullptr},
    {"Reorder Cels", K::AffectsFrames, K::Always, nullptr, &A::unsupported, nullptr},
    {"Change Cel", K::SkipsCells, K::WithSelection, nullptr, &A::checkCelChange, &A::changeCel},
    {"Duplicate Cel", 0, K::Always, nullptr, &A::checkCelCopy, &A::restoreAddedCel},
    {"Set Cel Properties", K::AffectsFrames, K::Always, nullptr, &A::checkCelProperties, &A::restoreCelProperties},
    {"Move Layer", 0, K::Always, nullptr, &A::checkLayerMove, &A::moveLayer},
    {"Modify Layer", 0, K::Always, nullptr, &A::checkLayerContent, &A::modifyLayer},
    {"Set Layer Dynamic Properties", K::KeepsFlatFrame, K::Always, nullptr, &A::unsupported, nullptr},
    {"Set Layer Static Properties", K::SkipsCells, K::Always, nullptr, &A::checkStaticProperties,
     &A::restoreStaticProperties},
    {"Modify All Dynamic Properties", 0, K::Always, &kDynamicRows, &A::fits, &A::restoreRows},
    {"Modify Post-Process Settings", 0, K::Always, &kPostEffects, &A::fits, &A::restoreRows},
    {"Modify Blend Settings", 0, K::Always, &kBlendShaders, &A::fits, &A::restoreRows},
    {"Add Layer", 0, K::Always, nullptr, &A::checkAddedLayer, &A::restoreAddedLayer},
    {"Delete Layer", 0, K::Always, nullptr, &A::checkLayerRemoval, &A::restoreLayerRemoval},
    {"Duplicate Layer", 0, K::Always, nullptr, &A::checkLayerCopy, &A::restoreLayerCopy},
    {"Set Render Mode", 0, K::Always, nullptr, &A::checkRenderMode, &A::restoreRenderMode},
    {"Modify Render Mode", 0, K::Always, nullptr, &A::checkDrawerState, &A::loadDrawerState},
    {"Modify Doc Data", 0, K::Always, nullptr, &A::fits, &A::restoreDocData},
    {"Modify Palette", 0, K::Never, nullptr, &A::fits, nullptr},
    {"Modify Frames", K::AffectsFrames | K::SkipsCells, K::Never, nullptr, &A::fits, nullptr},
    {"Change Frame", K::SkipsCells, K::Always, nullptr, &A::unsupported, nullptr},
    {"Insert Property Slice", K::SkipsCells, K::Always, nullptr, &A::checkSlices, &A::restoreSlices},
    {"Remove Property Slice", K::SkipsCells, K::Always, nullptr, &A::checkSlices, &A::restoreSlices},
    {"Modify Property Slice", 0, K::Always, nullptr, &A::checkSlices, &A::restoreSlices},
    {"Modify Cel", 0, K::Always, nullptr, &A::checkCelContent, &A::replaceCel},
    {"Modify Textures", 0, K::Always, nullptr, &A::fits, &A::restoreTextures},
    {"Move Favels", K::KeepsSelection, K::Always, nullptr, &A::fits, &A::restoreMovedFavels},
    {"Pick up", 0, K::Always, nullptr, &A::checkPieces, &A::pickUpAgainOrPutBack},
    {"Drop Move Buffer", 0, K::Always, nullptr, &A::checkPieces, &A::dropAgainOrPickBackUp},
    {"Paste", 0, K::Always, nullptr, &A::fits, &A::restorePaste},
    {"Modify Movebuffer", 0, K::Always, nullptr, &A::fits, &A::restoreMoveBuffer},
    {"Pixel Paint/Select", K::SkipsCells, K::WithPixelDelta, nullptr, &A::checkPixelDelta, &A::applyPixelDelta},
    {"Pick up Pixels", K::SkipsCells, K::Always, nullptr, &A::checkPixelDelta, &A::pickUpPixelsAgainOrPutBack},
    {"Drop Pixels", K::SkipsCells, K::Always, nullptr, &A::checkPixelDelta, &A::dropPixelsAgainOrPickBackUp},
    {"Modify Pixel MoveBuffer", K::SkipsCells, K::Always, nullptr, &A::fits, &A::restorePixelMoveBuffer},
    {"Nothin", 0, K::Never, nullptr, &A::fits, nullptr},
};

// Its flags are 0, so has() is false for each flag and compareWithSnapshot still compares cells
// for such a record. With a null restore, the pointer has to be tested or the check heeded before
// a call through it.
const UndoKind kUnknown{"Unknown", 0, K::Always, nullptr, &A::unsupported, nullptr};

} // namespace

const UndoKind& undoKind(int action)
{
    // The action is a plain int, so both ends are tested before it serves as an index: 0 gives
    // Stroke, while -1 and kActionCount give kUnknown. Both results have static lifetime, so the
    // reference stays valid.
    return action >= 0 && action < UndoField::kActionCount ? kKinds[action] : kUnknown;
}
