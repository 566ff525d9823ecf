#pragma once
// What a cel asks of the document it belongs to: the other cels (an instance shows
// its target, found by id), ids for new cels, the canvas and the display mode that
// places cells on it. Cels reach it through celDocument(), which the program that
// holds the document provides (src/document/FavelApp_celdocument.cpp).
#include "foundation/QMath.h"

#include <cstdint>

class Cel;
class FavelDrawer;
class Layer;
class MoveBuffer;
struct DocData;

class CelDocument {
public:
    // The cel table: a cel at hint when it has the id, else the first with it.
    virtual Cel* getCelByUID(uint32_t uid, int hint) const = 0;
    // An id that no cel of the table has, never 0.
    virtual uint32_t newCelUID() const = 0;
    // A cel's content changed, so the document's colours must be counted again.
    virtual void markDocumentColorsStale() = 0;
    // The cel's layer when its number names one.
    virtual Layer* layerOf(const Cel& cel) const = 0;

    // The canvas rectangle and the canvas in canvas units.
    virtual const DocData& getDocData() = 0;
    virtual QMath::Vec4 getCanvasArea() = 0;
    virtual QMath::Vec3 getCanvasSize() = 0;
    virtual FavelDrawer* getCurrentDrawer() = 0;
    // Colour statistics wait while a stroke is in progress.
    virtual bool doingStroke() const = 0;
    // The picked-up cells when they float over the cel (only ever the current one).
    virtual MoveBuffer* floatingCellsOver(Cel* cel) = 0;

protected:
    ~CelDocument() = default;
};

CelDocument& celDocument();
