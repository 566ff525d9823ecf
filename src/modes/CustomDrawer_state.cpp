// The Custom mode's life cycle and saved state: construction and new documents, the
// built-in and add-on presets, the shuffle, the state block and the XML element.
#include "modes/CustomDrawer.h"

#include "document/Favel.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "modes/CustomDrawerWidget.h"
#include "modes/ModeStateBlock.h"

#include <QDir>
#include <QFileInfo>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using QMath::Vec3;

namespace {

// Builds, fills, saves and restores the mode's repeating outline. The outline is held twice, as
// the working corners in mPoints and as the whole shape in mShape, while mSavedShape keeps the
// shape last created, loaded or restored here. Presets come from the built-in table plus the
// add-ons folder, and reading, writing or deleting a shape file there first passes a containment
// test. The state block has one fixed field order, so saveState and loadData must change together.
constexpr unsigned char kStateVersion = 4;

// Copies the six corners out of Favel's table, so the caller owns a vector it can move or edit.
std::vector<Vec3> hexagon() { return std::vector<Vec3>(Favel::zizPoints, Favel::zizPoints + 6); }

// Table entries that omit the last two arguments get a rowOffset of 0.5 and a columnAspect of 1.
// The corners are taken by value and moved in, and the fields not set here keep CustomShape's
// defaults.
CustomShape preset(const char* name, std::vector<Vec3> corners, float rowOffset = 0.5f, float columnAspect = 1.0f)
{
    CustomShape shape;
    shape.name = name;
    shape.points = std::move(corners);
    shape.rowOffset = rowOffset;
    shape.columnAspect = columnAspect;
    return shape;
}

// Places 24 corners 15 degrees apart, with phase counted in such steps: 0 puts the first corner on
// the x axis, 0.5 turns the ring by 7.5 degrees. No corner is repeated to close the ring.
std::vector<Vec3> circle(double phase, float radiusX, float radiusY)
{
    std::vector<Vec3> corners;
    for (int k = 0; k < 24; ++k) {
        const float a = float((k + phase) * 6.28318 / 24);
        corners.push_back(Vec3(std::cos(a) * radiusX, std::sin(a) * radiusY, 0));
    }
    return corners;
}

// A name that is one file name: no separators, no "..", no control characters.
std::string fileNameComponent(std::string name)
{
    // Each bad byte is replaced one for one. The cast matters where char is signed: the bytes of a
    // UTF-8 letter are negative there and would otherwise count as control characters.
    for (char& ch : name)
        if (ch == '/' || ch == '\\' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
            ch = '_';
    // Repeats until a pass reports nothing replaced. For example "a/../b" has already become
    // "a_.._b" above and leaves here as "a___b".
    while (Util::replaceInString(name, "..", "_", true)) {
    }
    return name;
}

// The canonical presets folder, made when missing; empty when it cannot be.
QString canonicalPresetsFolder()
{
    // The folder is made first because Qt gives an empty canonical path for one that does not
    // exist. Merely asking whether a file lies inside therefore creates the folder.
    const QString folder = Util::toQPath(CustomDrawer::presetsFolder());
    QDir().mkpath(folder);
    return QFileInfo(folder).canonicalFilePath();
}

// The file lies in the presets folder (or below it), links resolved.
bool insidePresetsFolder(const QFileInfo& file)
{
    const QString folder = canonicalPresetsFolder();
    // A file still to be written is judged by its folder.
    const QString path = file.exists() ? file.canonicalFilePath()
                                       : QFileInfo(file.absolutePath()).canonicalFilePath() + "/" + file.fileName();
    // The added slash makes the match end at a folder boundary: with the folder /a/Presets, the
    // file /a/Presets2/x.fvc is refused. Without the empty test the prefix would shrink to "/",
    // which every absolute Unix path begins with.
    return !folder.isEmpty() && path.startsWith(folder + "/");
}

} // namespace

CustomDrawer::CustomDrawer()
{
    // The pane has to exist before resetToNew runs, since that calls mUI->updateUI().
    setUI(DrawerPane::make<CustomDrawerWidget>());
    mMoveWholeShape = false;
    updateTransforms();
    resetToNew();
    // Taken after the reset, so a new mode starts with its current shape and its saved shape
    // equal.
    mSavedShape = mShape;
    mUI->updateUI();
    mConstructed = true;
}

// The result ends in a slash, and callers append a bare file name directly.
std::string CustomDrawer::presetsFolder() { return Util::addOnsDirectory() + "Custom Shape Presets/"; }

// Starts from a default shape, lays the user's defaults over it where they are usable, then puts
// in the hexagon's corners and rebuilds what is derived from them. mSavedShape is left alone, so a
// caller that wants a new baseline copies it afterwards, as the constructor does.
void CustomDrawer::resetToNew()
{
    mShape = CustomShape();
    // A mode made before the defaults file was tried keeps its built-in values.
    if (Settings& settings = Settings::instance(); settings.loadAttempted()) {
        // Keys count from 1 and slots from 0, so customTile1 fills mTileColors[0] and customTile9
        // fills mTileColors[8].
        for (int i = 0; i < 9; ++i) {
            std::string digits;
            settings.getValue(Util::stringWithFormat("customTile%i", i + 1), digits);
            mTileColors[i] = Util::colorFromZiz(digits);
        }
        float offset = mShape.rowOffset, spacing = mShape.columnAspect;
        settings.getValue("customOffset", offset);
        settings.getValue("customSpacing", spacing);
        // A default the tiling cannot take keeps the built-in value.
        if (std::isfinite(offset))
            mShape.rowOffset = offset;
        // The offset may be zero or negative, but the spacing must also be positive: 0, -1, NaN
        // and infinity all leave the built-in spacing in place.
        if (std::isfinite(spacing) && spacing > 0.0f)
            mShape.columnAspect = spacing;
    }
    clearPoints();
    mEditorPan = Vec3();
    mEditorZoom = 1.0f;
    // The flag stays up while the corners go in one at a time. Transforms and lines are rebuilt
    // once after it drops, from the complete outline.
    mBatchEdit = true;
    for (const Vec3& p : hexagon())
        addPoint(p, -1);
    mBatchEdit = false;
    updateTransforms();
    recalcLines();
    mSelectedPoint = 0;
    mUI->updateUI();
}

// The position in this list is also the index by which the other methods address a preset, and
// add-ons follow after these twelve.
std::vector<CustomShape> CustomDrawer::builtInPresets()
{
    // Half the width of the brick, matched to its columnAspect of 1.53: 1.53 * 0.866025 / 1.5 =
    // 0.883346, the same figure as the literal in the first Brixels corner.
    const float b = float(1.53 * 0.866025404 / 1.5);
    return {
        preset("Vud", hexagon()),
        preset("Circles", circle(0.0, 0.5f / 0.8660254f, 0.5f / 0.8660254f)),
        preset("Circles2", circle(0.5, 0.707f, 0.707f), 0.0f, 0.8660254f),
        preset("Zeez", {{1.64561f, 0.327273f, 0}, {-0.664623f, 0.76f, 0}, {0.490909f, 0.327273f, 0},
                        {-1.241973f, -0.24f, 0}, {1.068259f, -0.672727f, 0}, {-0.087273f, -0.24f, 0}}),
        preset("Plus", {{0.288668f, 0.329992f, 0}, {0.288668f, 0.670008f, 0}, {0, 0.670008f, 0},
                        {-0.288668f, 0.670008f, 0}, {-0.288668f, 0.329992f, 0}, {-0.577336f, 0.329992f, 0},
                        {-0.577336f, -0.329992f, 0}, {-0.288668f, -0.329992f, 0}, {-0.288668f, -0.670008f, 0},
                        {0, -0.670008f, 0}, {0.288668f, -0.670008f, 0}, {0.288668f, -0.329992f, 0},
                        {0.577336f, -0.329992f, 0}, {0.577336f, 0.329992f, 0}}),
        preset("Diagonal", {{0, -0.354286f, 0}, {0.822857f, -0.617143f, 0}, {0.245507f, 0.382857f, 0},
                            {-0.57735f, 0.645714f, 0}}),
        preset("Houndstooth", {{0.175377f, 0.247273f, 0}, {-0.151896f, 0.247273f, 0}, {-0.152727f, -0.218182f, 0},
                               {-0.436364f, 0.250909f, 0}, {-0.718337f, 0.250909f, 0}, {-0.140987f, -0.749091f, 0},
                               {0.140987f, -0.749091f, 0}, {0.424623f, -1.218182f, 0}, {0.425455f, -0.752727f, 0},
                               {0.752727f, -0.752727f, 0}, {0.436364f, -0.185454f, 0}, {0.436364f, 0.250909f, 0},
                               {-0.140987f, 1.250909f, 0}, {-0.140987f, 0.814546f, 0}}),
        preset("Diamond", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}, 0.5f, 1.7321f),
        preset("Brixels", {{-0.883346f, 0.5f, 0}, {0, 0.5f, 0}, {b, 0.5f, 0}, {b, -0.5f, 0}, {0, -0.5f, 0},
                           {-b, -0.5f, 0}},
               0.5f, 1.53f),
        preset("Wiggles", {{-0.388986f, 0.697143f, 0}, {-0.154701f, 0.217143f, 0}, {-0.966336f, -0.302857f, 0},
                           {0.188364f, -0.302857f, 0}, {1, 0.217143f, 0}, {0.765714f, 0.697143f, 0}}),
        preset("Pixels", {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}}, 0.0f, 0.8660254f),
        preset("Crystals", {{0.57735f, 0.333333f, 0}, {0, 1.2f, 0}, {-0.57735f, 0.333333f, 0},
                            {-0.57735f, -0.333333f, 0}, {0, -1.2f, 0}, {0.57735f, -0.333333f, 0}}),
    };
}

