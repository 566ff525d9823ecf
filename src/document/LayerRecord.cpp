// The layer record: flags, keyed flat frames, a fixed 2048-byte block of static
// fields, the property sets as shader-properties records, and the tree links.
// Records are outside input: every count is checked against its limit and the
// bytes that remain, and a record is taken whole or not at all.
#include "document/Layer.h"

#include "foundation/Loggin.h"
#include "foundation/UtilBinary.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {
using DynamicProps = Layer::DynamicProps;

// Which version first holds a field (or group of fields).
enum Since {
    // The static fields are read in the order of these versions, each behind its own version test,
    // and writeStaticBlock writes them in that same order. A version 5 record, for example, holds
    // pivot, blend mode, flags and tiling mode, but no property sets and no links.
    kPivot = 2,
    kBlendMode = 3,
    kFlags = 4,
    kTiling = 5,
    kEffectSets = 6,
    kLinks = 7,
    kExpanded = 8,
    // A version number, not a count. Inside RecordReader the bare name means this 9, so the number
    // of sets, 4, has to be spelled Layer::kBuiltInSets there.
    kBuiltInSets = 9,
    kClipped = 10,
    kMask = 11,
    kPixelLayer = 12,
    kImageLayout = 13,
    kPaddedBlock = 14,
    kLoops = 15,
};

constexpr int kMaxNumber = Layer::kMaxLayers - 1;
// Limits on what one record may make the reader build.
constexpr int kMaxSetsPerList = 256;
// Counted over the blend and post-effect lists together, not for each list.
constexpr size_t kMaxUniformsPerLayer = 2048;
// An empty buffer still takes its 32-bit length, so this is the least that one listed buffer can
// occupy.
constexpr uint64_t kMinBufferBytes = 4;
constexpr uint64_t kKeyedFrameMinBytes = 4 + kMinBufferBytes;
// Three 16-bit fields, two single bytes and seven reserved ones: 6 + 2 + 7. writeLoop and loops()
// must both keep to this size.
constexpr uint64_t kLoopBytes = 15;

void writeBuffer(const BinaryData& block, Util::ByteWriter& out)
{
    Util::writeBinaryData(block, out);
}

void writeSets(std::vector<std::shared_ptr<ShaderProperties>>& sets, Util::ByteWriter& out)
{
    Util::writeInt16(short(sets.size()), out);
    for (std::shared_ptr<ShaderProperties>& set : sets)
        writeBuffer(set->toData(), out);
}

void writeLoop(const Layer::CelLoop& loop, Util::ByteWriter& out)
{
    Util::writeInt16(loop.start, out);
    Util::writeInt16(loop.end, out);
    Util::writeInt16(loop.spare, out);
    Util::writeByte(char(loop.active), out);
    Util::writeByte(char(loop.mode), out);
    out.writeBytes(loop.reserved.data(), loop.reserved.size());
}

// Fills the block with zeros up to its fixed size, so what follows starts at the same distance
// whatever the fields take. With "Normal" and two loops the fields take 32 + 7 + 30 = 69 bytes and
// 1979 zeros follow. The padding length is an unsigned difference that would wrap if the fields
// outgrew the block, so toData tests fitsStaticBlock() before it calls this.
void writeStaticBlock(const Layer::StaticProps& s, Util::ByteWriter& out)
{
    const size_t start = out.size();
    Util::writeFloat32(s.pivot.x, out);
    Util::writeFloat32(s.pivot.y, out);
    Util::writeString(s.blendMode, out);
    for (bool flag : {s.reservedFlag, s.hideGridOnEmpty, s.halftone})
        Util::writeByte(flag ? 1 : 0, out);
    Util::writeByte(char(s.tilingMode), out);
    Util::writeByte(s.clipped ? 1 : 0, out);
    Util::writeInt16(short(s.maskLayer), out);
    Util::writeByte(char(s.pixelLayer), out);
    for (float v : {s.imageShiftX, s.imageShiftY, s.pixelsPerCell})
        Util::writeFloat32(v, out);
    Util::writeByte(char(s.imageSizeMode), out);
    Util::writeByte(char(s.imageFilter), out);
    Util::writeByte(s.passGlow ? 1 : 0, out);
    Util::writeByte(char(s.loops.size()), out);
    for (const Layer::CelLoop& loop : s.loops)
        writeLoop(loop, out);
    const std::vector<char> padding(start + Layer::kStaticBlockBytes - out.size(), 0);
    out.writeBytes(padding.data(), padding.size());
}

