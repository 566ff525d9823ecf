#pragma once
// A pixel brush preset: every setting with which a pixel tool stamps its tip, the XML
// element "Brush" and the brush files that hold a sequence of them.
#include "foundation/ImageData.h"
#include "foundation/QMath.h"
#include "foundation/Refusal.h"
#include "render/Counted.h"
#include "render/GLTexture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ShaderProperties;
class TiXmlElement;

enum class BrushShape : int32_t { Circle = 0, Square = 1, Texture = 2 };

// Derived from the flags, never stored.
enum class BrushType { Paintbrush = 0, Pencil = 1, Airbrush = 2 };

class Brush {
public:
    // The default brush, holding a handle to an empty texture of its own.
    Brush();

    // Resets the brush to the defaults and reads the element's children; false, with
    // the brush unchanged, only for a null element. Numbers that are not finite keep
    // the default and the others are clamped to the ranges the editors produce.
    bool fromXML(const TiXmlElement* element);
    // A new element "Brush" the caller owns.
    TiXmlElement* toXML() const;
    // A Texture brush whose tip image is not valid becomes a Circle brush.
    void validateAndFix();
    // Identity of the stamping settings; name, category and preview do not enter it.
    unsigned hash() const;
    // The spacing of the next stamp as a fraction of the brush size.
    float genJitteredSpacing() const;
    BrushType getBrushType() const;
    void setBrushType(BrushType type);
    // The set's uniforms that the brush has a parameter for take its values at frame 0.
    void copyShaderUniforms(ShaderProperties* properties) const;
    // The tip image when it is usable, else null.
    const ImageData* tipImage() const;

    // Every top-level element "Brush" (in any case) of the file; empty when the file
    // cannot be read or parsed.
    static std::vector<Brush> readBrushFile(const std::string& path);
    // The brushes as a top-level sequence of elements, written atomically; refused, with
    // the previous file kept and the failure logged, when it cannot be written.
    static Util::Result writeBrushFile(const std::vector<Brush>& brushes, const std::string& path);

    bool supportsHardness = true;
    bool subPixel = true;
    bool supportsFlow = true;
    bool directional = false;
    Counted<GLTexture> texture;
    BrushShape shape = BrushShape::Circle;
    float positionJitter = 0.0f;
    float sizeJitter = 0.0f;
    float flow = 1.0f;
    float flowJitter = 0.0f;
    float hardness = 0.0f;
    float hardnessJitter = 0.0f;
    bool airbrush = false;
    float spacing = 0.0f;
    float spacingJitter = 0.0f;
    float rotation = 0.0f; // degrees
    float rotationJitter = 0.0f;
    float aspect = 1.0f;
    int32_t penPressure = 0; // FavelApp::PressureMode bits
    std::map<std::string, QMath::Vec4> shaderParameters;
    std::string name = "Paint";
    std::string category;
    ImageData preview;
    unsigned previewHash = 0;
    std::string effectShader;

private:
    void readTexture(std::string path);
};