// Rebuilds the list from nothing, so entries that addPreset put there and that have no file in the
// folder are gone afterwards.
void CustomDrawer::makePresets()
{
    mPresets = builtInPresets();
    const std::string folder = presetsFolder();
    for (const std::string& name : Util::listDir(folder, true)) {
        Loggin::instance()(LOG_ECHO, "Found add-on shape %s\n", name.c_str());
        const QFileInfo file(Util::toQPath(folder + name));
        const std::string extension = Util::getFileExtension(name);
        // Only shape files and outlines of a sane size, and no link leading out of the folder.
        if (!(Util::CICompare(extension, "fvc") || Util::CICompare(extension, "svg")) ||
            file.size() > kMaxPresetFileBytes || !insidePresetsFolder(file)) {
            Loggin::instance()(LOG_ECHO, "Add-on shape %s is no shape file\n", name.c_str());
            continue;
        }
        CustomShape shape = readShapeFile(folder + name);
        // The file name, extension included, replaces any name read from the file. An add-on in
        // "star.svg" is thus found by loadPreset under "star.svg".
        shape.name = name;
        shape.isUserShape = true;
        shape.isSaved = true;
        // Tested on the parsed shape, since a file can pass the extension and size tests and still
        // hold no outline. Fewer than three corners enclose no area.
        if (shape.points.size() < 3) {
            Loggin::instance()(LOG_ECHO, "Add-on shape %s didn't have enough points\n", name.c_str());
            continue;
        }
        mPresets.push_back(std::move(shape));
    }
}