// Reads one record into a scratch layer, one method per section, in the order run() gives. A
// section that returns false ends the reading, and the half-filled layer is then thrown away by
// Layer::fromData.
struct RecordReader {
    Util::ByteReader& in;
    Layer& layer;
    int version = 0;
    size_t uniforms = 0;

    // Always returns false, so a check can be written as "condition || fail(...)". It also marks
    // the reader itself as failed.
    bool fail(const char* why, int value)
    {
        Loggin::instance()(LOG_WARN, "Layer record refused: %s (%i)\n", why, value);
        in.fail();
        return false;
    }

    // The lowest value tells the cases apart: -1 is accepted where it can mean the root or no
    // layer, while children start at 0.
    bool number(int value, int lowest, const char* what)
    {
        return (value >= lowest && value <= kMaxNumber) || fail(what, value);
    }

    // A 16-bit count that is neither negative nor above the limit nor more than
    // the remaining bytes can hold.
    bool count(int n, int limit, uint64_t itemBytes, const char* what)
    {
        // The sign is tested first because a negative count cast to 64 bits would become huge. The
        // byte test stops a short record from claiming many items: 300 keyed frames need at least
        // 2400 bytes still to come.
        return (n >= 0 && n <= limit && in.canReadItems(uint64_t(n), itemBytes)) || fail(what, n);
    }

    bool header()
    {
        // Going through uint8_t keeps bytes above 127 from turning negative. A higher version is
        // read with the version 15 layout, and versions 0 and 1 pass too, with no static fields.
        version = std::min<int>(uint8_t(Util::readByte(in)), Layer::kRecordVersion);
        layer.mStatic.name = Util::readString(in);
        layer.mStatic.visible = Util::readByte(in) != 0;
        layer.mStatic.locked = Util::readByte(in) != 0;
        layer.mStatic.onionSkin = Util::readByte(in) != 0;
        layer.mNumber = Util::readInt16(in);
        if (!in.ok())
            return fail("record ends early", int(in.size()));
        return number(layer.mNumber, -1, "bad layer number");
    }

    // Frames past the timeline are read and dropped. The keyed sets take the
    // values after the sets themselves are read.
    bool keyedFrames()
    {
        // The count may exceed the timeline's length, since frames beyond it are dropped one by
        // one; the sign and the remaining bytes are what limit it.
        const int keyed = Util::readInt16(in);
        if (!count(keyed, INT16_MAX, kKeyedFrameMinBytes, "bad keyed frame count"))
            return false;
        for (int k = 0; k < keyed; ++k) {
            // Being unsigned, the frame number needs only the upper bound tested below before it
            // is used as an index.
            const unsigned frame = Util::readUInt32(in);
            const BinaryData block = Util::readBinaryData(in);
            // A fresh value for each frame, so whatever an older flat record lacks stays at its
            // default instead of carrying over from the frame before.
            DynamicProps d;
            if (!in.ok() || !d.fromData(reinterpret_cast<const char*>(block.data), unsigned(block.size)))
                return fail("bad keyed frame", k);
            if (frame < unsigned(Layer::kFrames))
                layer.mDynamic.set(frame, d);
        }
        return true;
    }

