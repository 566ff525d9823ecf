// The shards' settings as documents, undo, XML and SVG carry them, and the two
// conversions of older material: Zuravos Classic drawings and the outlines of
// documents whose triangles had another corner order.
#include "modes/ShardDrawer.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Document.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/DrawerUIBase.h"
#include "layers/ShaderProperties.h"
#include "modes/ZuravoDrawer.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

using QMath::IVec2;
using QMath::Vec3;

namespace {

// Bump this when a field is added to saveState. loadData reads at fixed offsets: the length in
// bytes 0 to 3, version 4, width 5 to 8, mode 9, four flags 10 to 13, then the ratio from 14 to
// 21.
constexpr unsigned char kStateVersion = 8;

float bigEndianFloat(const unsigned char* at)
{
    // Shifts make the result independent of the machine's byte order: 3F 80 00 00 reads as 1.0
    // anywhere. The copy avoids reading an integer through a float pointer.
    const uint32_t bits = uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

} // namespace

// ---- The state block

void ShardDrawer::saveState(Util::ByteWriter& out)
{
    // The order of the writes is the file format, so a new field goes at the end, after the
    // denominator.
    const size_t start = beginStateBlock(out, kStateVersion);
    write(out, mColumnWidth);
    write(out, uint8_t(mShardMode));
    for (bool flag : {mSciFiOutlines, mReservedFlag, mPreserveSuperGrid, mSuperGrid})
        write(out, uint8_t(flag ? 1 : 0));
    write(out, mNumerator);
    write(out, mDenominator);
    finishStateBlock(out, start);
}

bool ShardDrawer::loadData(const char* data, int& offset, int length)
{
    // Resetting first gives defaults to every field an older or shortened block lacks. It also
    // means that a failed load leaves the drawer reset, not as it was.
    resetToNew();
    // Null data, a negative offset or an offset at or past the end all count as zero bytes, and
    // fail the test below without moving offset.
    const int size = data && offset >= 0 && length > offset ? length - offset : 0;
    Loggin::instance()(LOG_INFO, "loading %i bytes to the %s drawer\n", size, getName().c_str());
    if (size < 5)
        return false;
    const auto* block = reinterpret_cast<const unsigned char*>(data + offset);
    // The stored length is not trusted: the block ends within length.
    const uint32_t stored = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 |
                            uint32_t(block[3]) << 24;
    // With 22 bytes available, a stored length of 1000 becomes 22 and one of 0 becomes 5, the size
    // of the length and version alone.
    const int end = int(std::clamp<int64_t>(stored, 5, size));
    // A block from a later version is read as version 8. Its extra fields are stepped over,
    // because offset advances by the block's length.
    const unsigned v = std::min<unsigned>(block[4], kStateVersion);
    // A field counts only if it lies wholly inside the block: the ratio needs 14 + 8 = 22 bytes,
    // so a block cut at 20 keeps the ratio derived from the width.
    const auto has = [&](int at, int bytes) { return at + bytes <= end; };
    float width = mColumnWidth, n = mNumerator, d = mDenominator;
    if (v >= 1) {
        if (has(5, 4))
            width = bigEndianFloat(block + 5);
        // Versions before 8 carry a width and no ratio, so one is derived from it: 0.57735 /
        // 0.66667 gives 0.866 to 1.
        d = 1;
        n = float(double(width) / 0.66667);
    }
    if (v >= 2 && has(9, 1)) {
        // Read as signed, so byte 255 is -1 and, like any other value out of range, becomes mode
        // 1. The mode indexes tables throughout the class and has to stay below kShardModes.
        const int mode = int(static_cast<signed char>(block[9]));
        mShardMode = mode >= 0 && mode < kShardModes ? mode : 1;
    }
    mSciFiOutlines = v >= 3 && has(10, 1) && block[10] != 0;
    mReservedFlag = v >= 4 && has(11, 1) && block[11] != 0;
    if (v >= 5) {
        // Versions 5 and 6 have one byte for both flags, so mSuperGrid follows mPreserveSuperGrid
        // until version 7 gives it a byte of its own.
        mPreserveSuperGrid = has(12, 1) && block[12] != 0;
        mSuperGrid = mPreserveSuperGrid;
    } else {
        mPreserveSuperGrid = mSuperGrid = false;
    }
    if (v >= 7 && has(13, 1))
        mSuperGrid = block[13] != 0;
    if (v >= 8 && has(14, 8)) {
        n = bigEndianFloat(block + 14);
        d = bigEndianFloat(block + 18);
    }
    // Only noted here: the outlines belong to the cels, and convertLines does the work when it is
    // called later.
    mConvertOutlines = v < 6;
    // The marker width makes the next step rebuild the triangles; a ratio that gives
    // no finite positive width keeps the defaults.
    constexpr float kMarker = 10.1234f;
    mColumnWidth = kMarker;
    setAspectRatio(n, d);
    if (mColumnWidth == kMarker)
        setAspectRatio(1, 1);
    // Moves past the whole block, including bytes no field used, so the caller can read on from
    // there.
    offset += end;
    mUI->updateUI();
    mUI->drawGL();
    if (!isHidden())
        Util::redrawMainViewport("Shard Drawer Loaded Data", true, false);
    return true;
}

TiXmlElement* ShardDrawer::toXML()
{
    auto* element = new TiXmlElement(getName());
    element->SetAttribute("version", "1");
    // The width written is that of two columns: a column width of 0.57735 is stored as 1.1547. The
    // child element passes to its parent, and the caller owns the element returned.
    element->LinkEndChild(Util::makeElementWithNameAndValue("width", Util::floatToString(2 * mColumnWidth)));
    return element;
}

// ---- SVG

std::string ShardDrawer::getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings)
{
    // One call writes the whole super-shape, but only when favel is its first member; for the
    // others the result is empty. Going through every cell therefore writes each shape once.
    Document& document = context().document();
    Cel* cel = favel ? document.getCelForFavel(favel) : nullptr;
    const FavelCells cells = cel ? cel->favels() : FavelCells();
    if (!cells)
        return std::string();
    const Layer* layer = document.getLayer(cel->mProperties.layer);
    if (!layer)
        return std::string();
    int count = 0;
    const WrapZiz* found =
        getShardShape(IVec2(favel->x, favel->y), cells, mPreserveSuperGrid, layer->mStatic.tilingMode == 1, count, nullptr);
    if (count == 0 || found[0].favel != favel)
        return std::string();
    const std::vector<WrapZiz> members(found, found + count);
    const bool halftone = layer->mStatic.halftone;
    const Layer::DynamicProps props = layer->dynamicData(document.getCurrentFrame(), false);
    const float opacity = props.opacity, gridWidth = props.gridWidth;
    const ShaderProperties* gridRow = layer->getProperty(Layer::GridRow);
    // A missing or disabled grid row sets this to zero, which suppresses the outlines and, for a
    // fully transparent shape, the whole group.
    const float kOn = gridRow && gridRow->enabled ? gridWidth : 0.0f;
    const int m = favel->color[3] != 0 ? cellMode(*favel) : mShardMode;
    const float zoom = settings.zoom;
    const Vec3 canvas = document.getCanvasSize();
    const float xMax = float(int(zoom * canvas.x)), yMax = float(int(zoom * canvas.y));
    // Points are drawn on the halftone rule of the pass the export describes.
    const bool savedHalftone = mRenderData.halftone;
    // getModifiedShardPoint reads this flag, so it is replaced for the export and put back at the
    // end. A return added in between would leave the drawer in the wrong halftone state.
    mRenderData.halftone = halftone;
    const auto point = [&](Vec3 q, bool rounded) {
        // Canvas y runs downward as negative numbers and SVG y as positive ones, hence the sign.
        // Points past the right or bottom edge are then pulled back to it.
        float x = q.x * zoom, y = -q.y * zoom;
        if (rounded)
            x = std::round(x), y = std::round(y);
        return Util::stringWithFormat("%.2f,%.2f ", double(std::min(x, xMax)), double(std::min(y, yMax)));
    };
    std::vector<OutlineGeometry> segments;
    bool anyVisible = false;
    for (const WrapZiz& member : members) {
        const Favel& f = *member.favel;
        anyVisible = anyVisible || f.color[3] != 0;
        const int t = tileTri(f.x, f.y);
        for (int e = 0; e < 3; ++e) {
            if (!mOutlineEdgeFlags[m][t][e])
                continue;
            OutlineGeometry g = getOutlineGeometry(f.index * kLineSlots + e, Outline());
            // The geometry is fetched for its miters. Its ends are replaced by the shrunken
            // corners so that the outline follows a halftone shape, with the layer's opacity as
            // the scale.
            g.start = getModifiedShardPoint(e, &f, opacity);
            g.end = getModifiedShardPoint((e + 1) % 3, &f, opacity);
            segments.push_back(g);
        }
    }
    std::string svg;
    // A fully transparent shape is still written when the grid is on and the layer does not hide
    // it on empty cells.
    if (anyVisible || (kOn != 0 && !layer->mStatic.hideGridOnEmpty)) {
        svg = "<g>\n";
        for (const WrapZiz& member : members) {
            const Favel& f = *member.favel;
            svg += "<polygon points=\"";
            for (int i = 0; i < 3; ++i)
                svg += point(getModifiedShardPoint(i, &f, opacity), settings.svgSnap);
            // The first six digits are the colour without alpha, which goes into the opacity
            // attributes instead.
            const std::string hex =
                QMath::Vec4(f.color[0] / 255.0f, f.color[1] / 255.0f, f.color[2] / 255.0f, f.color[3] / 255.0f)
                    .toZiz()
                    .substr(0, 6);
            svg += "\" style=\"fill:#" + hex + ";";
            // In halftone the size already expresses alpha, so the fill stays solid. Otherwise
            // layer opacity 0.5 and alpha 128 give about 0.25.
            const float fill = halftone ? 1.0f : opacity * (f.color[3] / 255.0f);
            if (fill != 1.0f)
                svg += Util::stringWithFormat("fill-opacity:%.2f", double(fill));
            // SVG centres a stroke on its path, so this one, in the fill's own colour, spreads
            // each triangle by half of svgBleed over the seams between neighbours.
            svg += Util::stringWithFormat(";stroke:#%s;stroke-width:%.2f;stroke-opacity:%.2f", hex.c_str(),
                                          double(settings.svgBleed), double(f.color[3] / 255.0f));
            svg += "\"/>\n";
        }
        // Used only as a test for zero: a halftone shape whose first cell has alpha 0 gets no
        // outline. The drawn thickness comes from gridWidth along the miters.
        const float band = kOn * zoom * (halftone ? favel->color[3] / 255.0f * 0.5f : 1.0f);
        if (band != 0 && !segments.empty()) {
            const QMath::Vec4& g = props.gridColor;
            const std::string hex = g.toZiz().substr(0, 6);
            svg += "<g>\n";
            for (const OutlineGeometry& s : segments) {
                svg += Util::stringWithFormat("<polygon fill=\"#%s\" opacity=\"%.3f\" points=\"", hex.c_str(), double(g.w));
                for (const Vec3& q : {s.start, s.start + s.startMiter * gridWidth, s.end + s.endMiter * gridWidth, s.end})
                    svg += point(q, false);
                svg += "\"/>\n";
            }
            svg += "</g>\n";
        }
        svg += "</g>\n";
    }
    mRenderData.halftone = savedHalftone;
    return svg;
}

