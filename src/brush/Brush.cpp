/*
 * Loads, saves and compares brush settings. Small tables pair XML tags with Brush members; fromXML
 * walks an element's children through them, and toXML writes the same tags in a fixed order.
 * Reading starts from defaults, limits the numbers to their ranges and ends by repairing a texture
 * shape that has no image. The file functions hold several brushes as sibling top-level elements,
 * while the hash condenses the settings into one number.
 */
#include "brush/Brush.h"

#include "foundation/BinaryData.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "layers/ShaderProperties.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The numbers of the element, with the ranges the editors produce.
struct NumberField {
    const char* tag;
    float Brush::*field;
    float lowest;
    float highest;
};
// The order matters: toXML writes rows 0 to 3 and 4 to 10 by index, so a row added or moved here
// also changes what is written there.
const NumberField kNumbers[] = {
    {"Flow", &Brush::flow, 0, 1},
    {"FlowJitter", &Brush::flowJitter, 0, 1},
    {"Hardness", &Brush::hardness, 0, 1},
    {"HardnessJitter", &Brush::hardnessJitter, 0, 1},
    {"Spacing", &Brush::spacing, 0, 2},
    {"SpacingJitter", &Brush::spacingJitter, 0, 2},
    {"Rotation", &Brush::rotation, 0, 360},
    {"RotationJitter", &Brush::rotationJitter, 0, 360},
    {"Aspect", &Brush::aspect, 0.05f, 1},
    {"SizeJitter", &Brush::sizeJitter, 0, 1},
    {"PositionJitter", &Brush::positionJitter, 0, 1},
};

struct FlagField {
    const char* tag;
    bool Brush::*field;
};
const FlagField kFlags[] = {
    {"SupportsHardness", &Brush::supportsHardness},
    {"SubPixel", &Brush::subPixel},
    {"SupportsFlow", &Brush::supportsFlow},
    {"Airbrush", &Brush::airbrush},
    {"Directional", &Brush::directional},
};

struct TextField {
    const char* tag;
    std::string Brush::*field;
};
const TextField kTexts[] = {{"Name", &Brush::name}, {"Category", &Brush::category}, {"EffectShader", &Brush::effectShader}};

// Indexed by the value of BrushShape when writing and by position in shapeFromText, so the words
// must keep the order of the enum.
const char* const kShapeWords[] = {"Circle", "Square", "Texture"};

// All pressure bits of FavelApp::PressureMode.
constexpr int32_t kPressureBits = 63;

// Null for an element without content, so callers have to test it before use.
const char* text(const TiXmlElement* element)
{
    return element->FirstChild() ? element->FirstChild()->Value() : nullptr;
}

// The element's number when it is finite, else nothing.
bool finiteNumber(const TiXmlElement* element, float& out)
{
    const char* t = text(element);
    if (!t)
        return false;
    const float value = Util::stringToFloat(t);
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Text that is missing or not finite leaves the default in place. Anything else is clamped: a Flow
// of 1.7 becomes 1, an Aspect of 0 becomes 0.05.
void readNumber(const TiXmlElement* element, const NumberField& number, Brush& brush)
{
    float value = 0.0f;
    if (finiteNumber(element, value))
        brush.*number.field = std::clamp(value, number.lowest, number.highest);
}

void readFlag(const TiXmlElement* element, bool& flag)
{
    // "nan" and "inf" are numbers that mean nothing here, not "true".
    const char* t = text(element);
    if (t && std::isfinite(Util::stringToFloat(t)))
        flag = Util::stringToBool(t);
}

QMath::Vec4 readParameter(const TiXmlElement* element)
{
    float values[4] = {0, 0, 0, 0};
    int i = 0;
    // The index advances past an unreadable child as well, so later values keep their place: 0.5,
    // nan, 2 gives (0.5, 0, 2, 0). Children after the fourth are ignored.
    for (const TiXmlElement* c = element->FirstChildElement(); c && i < 4; c = c->NextSiblingElement(), ++i) {
        float v = 0.0f;
        if (finiteNumber(c, v))
            values[i] = v;
    }
    return QMath::Vec4(values[0], values[1], values[2], values[3]);
}

// Missing or unknown text falls back to the circle, which needs no image.
BrushShape shapeFromText(const char* t)
{
    const std::string word = t ? t : "";
    if (Util::CICompare(word, kShapeWords[1]))
        return BrushShape::Square;
    if (Util::CICompare(word, kShapeWords[2]))
        return BrushShape::Texture;
    return BrushShape::Circle;
}

template <typename T> bool tagIs(const TiXmlElement* element, const T& entry)
{
    return Util::CICompare(element->ValueStr(), entry.tag);
}

void addFlag(TiXmlElement* element, const char* tag, bool value)
{
    element->LinkEndChild(Util::makeElementWithNameAndValue(tag, value ? "1" : "0"));
}

// The numbers from first to last of kNumbers, in that order.
void addNumbers(TiXmlElement* element, const Brush& brush, size_t first, size_t last)
{
    for (size_t i = first; i <= last; ++i)
        element->LinkEndChild(Util::makeElementWithNameAndValue(kNumbers[i].tag, brush.*kNumbers[i].field));
}

// The element belongs to the caller until it is linked into a parent, which then frees it.
TiXmlElement* parameterElement(const std::string& name, const QMath::Vec4& value)
{
    TiXmlElement* element = Util::makeElementWithNameAndValue("ShaderParameter", value);
    element->SetAttribute("name", name);
    return element;
}

} // namespace