    bool loops(size_t blockEnd)
    {
        const int n = uint8_t(Util::readByte(in));
        // Tested before the list is sized, and by bytes. With the blend mode "Normal" the count
        // byte ends 39 bytes into the block, leaving 2009: 133 loops take 1995 and pass, 134 would
        // take 2010 and are refused.
        if (!in.ok() || in.offset() + uint64_t(n) * kLoopBytes > blockEnd)
            return fail("sub-loops outgrow the static block", n);
        layer.mStatic.loops.assign(size_t(n), Layer::CelLoop());
        for (Layer::CelLoop& loop : layer.mStatic.loops) {
            loop.start = Util::readInt16(in);
            loop.end = Util::readInt16(in);
            loop.spare = Util::readInt16(in);
            loop.active = uint8_t(Util::readByte(in));
            loop.mode = uint8_t(Util::readByte(in));
            in.readBytes(loop.reserved.data(), loop.reserved.size());
        }
        return true;
    }

    // Fields newer than the record's version are left at the scratch layer's defaults. A new field
    // has to go after the existing ones, here and in writeStaticBlock, or older records would be
    // read out of step.
    bool staticFields()
    {
        if (version < kPivot)
            return true;
        Layer::StaticProps& s = layer.mStatic;
        const uint64_t start = in.offset();
        s.pivot.x = Util::readFloat32(in);
        s.pivot.y = Util::readFloat32(in);
        if (version >= kBlendMode)
            s.blendMode = Util::readString(in);
        if (version >= kFlags) {
            s.reservedFlag = Util::readByte(in) != 0;
            s.hideGridOnEmpty = Util::readByte(in) != 0;
            s.halftone = Util::readByte(in) != 0;
        }
        if (version >= kTiling)
            s.tilingMode = uint8_t(Util::readByte(in));
        if (version >= kClipped)
            s.clipped = Util::readByte(in) != 0;
        if (version >= kMask) {
            s.maskLayer = Util::readInt16(in);
            // Only the range is checked, because the other layers are not known here. Whether mask
            // and owner agree is for linksAreSound to find once the whole table is read.
            if (!number(s.maskLayer, -1, "bad mask layer"))
                return false;
        }
        if (version >= kPixelLayer)
            s.pixelLayer = uint8_t(Util::readByte(in));
        if (version >= kImageLayout) {
            s.imageShiftX = Util::readFloat32(in);
            s.imageShiftY = Util::readFloat32(in);
            s.pixelsPerCell = Util::readFloat32(in);
            s.imageSizeMode = uint8_t(Util::readByte(in));
            s.imageFilter = uint8_t(Util::readByte(in));
        }
        // Before version 14 the block had no padding, so the next section begins right after the
        // last field and there is nothing to skip.
        if (version < kPaddedBlock)
            return in.ok() || fail("record ends early", int(in.size()));
        s.passGlow = Util::readByte(in) != 0;
        const uint64_t blockEnd = start + Layer::kStaticBlockBytes;
        if (version >= kLoops && !loops(blockEnd))
            return false;
        // A long blend mode name can carry the reader beyond the block, and a cut record can end
        // inside it. Ruling both out also keeps the unsigned distance skipped below from wrapping.
        if (!in.ok() || in.offset() > blockEnd || blockEnd > in.size())
            return fail("static block runs past its end or the record's", int(in.size()));
        return in.skip(blockEnd - in.offset());
    }

    // Called once for each list, while the uniform total runs on across both calls. The kind is
    // set from the argument, because the list a set stands in decides what it is.
    bool sets(int kind, std::vector<std::shared_ptr<ShaderProperties>>& list)
    {
        const int n = Util::readInt16(in);
        if (!count(n, kMaxSetsPerList, kMinBufferBytes, "bad property set count"))
            return false;
        list.clear();
        for (int i = 0; i < n; ++i) {
            const uint32_t size = Util::readUInt32(in);
            // The set reads from its own slice of the record, so a damaged one cannot run into its
            // neighbour, and bytes it leaves unread do not shift the next set.
            Util::ByteReader block = in.take(size);
            auto set = std::make_shared<ShaderProperties>();
            if (!in.ok() || !set->read(block))
                return fail("bad property set", i);
            uniforms += set->uniforms.size();
            if (uniforms > kMaxUniformsPerLayer)
                return fail("too many uniforms", int(uniforms));
            set->kind = kind;
            list.push_back(set);
        }
        return true;
    }