// ---- Zuravos Classic drawings

Util::Result ShardDrawer::convertFromZuravos(FavelApp& app)
{
    ZuravoDrawer* from = nullptr;
    for (FavelDrawer* mode : app.getDrawers())
        if (auto* zuravo = dynamic_cast<ZuravoDrawer*>(mode)) {
            Loggin::instance()(LOG_INFO, "Found the Zuravo drawer\n");
            from = zuravo;
        }
    // Refused before anything is touched, so this exit needs no restoring.
    if (!from) {
        Loggin::instance()(4, "Unable to find a Zuravos drawer to convert with!\n");
        return Util::Refusal{"There is no Zuravos Classic mode to convert from."};
    }
    const DocData& doc = app.getDocData();
    const int x1 = doc.x1, y1 = doc.y1;
    const float oldWidth = from->mWidth, oldPitch = from->mPitch, oldRowOffset = from->mRowOffset;
    const float oldN = mNumerator, oldD = mDenominator, oldColumn = mColumnWidth;
    const int oldMode = mShardMode;
    // A full copy of this drawer's settings, needed later: the conversion overwrites them before
    // their undo record is made.
    Util::ByteWriter oldState;
    saveState(oldState);
    // Serves both ways: it sets the Zuravos defaults for the conversion and brings the old values
    // back if that fails. recalcLines runs after each assignment.
    const auto restoreGeometry = [&](float width, float pitch, float rowOffset) {
        from->mWidth = width;
        from->recalcLines();
        from->mPitch = pitch;
        from->recalcLines();
        from->mRowOffset = rowOffset;
        from->recalcLines();
    };
    UndoLinker group(app, "Convert to Shards", false);
    app.createRenderModeUndoState(true, false);
    restoreGeometry(1.1547f, 0.0f, 1.0f);
    // Taken after the record of the old state and before that of the defaults, so the failure
    // branch can tell whether the latter entered the history.
    const int undoIndex = app.getUndoIndex();
    app.createRenderModeUndoState(false, false);
    // 0.8660254 * 2/3 = 0.57735, half of the 1.1547 given to the Zuravos drawer, so both lattices
    // have matching proportions while cells are carried over. The user's own stretch is applied
    // afterwards.
    mNumerator = 0.8660254f;
    mDenominator = 1;
    if (mColumnWidth != 0.57735026f) {
        // The triangle tables depend on the width, so they have to be rebuilt before convertShape
        // uses them.
        mColumnWidth = 0.57735026f;
        calcPoints();
    }
    // How far the old drawing was stretched: a width of 1.1547 gives 1, and 2.3094 gives 2.
    const float r = float(double(oldWidth) / 1.1547);
    Util::Result converted;
    if (from->mRotated) {
        // Three columns for each old one and two rows for each old one less 4, held between 4 and
        // the grid's size: 20 by 20 becomes 60 by 36.
        const QMath::IVec2 size(std::min(FavelApp::FAVEL_WIDTH, std::max(3 * x1, 4)),
                                std::min(FavelApp::FAVEL_HEIGHT, std::max(2 * y1 - 4, 4)));
        converted = app.convertShape(from, this, size, Vec3(0.8661f, -1, 0), Vec3(1.73205f, 1.73205f, 1), 0);
        if (converted) {
            // A rotated drawing was stretched along the other axis, so r goes into the denominator
            // here and into the numerator below. For r = 2 the ratios are 0.433 and 1.732.
            setAspectRatio(0.8660254f, r);
            mShardMode = 1;
        }
    } else {
        const Vec3 origin = from->getExportOriginAndSize().first;
        converted = app.convertShape(from, this, QMath::IVec2(x1, 2 * y1), Vec3(-origin.x, -0.5f, 0), Vec3(1, 1, 1), 0);
        if (converted) {
            setAspectRatio(float(double(r) * 0.866025404), 1);
            mShardMode = 8;
        }
    }
    if (!converted) {
        // Nothing was converted: both modes keep their settings, and the history
        // loses the record of the Zuravos defaults.
        if (app.getUndoIndex() > undoIndex) {
            // Undoing turns the record into a redo step, which is then dropped so that it cannot
            // be replayed. The old geometry is restored after this, so that undo cannot overwrite
            // it.
            app.undo(true);
            app.blowAwayRedo();
        }
        restoreGeometry(oldWidth, oldPitch, oldRowOffset);
        mNumerator = oldN;
        mDenominator = oldD;
        mShardMode = oldMode;
        if (mColumnWidth != oldColumn) {
            mColumnWidth = oldColumn;
            calcPoints();
        }
        return converted;
    }
    app.setCurrentDrawer(getName());
    // This mode's record holds its settings from before the conversion, as the
    // Zuravos mode's holds that mode's: undo gives both back.
    Util::ByteWriter newState;
    // The sequence matters: keep the new settings, load the old ones, record them, load the new
    // ones again, record those. Each load needs offset back at 0, since loadData advances it.
    saveState(newState);
    int offset = 0;
    loadData(oldState.data(), offset, int(oldState.size()));
    app.createRenderModeUndoState(true, false);
    offset = 0;
    loadData(newState.data(), offset, int(newState.size()));
    app.createRenderModeUndoState(false, false);
    app.postCelUpdate();
    return {};
}

