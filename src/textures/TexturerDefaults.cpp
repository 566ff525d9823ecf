// Setting slots up from outside: the defaults file beside a texture image, and
// one image cut into a grid of tiles.
#include "textures/Texturer.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "io/ImageFiles.h"
#include "textures/TextureHost.h"

#include <tinyxml.h>

#include <initializer_list>

namespace {

// Fills texture slots from outside data. loadDefaultsForTexture walks the elements of an XML file
// named after the slot's image, and applyDefault sends each to a slot field through a mode
// converter or a float reader. splitSelectionIntoTiles and importTileMap cut one image into a
// grid: each tile is a slot with its own crop rectangle, set before updateCroppedBuffer builds its
// buffer. All three work on the favtures list and call calcXforms once the fields are set; the two
// grid methods then have the host refresh.
constexpr float kDefaultsScale = 10.0f;
// Mapping values from 5 name the display mode's own modes, 129 and up.
constexpr int kFirstDrawerMappingValue = 5;
constexpr int kDrawerMappingOffset = 124;

bool named(const TiXmlElement& element, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (Util::CICompare(element.ValueStr(), name))
            return true;
    }
    return false;
}

// A mode as people write it, counting from 1, to the store's value; -1 outside 1 .. largest.
int modeFromFile(int value, int largest) { return value >= 1 && value <= largest ? value - 1 : -1; }

// Values from 5 are shifted by 124, so 5 becomes 129 and 131 becomes 255. 132 gives -1 rather than
// wrapping round in the byte field, and values below 5 go through the ordinary count from 1.
int mappingFromFile(int value)
{
    if (value >= kFirstDrawerMappingValue)
        return value + kDrawerMappingOffset <= 255 ? value + kDrawerMappingOffset : -1;
    return modeFromFile(value, Texturer::TILE_ON_TOP_HIDE_FAVEL + 1);
}

// A mode element: the log line, then the mode when it is one the table has.
void applyMode(TiXmlElement& element, uint8_t& field, int (*convert)(int), const char* line)
{
    int value = 1;
    Util::readValue(&element, value);
    const int mode = convert(value);
    Loggin::instance()(LOG_ECHO, line, mode, value);
    // A refused mode leaves the field with the value it had.
    if (mode >= 0)
        field = uint8_t(mode);
    else
        Loggin::instance()(LOG_WARN, "Ignoring the texture mode %i, which no mode has\n", value);
}

void applyFloat(TiXmlElement& element, float& field, const char* line)
{
    if (Util::readValue(&element, field))
        Loggin::instance()(LOG_ECHO, line, double(field));
}

// Several settings accept two spellings, and an element matching none is passed over. The
// capture-free lambdas bind each mode's largest value, one more than the last enum value because
// files count from 1, and convert to the plain function pointer applyMode takes.
void applyDefault(TiXmlElement& element, Texturer::Favture& slot)
{
    if (named(element, {"MappingMode", "MapMode"}))
        applyMode(element, slot.mappingMode, mappingFromFile, "Read mapping mode %i (from input %i)\n");
    else if (named(element, {"SamplingMode", "SampleMode"}))
        applyMode(element, slot.samplingMode, [](int v) { return modeFromFile(v, Texturer::SAMPLE_NEAREST + 1); },
                  "Read sampling mode %i (from input %i)\n");
    else if (named(element, {"WrappingMode", "WrapMode"}))
        applyMode(element, slot.wrapMode, [](int v) { return modeFromFile(v, Texturer::WRAP_MIRRORED + 1); },
                  "Read wrap mode %i (from input %i)\n");
    else if (named(element, {"BlendMode", "BlendingMode"}))
        applyMode(element, slot.blendMode, [](int v) { return modeFromFile(v, Texturer::BLEND_SUBTRACT + 1); },
                  "Read blend mode %i (from input %i)\n");
    else if (named(element, {"PanX"}))
        applyFloat(element, slot.panX, "Read pan X of %.2f\n");
    else if (named(element, {"PanY"}))
        applyFloat(element, slot.panY, "Read pan Y of %.2f\n");
    else if (named(element, {"scale"}))
        applyFloat(element, slot.scale, "Read scale of %.2f\n");
    else if (named(element, {"rotation", "angle"}))
        applyFloat(element, slot.rotation, "Read rotation angle of %.2f\n");
}

} // namespace