void CustomDrawer::addPreset(CustomShape shape)
{
    // Duplicates are found by hash, not by name. The hash is taken before the name is cleaned or
    // changed below, and a match leaves the list untouched.
    const unsigned int hash = shape.hash();
    for (const CustomShape& known : mPresets)
        if (known.hash() == hash) {
            Loggin::instance()(LOG_ECHO, "Not adding custom shape;  we already have it!\n");
            return;
        }
    shape.isUserShape = true;
    shape.isSaved = false;
    shape.name = fileNameComponent(shape.name);
    if (shape.name.empty()) {
        Loggin::instance()(LOG_WARN, "Adding a custom shape preset with no name!  Bad!");
        // The number is the current length of the list: with just the twelve built-in shapes the
        // name becomes "Custom Shape 12". The loop below still checks it against the names in use.
        shape.name = Util::stringWithFormat("Custom Shape %i", int(mPresets.size()));
    }
    for (size_t i = 0; i < mPresets.size(); ++i)
        if (mPresets[i].name == shape.name) {
            shape.name = Util::addCopyToString(shape.name);
            // The index wraps to 0 on the loop's ++i, so the changed name is compared with the
            // whole list again. Going on from here could miss a clash with an earlier entry.
            i = size_t(-1);
        }
    // Built from the final name, once it is unique. The path has no added extension yet;
    // savePresetToAddOns replaces it with the .fvc path when it succeeds.
    shape.filePath = presetsFolder() + shape.name;
    mPresets.push_back(std::move(shape));
    // The grid is refilled after the push so that it includes the new entry. The cast gives null
    // when the pane is of another kind, and then nothing is refilled.
    if (auto* pane = dynamic_cast<CustomDrawerWidget*>(DrawerPane::asWidget(mUI)))
        pane->fillPresetGrid();
}