// ---- Outlines in the legacy corner order

void ShardDrawer::convertLines()
{
    // Runs once for each load of a block older than version 6. The flag is cleared first, so a
    // second call does not permute the slots again.
    if (!mConvertOutlines)
        return;
    mConvertOutlines = false;
    Loggin::instance()(4, "Converting Shards outlines to the new ordering!\n");
    int map[kBlockTris][3];
    for (int t = 0; t < kBlockTris; ++t)
        for (int j = 0; j < 3; ++j) {
            // Finds the legacy corner lying within 0.01 of flipped corner j; without a match it
            // stays 0. From triangle 12 on the index is moved back by one, so 0, 1, 2 become 2, 0,
            // 1.
            int k = 0;
            for (int i = 0; i < 3; ++i)
                if ((mLegacyTriPoints[size_t(t)][size_t(i)] - mLegacyTriPointsFlipped[size_t(t)][size_t(j)]).length() < 0.01f)
                    k = i;
            map[t][j] = t < 12 ? k : (k + 2) % 3;
        }
    Document& document = context().document();
    std::set<Cel*> done;
    for (int i = 0; i < document.getCelCount(); ++i) {
        // Several cels can resolve to the same one. The set lets each be converted once, as a
        // second pass would scramble slots already mapped.
        Cel* cel = document.getCelAtIndex(i) ? document.getCelAtIndex(i)->resolve() : nullptr;
        if (!cel || !done.insert(cel).second)
            continue;
        for (auto& [at, record] : cel->outlines.cells) {
            // Needs to be a copy: the slots are cleared and rewritten below while the old order is
            // still being read.
            const OutlineSlots old = record.lines;
            const int own = tileTri(at.x, at.y) % kBlockTris;
            // Only the three edge slots are cleared, so any slot above 2 keeps its outline.
            for (int slot = 0; slot < 3; ++slot)
                if (record.lines.holds(slot))
                    record.lines.edit(slot) = Outline();
            for (int slot = 0; slot < 3; ++slot) {
                if (!old.holds(slot))
                    continue;
                Outline line = old[slot];
                // A value of 128 or more is negative as a signed byte and means no link, so it is
                // left alone. Otherwise the slot belongs to the neighbouring cell and has to go
                // through that cell's triangle map, not this one's.
                if (static_cast<int8_t>(line.prevSlot) >= 0)
                    line.prevSlot = uint8_t(map[tileTri(at.x + line.prevDX, at.y + line.prevDY) % kBlockTris][line.prevSlot % 3]);
                if (static_cast<int8_t>(line.nextSlot) >= 0)
                    line.nextSlot = uint8_t(map[tileTri(at.x + line.nextDX, at.y + line.nextDY) % kBlockTris][line.nextSlot % 3]);
                record.lines.edit(map[own][slot]) = line;
            }
        }
        // Waits until every record of the cel is mapped, because a miter depends on the linked
        // outlines in other cells.
        cel->calculateOutlineMiters();
    }
}