Brush::Brush()
{
    texture.construct();
}

// A null element returns false and leaves the brush alone. Otherwise the old settings are dropped
// first, so tags absent from the XML end up at their defaults. Unknown tags are skipped, and of a
// repeated setting the last readable one counts.
bool Brush::fromXML(const TiXmlElement* element)
{
    if (!element)
        return false;
    *this = Brush();
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        for (const NumberField& number : kNumbers)
            if (tagIs(child, number))
                readNumber(child, number, *this);
        for (const FlagField& flag : kFlags)
            if (tagIs(child, flag))
                readFlag(child, this->*flag.field);
        for (const TextField& field : kTexts)
            if (tagIs(child, field))
                this->*field.field = text(child) ? text(child) : "";
        const std::string& tag = child->ValueStr();
        // Holds the pen pressure, which is truncated and clamped while still a float, because
        // converting an out-of-range float to an integer is undefined. So 5.9 becomes 5 and 200
        // becomes 63.
        float number = 0.0f;
        if (Util::CICompare(tag, "Shape"))
            shape = shapeFromText(text(child));
        else if (Util::CICompare(tag, "PenPressure") && finiteNumber(child, number))
            penPressure = int32_t(std::clamp(std::trunc(number), 0.0f, float(kPressureBits)));
        else if (Util::CICompare(tag, "Texture"))
            readTexture(text(child) ? text(child) : "");
        else if (Util::CICompare(tag, "ShaderParameter") && child->Attribute("name"))
            shaderParameters[child->Attribute("name")] = readParameter(child);
    }
    // Runs after the loop because Shape may come before Texture; checked earlier, a texture brush
    // would turn into a circle before its image was read.
    validateAndFix();
    return true;
}

// Removes one quote from either end, each on its own, so a path with a single stray quote is read
// too. An empty path keeps the current texture.
void Brush::readTexture(std::string path)
{
    if (!path.empty() && path.front() == '"')
        path.erase(0, 1);
    if (!path.empty() && path.back() == '"')
        path.pop_back();
    if (path.empty())
        return;
    Counted<GLTexture> shared = GLTexture::getSharedTexture(path);
    // A texture whose width and height are both 0 has no picture to use, so the brush keeps the
    // one it had.
    if (shared->mWidth != 0 || shared->mHeight != 0)
        texture = shared;
}

// Returns a new element that the caller must link into a document or delete.
TiXmlElement* Brush::toXML() const
{
    auto* element = new TiXmlElement("Brush");
    element->LinkEndChild(Util::makeElementWithNameAndValue("Name", name));
    element->LinkEndChild(Util::makeElementWithNameAndValue("Category", category));
    addFlag(element, "SupportsHardness", supportsHardness);
    addFlag(element, "SubPixel", subPixel);
    addFlag(element, "SupportsFlow", supportsFlow);
    // Keeps the index inside the three words even if the enum holds some other value.
    const int shapeIndex = std::clamp(int(shape), 0, 2);
    element->LinkEndChild(Util::makeElementWithNameAndValue("Shape", kShapeWords[shapeIndex]));
    addNumbers(element, *this, 0, 3);
    addFlag(element, "Airbrush", airbrush);
    addNumbers(element, *this, 4, 10);
    element->LinkEndChild(Util::makeElementWithNameAndValue("PenPressure", std::to_string(penPressure)));
    element->LinkEndChild(Util::makeElementWithNameAndValue("EffectShader", effectShader));
    addFlag(element, "Directional", directional);
    for (const auto& [uniform, value] : shaderParameters)
        element->LinkEndChild(parameterElement(uniform, value));
    // The image's name is what readTexture will later load from; without a texture the tag is
    // written empty, which reads back as no change.
    const std::string tip = texture.get() ? texture->mImage.name : std::string();
    element->LinkEndChild(Util::makeElementWithNameAndValue("Texture", tip));
    return element;
}

// The pointer leads into the brush's own texture, so it must not be kept after that texture is
// replaced. Null means there is no usable image.
const ImageData* Brush::tipImage() const
{
    return texture.get() && texture->mImage.valid ? &texture->mImage : nullptr;
}