Util::Result CustomDrawer::savePresetToAddOns(int index)
{
    if (index < 0 || index >= int(mPresets.size()))
        return Util::Refusal{"There is no such shape."};
    const std::string name = mPresets[size_t(index)].name;
    Loggin::instance()(LOG_ECHO, "Saving stored custom shape %s to add-ons folder\n", name.c_str());
    // saveShape takes just a path and writes the shape the mode holds, so the preset is installed
    // first. It stays installed afterwards, also when the save is refused or fails.
    setShape(mPresets[size_t(index)], false);
    // Cleaned again because built-in and add-on names did not pass through addPreset. A preset
    // called "star.svg" is written as "star.fvc".
    const std::string path = Util::changeExtension(presetsFolder() + fileNameComponent(name), "fvc");
    // Besides refusing outside paths, this test creates the presets folder, so it must run before
    // the save.
    if (!insidePresetsFolder(QFileInfo(Util::toQPath(path))))
        return Util::Refusal{"The shape's file would lie outside the add-ons folder."};
    const Util::Result saved = saveShape(path);
    // The entry is marked saved only on success; after a failure it keeps its old path and flag.
    if (saved.ok()) {
        mPresets[size_t(index)].filePath = path;
        mPresets[size_t(index)].isSaved = true;
    }
    return saved;
}

Util::Result CustomDrawer::deletePresetFile(int index)
{
    if (index < 0 || index >= int(mPresets.size()))
        return Util::Refusal{"There is no such shape."};
    const QFileInfo file(Util::toQPath(mPresets[size_t(index)].filePath));
    // Existence is tested separately because insidePresetsFolder also accepts a file still to be
    // written. The entry stays in mPresets after the file is deleted.
    if (!file.exists() || !insidePresetsFolder(file))
        return Util::Refusal{"The shape's file does not lie in the add-ons folder."};
    if (!QFile::remove(file.absoluteFilePath()))
        return Util::Refusal{"The shape's file could not be deleted."};
    return {};
}

// Installs the preset, makes it the new baseline, fits the canvas and then records the edit, in
// that order. An unknown name changes nothing.
void CustomDrawer::loadPreset(const std::string& name)
{
    Loggin::instance()(LOG_INFO, "Loading preset named %s\n", name.c_str());
    if (mPresets.empty())
        makePresets();
    // A copy: installing a preset may not change the list under the loop, but the pane may.
    const std::vector<CustomShape> presets = mPresets;
    for (const CustomShape& shape : presets) {
        if (shape.name != name)
            continue;
        Loggin::instance()(LOG_INFO, "Found the preset!\n");
        setShape(shape, false);
        mSavedShape = mShape;
        FavelApp::instance().adjustCanvasSize();
        recordEdit(false);
    }
}

void CustomDrawer::loadPreset(int index)
{
    // The name is copied because loadPreset takes it by reference, and a reference into mPresets
    // would dangle if the list changed meanwhile. An index outside the list is ignored.
    if (index >= 0 && index < int(mPresets.size()))
        loadPreset(std::string(mPresets[size_t(index)].name));
}

void CustomDrawer::shuffle()
{
    if (mPresets.empty())
        makePresets();
    // The list must be filled by now, as an empty one would make this a remainder by zero.
    loadPreset(std::rand() % int(mPresets.size()));
    // In about a third of the shuffles, 1 to 4 is added to the angle step the preset brought. This
    // has to follow loadPreset, which replaces the whole shape.
    if (Util::randomChance(0.35f))
        mShape.colAngleDelta += float(std::rand() % 4 + 1);
    for (uint8_t* flip : {&mShape.colHFlip, &mShape.colVFlip, &mShape.rowHFlip, &mShape.rowVFlip})
        if (Util::randomChance(0.15f))
            *flip = *flip ? 0 : 1;
    updateTransforms();
    mUI->updateUI();
}

// Writes the corner count, x and y of each corner, then the layout fields in the order loadData
// reads them. A new field belongs at the end, with a higher kStateVersion, so that older blocks
// still load.
void CustomDrawer::saveState(Util::ByteWriter& out)
{
    const size_t start = beginStateBlock(out, kStateVersion);
    write(out, int(mPoints.size()));
    for (const Vec3& p : mPoints) {
        write(out, p.x);
        write(out, p.y);
    }
    write(out, mShape.rowOffset);
    write(out, mShape.columnAspect);
    write(out, mShape.verticalSpacing);
    for (uint8_t flip : {mShape.colHFlip, mShape.colVFlip, mShape.rowHFlip, mShape.rowVFlip})
        write(out, static_cast<unsigned char>(flip));
    write(out, mShape.colAngleDelta);
    write(out, mShape.rowAngleDelta);
    finishStateBlock(out, start);
}