void Texturer::loadDefaultsForTexture(int index)
{
    Loggin& log = Loggin::instance();
    if (!validIndex(index)) {
        log(LOG_WARN, "Trying to load defaults for texture that doesn't exist! (%i)\n", index);
        return;
    }
    Favture& slot = favtures[size_t(index)];
    const std::string path = slot.image.name;
    if (path.empty())
        return;
    const std::unique_ptr<TiXmlDocument> document = Util::loadXmlFile(Util::changeExtension(path, "xml"));
    // Set before the document is checked, so a named image with no defaults file still gets scale
    // 10, while a scale element in the file replaces it.
    slot.scale = kDefaultsScale;
    if (!document)
        return;
    TiXmlElement* root = document->RootElement();
    for (TiXmlElement* child = root ? root->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        log(LOG_ECHO, "Texture default tag:  %s\n", child->Value());
        applyDefault(*child, slot);
    }
    calcXforms();
}

void Texturer::splitSelectionIntoTiles(int columns, int rows, bool nearest)
{
    ScopedBlock block("splitSelectionIntoTiles");
    Loggin& log = Loggin::instance();
    // Counts below 1 are refused before they reach the divisions.
    if (columns < 1 || rows < 1 || !validIndex(mCurrentIndex))
        return;
    Favture& first = favtures[size_t(mCurrentIndex)];
    if (!first.hasPixels())
        log(LOG_ECHO, "Can't split apart a texture with no data!\n");
    // Whole-number division drops the remainder: 100 pixels in 3 columns give tiles 33 wide, and
    // the last pixel column belongs to no tile.
    const int tileWidth = first.image.width / columns;
    const int tileHeight = first.image.height / rows;
    first.samplingMode = nearest ? SAMPLE_NEAREST : SAMPLE_LINEAR;
    first.scale = 1.0f;
    first.panX = 0.5f;
    first.panY = -0.5f;
    first.mappingMode = TILE_LOCAL;
    log(LOG_INFO, "Splitting into %i x %i tiles\n", columns, rows);
    // The selected slot itself becomes the tile at column 0, row 0, which is why the loop skips
    // that pair.
    first.cropX = first.cropY = 0;
    first.cropWidth = tileWidth;
    first.cropHeight = tileHeight;
    first.updateCroppedBuffer();
    // A copy shares the source's pixels and owns no buffer until its own is built.
    const Favture source = first;
    for (int i = 0; i < columns; ++i) {
        // Tiles are appended column by column: 2 x 2 gives (0,1), (1,0), (1,1) after the first.
        // Once the slots are full this condition fails for the remaining columns too, so the split
        // ends short without an error.
        for (int j = 0; j < rows && slotCount() < kMaxSlots; ++j) {
            if (i == 0 && j == 0)
                continue;
            Favture& tile = favtures.emplace_back(source);
            tile.cropX = i * tileWidth;
            tile.cropY = j * tileHeight;
            tile.updateCroppedBuffer();
        }
    }
    calcXforms();
    mHost.refreshFavture();
    log(LOG_INFO, "Done splitting!\n");
}

// Returns false only when the image can't be loaded; a count below 1 or a refusal by addImage
// gives true with no tile cut.
bool Texturer::importTileMap(std::string path, int columns, int rows, bool nearest)
{
    ScopedBlock block("importTileMap");
    // Loaded here for its validity and size; the slot itself is made by addImage from the path.
    const ImageData image = Util::loadImage(path, false);
    if (!image.valid)
        return false;
    if (columns < 1 || rows < 1)
        return true;
    const int tileWidth = image.width / columns;
    const int tileHeight = image.height / rows;
    if (!addImage(path))
        return true;
    // The tiles after the first share its image, file bytes included.
    const Favture source = favtures.back();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // addImage has already appended the slot for the first tile, so that one is cropped in
            // place, even at the slot limit, and only later ones are copied.
            const bool first = i == 0 && j == 0;
            if (!first && slotCount() >= kMaxSlots)
                break;
            if (!first)
                favtures.emplace_back(source);
            Favture& tile = favtures.back();
            tile.cropX = i * tileWidth;
            tile.cropY = j * tileHeight;
            tile.cropWidth = tileWidth;
            tile.cropHeight = tileHeight;
            tile.updateCroppedBuffer();
            tile.samplingMode = nearest ? SAMPLE_NEAREST : SAMPLE_LINEAR;
        }
    }
    mCurrentIndex = slotCount() - 1;
    calcXforms();
    mHost.refreshFavture();
    return true;
}
