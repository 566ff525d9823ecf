// A layer's blend-shader and post-effect sets: adding, updating, ordering,
// copying, their metadata from the loaded shaders, and their records as lists.
#include "document/Layer.h"

#include "document/CelDocument.h"
#include "foundation/Loggin.h"

#include <algorithm>
#include <cstdio>

namespace {
using SetList = std::vector<std::shared_ptr<ShaderProperties>>;

// Lists of more sets than this are not believed.
constexpr size_t kMaxSetsInList = 256;

const ShaderProperties* loadedBlendShader(const std::string& name)
{
    // False asks for the blend-shader list; loadedPostShader passes true for the post effects.
    return celDocument().loadedShader(name, false);
}

const ShaderProperties* loadedPostShader(const std::string& name)
{
    return celDocument().loadedShader(name, true);
}

std::vector<BinaryData> records(const SetList& sets)
{
    std::vector<BinaryData> list;
    for (const std::shared_ptr<ShaderProperties>& set : sets)
        list.push_back(set->toData());
    return list;
}

// All or nothing: a list with one bad record changes nothing.
bool readSets(const std::vector<BinaryData>& list, int kind, SetList& sets)
{
    // The count is tested before any record is decoded, so an oversized list costs no work.
    if (list.size() > kMaxSetsInList)
        return false;
    SetList read;
    for (const BinaryData& block : list) {
        auto set = std::make_shared<ShaderProperties>();
        // A negative size becomes 0 before the cast; -1 taken as unsigned would otherwise claim a
        // block of about four billion bytes.
        if (!set->fromData(reinterpret_cast<const char*>(block.data), unsigned(std::max(0, block.size))))
            return false;
        // The caller decides the kind, whatever fromData left there, because a set's kind must
        // agree with the list that holds it.
        set->kind = kind;
        read.push_back(set);
    }
    // The caller's list is touched only here, after the last record has decoded.
    sets = std::move(read);
    return true;
}

// Copies a whole set over a stored one; the stored one keeps its place and kind.
void replaceSet(ShaderProperties& stored, const ShaderProperties& p)
{
    const int kind = stored.kind;
    stored = p;
    stored.kind = kind;
}
} // namespace

// Finds the layer's set for this shader, or makes one and stores it. The result is a copy, so
// changing it does not change the layer; changes go back through setBlendShaderProperties.
ShaderProperties Layer::getPropertiesForBlendShader(const std::string& shaderName)
{
    if (ShaderProperties* existing = findBlendSet(shaderName))
        return *existing;
    const ShaderProperties* declared = loadedBlendShader(shaderName);
    // A shader that is not loaded still gets a set, an empty one, so that a later findBlendSet for
    // the name succeeds.
    auto made =
        std::make_shared<ShaderProperties>(declared ? ShaderProperties::keyedCopy(declared) : ShaderProperties());
    // findBlendSet matches on the name alone, so it must be the requested one even on a set made
    // from nothing.
    made->name = shaderName;
    made->kind = ShaderProperties::BlendShader;
    mBlendSets.push_back(made);
    updatePointersAndNumbers();
    return *made;
}

void Layer::setBlendShaderProperties(const ShaderProperties& p, bool currentFrameOnly)
{
    // Called for its side effect: a missing set is created, so the loop below has one to write to.
    // The returned copy is not needed.
    getPropertiesForBlendShader(p.name);
    for (const std::shared_ptr<ShaderProperties>& set : mBlendSets) {
        if (set->name != p.name)
            continue;
        if (currentFrameOnly) {
            // A set that is not animated reads frame 0 at every frame.
            set->copyMetaData(p);
            set->copyOneFrame(p, set->animated ? celDocument().getCurrentFrame() : 0);
        } else {
            // p is const, so the filling between keys is done on a copy, before that copy replaces
            // the stored set.
            ShaderProperties whole = p;
            whole.interpolate();
            replaceSet(*set, whole);
        }
    }
    updatePointersAndNumbers();
}

// n counts within the post effects from 0; it is not a panel row number. p must carry the same
// shader name as the effect stored there, or nothing changes.
void Layer::setPostShaderProperties(int n, const ShaderProperties& p, bool currentFrameOnly)
{
    if (n < 0 || n >= int(mPostEffects.size())) {
        Util::debuggerBreak("Setting properties for invalid shader");
        return;
    }
    ShaderProperties& set = *mPostEffects[size_t(n)];
    if (p.name != set.name) {
        Util::debuggerBreak("Properties shader doesn't match stored shader");
        return;
    }
    // One frame can be copied only between sets with equally many uniforms. With 3 stored and 4 in
    // p, the whole set is replaced even if currentFrameOnly was asked for.
    if (currentFrameOnly && p.uniforms.size() == set.uniforms.size()) {
        set.copyMetaData(p);
        set.copyOneFrame(p, set.animated ? celDocument().getCurrentFrame() : 0);
    } else {
        replaceSet(set, p);
    }
    updatePointersAndNumbers();
    if (!checkIntegrity())
        Util::debuggerBreak("Layer integrity check failed after setPostShaderProperties");
}

// p is taken by value, so setting its kind leaves the caller's set alone and the result can be
// moved into the list.
void Layer::addPostShader(ShaderProperties p)
{
    p.defaultolate();
    p.kind = ShaderProperties::PostEffect;
    mPostEffects.push_back(std::make_shared<ShaderProperties>(std::move(p)));
    updatePointersAndNumbers();
}

