#pragma once
// What a cel asks of the document it belongs to: the other cels (an instance shows
// its target, found by id), ids for new cels, the canvas and the display mode that
// places cells on it; and what layers and their property sets ask: the layer table,
// the frames and the loaded shaders. Cels and layers reach it through celDocument():
// the document the program installed, else a stand-alone one, so that they also
// live without the program.
#include "foundation/QMath.h"

#include <cstdint>
#include <string>

class Cel;
class FavelDrawer;
class Layer;
class MoveBuffer;
class ShaderProperties;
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
    // When the pixel tools paint on the cel: true, with the size in pixels of the
    // area they paint. Without pixel tools there is no such cel.
    virtual bool pixelCanvasOf(const Cel& cel, QMath::IVec2& size) const
    {
        (void)cel, (void)size;
        return false;
    }

    // The layer table: layer n (-1: the root), null for a number it has not.
    virtual int getLayerCount() const = 0;
    virtual Layer* getLayer(int n) const = 0;

    // The timeline's frame count, its current frame, and a frame whose preview is
    // stale, with the reason.
    virtual int getNumAnimationFrames() const = 0;
    virtual int getCurrentFrame() const = 0;
    virtual void markFramePreview(int frame, const char* reason) = 0;

    // The declarations of the loaded blend shader (or post effect) of exactly that
    // name, which a layer's sets take their uniforms from; null when none is loaded.
    virtual const ShaderProperties* loadedShader(const std::string& name, bool postEffect) const = 0;

    // A cel is going: the texture names it made (Cel::kNoTexture where none) are given
    // back. Without GL there are none to give back.
    virtual void releaseCelTextures(const uint32_t* names, int count) { (void)names, (void)count; }

protected:
    ~CelDocument() = default;
};

// The installed document, else the stand-alone one: it hands out fresh ids, finds no
// cel, layer or shader, has default settings, one frame and no canvas, drawer or stroke.
CelDocument& celDocument();
// Null puts the stand-alone one back. The caller keeps what it installs alive while
// it is installed.
void installCelDocument(CelDocument* document);
CelDocument* installedCelDocument();