void Brush::validateAndFix()
{
    if (shape == BrushShape::Texture && !tipImage())
        shape = BrushShape::Circle;
}

// Name and category are left out, so renaming a brush keeps its hash. Effect name and uniform
// names are hashed as one string, and everything ends up in a flat array of floats that is hashed
// as bytes. A new setting has to be added to that array, or changing it goes unnoticed.
unsigned Brush::hash() const
{
    std::string s = effectShader;
    unsigned parameters = 0;
    for (const auto& [uniform, value] : shaderParameters) {
        s += uniform;
        const float xyzw[4] = {value.x, value.y, value.z, value.w};
        parameters += Util::hashData(reinterpret_cast<const unsigned char*>(xyzw), sizeof xyzw);
    }
    const unsigned names = Util::hashData(reinterpret_cast<const unsigned char*>(s.data()), int64_t(s.size()));
    float tip = 0.0f;
    // The image counts only when the shape uses it, so a loaded but idle tip makes no difference.
    if (shape == BrushShape::Texture && tipImage())
        tip = float(int(texture->mImage.getHash()));
    auto flag = [](bool b) { return b ? 1.0f : 0.0f; };
    const float settings[21] = {spacing,        rotation,       aspect,         flag(airbrush),
                                float(shape),   flag(subPixel), flag(supportsHardness),
                                flag(supportsFlow), hardness,   flow,           tip,
                                float(penPressure), positionJitter, flowJitter, hardnessJitter,
                                spacingJitter,  rotationJitter, sizeJitter,     float(int(names)),
                                float(parameters), flag(directional)};
    return Util::hashData(reinterpret_cast<const unsigned char*>(settings), sizeof settings);
}

// Draws a new random spacing on each call. The ends are clamped before the draw rather than the
// result after it, so values don't pile up at the limit: spacing 0.1 with jitter 0.3 spreads over
// 0 to 0.4, and r = 0.5 gives 0.2.
float Brush::genJitteredSpacing() const
{
    const float lo = std::clamp(spacing - spacingJitter, 0.0f, 2.0f);
    const float hi = std::clamp(spacing + spacingJitter, 0.0f, 2.0f);
    const float r = float(Util::randomInt()) / 2147483647.0f;
    return lo + (hi - lo) * r;
}

BrushType Brush::getBrushType() const
{
    // Without subPixel the brush is a pencil, whatever the airbrush flag says.
    if (!subPixel)
        return BrushType::Pencil;
    return airbrush ? BrushType::Airbrush : BrushType::Paintbrush;
}

// Sets the flags getBrushType reads, so it returns the type given here. The flow support follows
// subPixel, and airbrush is cleared for the other two types.
void Brush::setBrushType(BrushType type)
{
    subPixel = supportsFlow = type != BrushType::Pencil;
    airbrush = type == BrushType::Airbrush;
}

void Brush::copyShaderUniforms(ShaderProperties* properties) const
{
    ScopedBlock block("copyShaderUniforms");
    if (!properties)
        return;
    for (GUIUniform& uniform : properties->uniforms) {
        const auto found = shaderParameters.find(uniform.name);
        // Uniforms the brush has no parameter for keep their values. For the others only the first
        // value is replaced.
        if (found != shaderParameters.end())
            uniform.values.set(0, found->second);
    }
}

// A file that can't be loaded gives an empty list. Top-level elements that are not brushes are
// passed over without stopping the rest.
std::vector<Brush> Brush::readBrushFile(const std::string& path)
{
    std::vector<Brush> brushes;
    // Names, categories and paths are read as the writer wrote them, runs of spaces and all.
    const std::unique_ptr<TiXmlDocument> document =
        Util::loadXmlFile(path, Util::XmlLimits(), Util::XmlWhiteSpace::Kept);
    for (const TiXmlElement* element = document ? document->FirstChildElement() : nullptr; element;
         element = element->NextSiblingElement()) {
        Brush brush;
        if (Util::CICompare(element->ValueStr(), "Brush") && brush.fromXML(element))
            brushes.push_back(brush);
    }
    return brushes;
}

// The document takes ownership of each linked element and frees them all when it goes out of
// scope. A failed write is logged and also returned, so the caller can still react to it.
Util::Result Brush::writeBrushFile(const std::vector<Brush>& brushes, const std::string& path)
{
    TiXmlDocument document;
    for (const Brush& brush : brushes)
        document.LinkEndChild(brush.toXML());
    TiXmlPrinter printer;
    document.Accept(&printer);
    const Util::Result written = Util::writeFileAtomically(path, printer.CStr(), int64_t(printer.Size()));
    if (!written.ok())
        Loggin::instance()(LOG_WARN, "Couldn't write the brushes to %s: %s\n", path.c_str(), written.message().c_str());
    return written;
}