    bool links()
    {
        const int type = uint8_t(Util::readByte(in));
        // Root type and number -1 must come together: a root with number 3 is refused, and so is a
        // group with number -1.
        if (type > Layer::LayerMask || (type == Layer::LayerRoot) != (layer.mNumber == -1))
            return fail("bad layer type", type);
        layer.mType = Layer::LayerType(type);
        // A version 7 record has no expanded byte, so groups and the root start open. From version
        // 8 on, run() overwrites this with the stored value.
        layer.expanded = type == Layer::LayerGroup || type == Layer::LayerRoot;
        layer.mParent = Util::readInt16(in);
        if (!number(layer.mParent, -1, "bad parent"))
            return false;
        const int n = Util::readInt16(in);
        if (!count(n, Layer::kMaxLayers, 2, "bad child count"))
            return false;
        // Catches a child listed twice within this one layer. A child claimed by two different
        // parents shows only when the whole table is checked.
        std::set<int> seen;
        for (int i = 0; i < n; ++i) {
            const int child = Util::readInt16(in);
            if (!number(child, 0, "bad child"))
                return false;
            if (child == layer.mNumber || !seen.insert(child).second)
                return fail("child listed twice or as its own", child);
            layer.mChildren.push_back(child);
        }
        if (n > 0 && type != Layer::LayerGroup && type != Layer::LayerRoot)
            Util::debuggerBreak("A non-group layer has children?!");
        return in.ok() || fail("record ends early", int(in.size()));
    }

    // Each built-in set takes the declarations of the fresh one it replaces.
    bool builtInSets()
    {
        // Needs initBuiltInProperties() to have run, since the declarations are copied from the
        // sets it made. Fewer than four stored sets leave the remaining ones as they were
        // initialised.
        const int n = uint8_t(Util::readByte(in));
        if (!count(n, UINT8_MAX, kMinBufferBytes, "bad built-in set count"))
            return false;
        for (int i = 0; i < n; ++i) {
            const uint32_t size = Util::readUInt32(in);
            Util::ByteReader block = in.take(size);
            if (!in.ok())
                return fail("bad built-in set", i);
            // Sets beyond the fourth are passed over; take() has already moved the reader past
            // their bytes.
            if (i >= Layer::kBuiltInSets)
                continue;
            ShaderProperties read;
            if (!read.read(block))
                return fail("bad built-in set", i);
            // Has to come before the assignment below, which overwrites the set the declarations
            // are taken from.
            read.copyMetaData(layer.mBuiltIn[size_t(i)]);
            read.kind = ShaderProperties::BuiltIn;
            layer.mBuiltIn[size_t(i)] = read;
        }
        return true;
    }

    // Records made before the built-in sets were stored keep their keyed values
    // only in the flat frames; these become the sets' keys and tweens.
    void restoreKeysFromFlatData()
    {
        for (int f = 0; f < Layer::kFrames; ++f) {
            // A copy, so the values hold still while setTimeData works on the same layer.
            const DynamicProps d = std::as_const(layer.mDynamic)[size_t(f)];
            if (!d.isKey())
                continue;
            layer.setTimeData(d, f, false, true);
            const bool keys[] = {d.opacityKey, d.glowKey, d.transformKey, d.gridKey};
            const int tweens[] = {d.opacityTween, d.glowTween, d.transformTween, d.gridTween};
            for (int row = 0; row < Layer::kBuiltInSets; ++row) {
                ShaderProperties& set = layer.mBuiltIn[size_t(row)];
                // Both the flat frame and the set must have the key; a tween is not stored on a
                // frame that setTimeData left without one.
                if (!keys[row] || !std::as_const(set.keyFlags)[size_t(f)])
                    continue;
                set.tweens.set(size_t(f), int8_t(tweens[row]));
                // A key at frame 0 alone is just a constant value, so only a later key marks the
                // set as animated.
                set.animated = set.animated || f > 0;
            }
        }
    }