void Layer::removePostShader(int n)
{
    if (n < 0 || n >= int(mPostEffects.size()))
        return;
    mPostEffects.erase(mPostEffects.begin() + n);
    // Effects behind n have moved down one place: after removing 1 of 0 to 3, the old 2 and 3 need
    // the indices 1 and 2.
    updatePointersAndNumbers();
}

// Each entry is the old index of the effect that goes to that place: with effects A, B, C the
// order 2, 0, 1 gives C, A, B.
void Layer::setPostShaderOrder(const std::vector<int>& order)
{
    if (order.size() != mPostEffects.size()) {
        Util::debuggerBreak("Can't re-order post shaders--need the same number of numbers");
        return;
    }
    // Sorted, a valid order reads 0, 1, 2 and so on. The order 0, 2, 2 fails at the second place,
    // where 2 stands instead of 1. This also rules out negative and too large indices, which the
    // lookups below rely on.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != int(i)) {
            Util::debuggerBreak("Can't re-order post shaders--the order must name each effect once");
            return;
        }
    }
    SetList reordered;
    for (int old : order)
        reordered.push_back(mPostEffects[size_t(old)]);
    mPostEffects = std::move(reordered);
    std::printf("new order:  ");
    for (const std::shared_ptr<ShaderProperties>& set : mPostEffects)
        std::printf("%s ", set->name.c_str());
    std::printf("\n");
    updatePointersAndNumbers();
}

bool Layer::hasActivePostShaders() const
{
    return std::any_of(mPostEffects.begin(), mPostEffects.end(),
                       [](const std::shared_ptr<ShaderProperties>& set) { return set->enabled; });
}

// Refreshes the sets from their loaded shaders. A set whose shader is not loaded keeps the
// metadata it has.
void Layer::updateShaderMetaData()
{
    for (const std::shared_ptr<ShaderProperties>& set : mBlendSets) {
        if (const ShaderProperties* declared = loadedBlendShader(set->name))
            set->copyMetaData(*declared);
    }
    for (const std::shared_ptr<ShaderProperties>& set : mPostEffects) {
        if (const ShaderProperties* declared = loadedPostShader(set->name))
            set->copyMetaData(*declared);
    }
    updatePointersAndNumbers();
}

void Layer::cloneProperties()
{
    for (SetList* list : {&mBlendSets, &mPostEffects}) {
        // Each pointer is swapped for one to a fresh copy, so a layer whose lists share sets with
        // another layer stops sharing them, and edits to one no longer show in the other.
        for (std::shared_ptr<ShaderProperties>& set : *list)
            set = std::make_shared<ShaderProperties>(*set);
    }
    updatePointersAndNumbers();
}

unsigned int Layer::getUIChecksum()
{
    // Serials, not addresses: a row made where a freed one stood is another row.
    std::vector<uint64_t> identity{rowSerial()};
    for (int r = 0; r < getPropertyCount(); ++r) {
        const ShaderProperties* p = getProperty(r);
        // A row without a set still adds an entry, 0, so the rows behind it keep their positions
        // in the hashed sequence.
        identity.push_back(p ? p->rowSerial() : 0);
    }
    return Util::hashData(reinterpret_cast<const unsigned char*>(identity.data()),
                          int64_t(identity.size() * sizeof(uint64_t)));
}

std::vector<BinaryData> Layer::getBlendShaderData()
{
    return records(mBlendSets);
}

std::vector<BinaryData> Layer::getPostShaderData()
{
    return records(mPostEffects);
}

std::vector<BinaryData> Layer::getDynamicPropertyData()
{
    std::vector<BinaryData> list;
    // The built-in sets are held by value, not by shared pointer, so records() cannot take them.
    for (ShaderProperties& set : mBuiltIn)
        list.push_back(set.toData());
    return list;
}

bool Layer::setBlendShaderData(const std::vector<BinaryData>& list)
{
    if (!readSets(list, ShaderProperties::BlendShader, mBlendSets))
        return false;
    // The decoded sets need their metadata from the loaded shaders, and this call also gives them
    // their index and layer.
    updateShaderMetaData();
    return true;
}

bool Layer::setPostShaderData(const std::vector<BinaryData>& list)
{
    if (!readSets(list, ShaderProperties::PostEffect, mPostEffects))
        return false;
    updateShaderMetaData();
    return true;
}

bool Layer::setDynamicPropertyData(const std::vector<BinaryData>& list)
{
    // The loop below indexes both lists up to kBuiltInSets, so the count must match exactly.
    if (list.size() != size_t(kBuiltInSets)) {
        Util::debuggerBreak("Wrong number of items for dynamic properties");
        return false;
    }
    // Decoded into a temporary list first, so a bad record leaves all the built-in sets as they
    // were.
    SetList read;
    if (!readSets(list, ShaderProperties::BuiltIn, read))
        return false;
    for (int i = 0; i < kBuiltInSets; ++i)
        mBuiltIn[size_t(i)] = *read[size_t(i)];
    // The assignments replaced whole sets, index and layer pointer included, so both are set
    // again.
    updatePointersAndNumbers();
    return true;
}