bool CustomDrawer::loadData(const char* data, int& offset, int length)
{
    const int start = offset;
    unsigned char version = 0;
    Util::ByteReader in;
    if (!ModeStateBlock::open(getName(), data, offset, length, version, in))
        return false;
    // Read into a copy and take it only when the block holds a whole, sound shape.
    CustomShape loaded = mShape;
    // Starts from mPoints because that is the outline saveState writes. A version 0 block carries
    // no fields, so this copy is what gets installed again.
    loaded.points = mPoints;
    if (version != 0) {
        int stored = 0;
        if (!read(in, stored)) {
            offset = start;
            return false;
        }
        // A negative count becomes a huge unsigned one and is cut to kMaxPoints: -1 turns into
        // 4294967295 first. The memory reserved below stays bounded.
        const unsigned int count = std::min(unsigned(stored), unsigned(kMaxPoints));
        Loggin::instance()(LOG_INFO, "read %i points\n", int(count));
        // Each corner takes 8 bytes, two floats, so 6 corners need 48. Testing them all up front
        // lets the loop below read without checking each value.
        if (count < 3 || !in.canRead(uint64_t(count) * 8)) {
            Loggin::instance()(LOG_INFO, "Ran out of data for custom drawer!\n");
            offset = start;
            return false;
        }
        loaded.points.assign(count, Vec3());
        for (Vec3& p : loaded.points) {
            read(in, p.x);
            read(in, p.y);
        }
        // Fields the block ends before keep their values.
        if (version >= 2)
            read(in, loaded.rowOffset);
        if (version >= 3)
            read(in, loaded.columnAspect);
        if (version >= 4) {
            read(in, loaded.verticalSpacing);
            for (uint8_t* flip : {&loaded.colHFlip, &loaded.colVFlip, &loaded.rowHFlip, &loaded.rowVFlip}) {
                // Starts from the present flag, and any nonzero byte is stored as 1.
                unsigned char b = *flip;
                if (read(in, b))
                    *flip = b != 0 ? 1 : 0;
            }
            read(in, loaded.colAngleDelta);
            read(in, loaded.rowAngleDelta);
        }
        // The floats above are read unchecked, so they are judged here together. On refusal the
        // offset goes back to the block's start and the mode keeps its old shape.
        if (!loaded.layoutIsSound()) {
            Loggin::instance()(LOG_WARN, "The custom drawer's state holds no usable shape.\n");
            offset = start;
            return false;
        }
    }
    mBatchEdit = true;
    mShape = loaded;
    mPoints = loaded.points;
    // The old selection may lie past the new outline: with corner 10 selected and 6 corners
    // loaded, it becomes 5.
    mSelectedPoint = std::clamp(mSelectedPoint, 0, int(mPoints.size()) - 1);
    mBatchEdit = false;
    syncShape();
    // Copied after syncShape, so the baseline holds the shape as synchronised.
    mSavedShape = mShape;
    updateTransforms();
    recalcLines();
    mUI->updateUI();
    if (mUI->isVisible())
        mUI->updateGL();
    return true;
}

// The caller owns the returned element. LinkEndChild hands each child to its parent, so none is
// deleted here.
TiXmlElement* CustomDrawer::toXML()
{
    auto* element = new TiXmlElement(getName());
    element->SetAttribute("version", "4");
    element->LinkEndChild(Util::makeElementWithNameAndValue("rowOffset", mShape.rowOffset));
    element->LinkEndChild(Util::makeElementWithNameAndValue("columnAspect", mShape.columnAspect));
    auto* points = new TiXmlElement("points");
    for (const Vec3& p : mPoints)
        points->LinkEndChild(Util::makeElementWithNameAndValue("point", p));
    element->LinkEndChild(points);
    return element;
}

// A null feed gives an empty list. The limit counts accepted shapes rather than children, and a
// shape that cannot be read or has too many corners is skipped without ending the loop.
std::vector<CustomShape> CustomDrawer::shapesOfFeed(TiXmlElement* feed)
{
    std::vector<CustomShape> shapes;
    for (TiXmlElement* child = feed ? feed->FirstChildElement() : nullptr;
         child && int(shapes.size()) < kMaxFeedShapes; child = child->NextSiblingElement()) {
        if (!Util::CICompare(child->ValueStr(), "Shape"))
            continue;
        Loggin::instance()(LOG_ECHO, "Got a custom shape!\n");
        CustomShape shape;
        if (shape.fromXML(child) && int(shape.points.size()) <= kMaxPoints)
            shapes.push_back(std::move(shape));
    }
    return shapes;
}