    bool run()
    {
        if (!header() || !keyedFrames() || !staticFields())
            return false;
        if (version >= kEffectSets && (!sets(ShaderProperties::BlendShader, layer.mBlendSets) ||
                                       !sets(ShaderProperties::PostEffect, layer.mPostEffects)))
            return false;
        if (version >= kLinks && !links())
            return false;
        if (version >= kExpanded)
            layer.expanded = Util::readByte(in) != 0;
        // Both branches below build on these fresh sets: one writes keys into them, the other
        // takes their declarations.
        layer.initBuiltInProperties();
        if (version < kBuiltInSets)
            restoreKeysFromFlatData();
        else if (!builtInSets())
            return false;
        if (!in.ok())
            return fail("record ends early", int(in.size()));
        // Older blocks have no size limit of their own, so a long blend mode name can get this
        // far. Taking it would give a layer that toData refuses to write. The limit is strict:
        // 2047 bytes pass, 2048 do not.
        if (!layer.mStatic.fitsStaticBlock())
            return fail("static fields too large to record", layer.mStatic.staticBytes());
        return true;
    }
};
} // namespace

// The sections must follow one another exactly as RecordReader::run reads them, with every version
// test passed. A change in the layout needs a new kRecordVersion and a matching test in the
// reader.
BinaryData Layer::toData()
{
    if (!mStatic.fitsStaticBlock()) {
        Util::debuggerBreak("Layer props outgrew the reserve at %i bytes", mStatic.staticBytes());
        return BinaryData();
    }
    Util::ByteWriter out;
    Util::writeByte(char(kRecordVersion), out);
    Util::writeString(mStatic.name, out);
    for (bool flag : {mStatic.visible, mStatic.locked, mStatic.onionSkin})
        Util::writeByte(flag ? 1 : 0, out);
    Util::writeInt16(short(mNumber), out);
    const FrameTable<DynamicProps>& flat = mDynamic;
    const std::vector<size_t> keyed = flat.framesWhere([](const DynamicProps& d) { return d.isKey(); });
    Util::writeInt16(short(keyed.size()), out);
    // Each keyed frame takes 63 bytes: 4 for its number, 4 for the buffer's length and 55 for the
    // flat record.
    for (size_t f : keyed) {
        Util::writeUInt32(unsigned(f), out);
        writeBuffer(flat[f].toData(), out);
    }
    writeStaticBlock(mStatic, out);
    writeSets(mBlendSets, out);
    writeSets(mPostEffects, out);
    Util::writeByte(char(mType), out);
    Util::writeInt16(short(mParent), out);
    Util::writeInt16(short(mChildren.size()), out);
    for (int child : mChildren)
        Util::writeInt16(short(child), out);
    Util::writeByte(expanded ? 1 : 0, out);
    // In a member function the bare name finds Layer's own constant, 4, and not the version number
    // 9 from the enum above.
    Util::writeByte(char(kBuiltInSets), out);
    for (ShaderProperties& set : mBuiltIn)
        writeBuffer(set.toData(), out);
    return out.toBinaryData();
}

// Everything is read and completed on a separate layer, and this one is changed only after the
// last check has passed. Cels, frames and icons are not part of the record and are not assigned
// here.
bool Layer::fromData(const char* data, unsigned int length)
{
    Util::ByteReader in(data, length);
    Layer read(LayerPlain);
    if (!RecordReader{in, read}.run())
        return false;
    read.getPropertiesForBlendShader(read.mStatic.blendMode);
    read.updateShaderMetaData();
    read.fillFromKeys();
    mStatic = read.mStatic;
    mNumber = read.mNumber;
    mType = read.mType;
    mParent = read.mParent;
    mChildren = read.mChildren;
    expanded = read.expanded;
    mBuiltIn = read.mBuiltIn;
    mBlendSets = read.mBlendSets;
    mPostEffects = read.mPostEffects;
    mDynamic = read.mDynamic;
    // Comes last, when the number and the copied sets are already in place.
    updatePointersAndNumbers();
    return true;
}
