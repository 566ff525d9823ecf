// The layer tree: links by number, renumbering, the integrity check, panel rows,
// drawing order, cels by frame, clipping, visibility and names.
#include "document/Layer.h"

#include "document/Cel.h"
#include "document/CelDocument.h"
#include "document/PreviewIcon.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cstdio>

namespace {
// The layer of a number from the table, without a report for a bad number.
Layer* layerInTable(int n)
{
    // -1 is the root's number and therefore valid, so the accepted range runs from -1 to the layer
    // count minus 1.
    return n >= -1 && n < celDocument().getLayerCount() ? celDocument().getLayer(n) : nullptr;
}

// The parent fills the low 32 bits and the index the high ones. The uint32_t cast keeps a parent
// of -1 from spreading its sign into the index half: parent -1 at index 0 gives 4294967295, which
// stays distinct from the -1 that getParentSpot returns for no spot. Parent 3 at index 2 gives
// 8589934595.
int64_t packSpot(int parent, int index)
{
    return int64_t(uint32_t(parent)) | (int64_t(index) << 32);
}

std::string debugName(const void* p)
{
    return Util::SillyName(reinterpret_cast<unsigned long>(p));
}

// Walks to the root; a longer walk than the table allows is a cycle.
constexpr int kMaxWalk = Layer::kMaxLayers + 1;

// Children come first, in list order, and the layer follows them, so a group stands after its
// contents. A root with children 0 and 2, where group 2 holds 1, gives 0, 1, 2, -1. A collapsed
// group adds only itself unless all is set, and masks do not appear because mChildren does not
// hold them.
void appendOrder(const Layer* layer, bool all, int depth, std::vector<int>& order)
{
    const bool group = layer->mType == Layer::LayerGroup || layer->mType == Layer::LayerRoot;
    // The depth limit ends the recursion if the child links form a cycle.
    if (group && (layer->expanded || all) && depth < kMaxWalk) {
        for (int child : layer->mChildren) {
            if (const Layer* c = layerInTable(child))
                appendOrder(c, all, depth + 1, order);
        }
    }
    order.push_back(layer->mNumber);
}
} // namespace

// Null means the root itself, a parent number outside the table, or a mask its parent does not
// acknowledge. Walks up the tree use null as their end.
Layer* Layer::getParentLayer() const
{
    if (mType == LayerRoot)
        return nullptr;
    if (mParent == -1)
        return celDocument().getLayer(-1);
    Layer* parent = layerInTable(mParent);
    if (!parent) {
        std::printf("Invalid parent layer for %s\n", debugName(this).c_str());
        return nullptr;
    }
    // A mask's parent is the layer it masks, and the link counts only if that layer names this
    // mask in return.
    if (mType == LayerMask && parent->getMaskLayer() != this)
        return nullptr;
    return parent;
}

// A mask cannot have a mask of its own, so its maskLayer value is ignored.
Layer* Layer::getMaskLayer() const
{
    if (mType == LayerMask || mStatic.maskLayer == -1)
        return nullptr;
    return celDocument().getLayer(mStatic.maskLayer);
}

// Index 0 is the bottom of the stack. A mask gets -1 even with a valid parent, because it is
// linked through maskLayer and not through mChildren.
int Layer::indexInParent() const
{
    const Layer* parent = getParentLayer();
    if (!parent)
        return -1;
    auto it = std::find(parent->mChildren.begin(), parent->mChildren.end(), mNumber);
    return it == parent->mChildren.end() ? -1 : int(it - parent->mChildren.begin());
}

// Confirms a position the caller already knows, which saves the search through the parent's list.
// Masks are in no list and give false.
bool Layer::listedAt(const Layer& parent, int index) const
{
    return mType != LayerMask && index >= 0 && index < int(parent.mChildren.size()) &&
           parent.mChildren[size_t(index)] == mNumber;
}

int64_t Layer::getParentSpot() const
{
    // A mask has no index, so it reports its owner with index 0.
    if (mType == LayerMask)
        return packSpot(mParent, 0);
    const Layer* parent = getParentLayer();
    if (!parent)
        return -1;
    if (!parent->isGroupOrRoot())
        Util::debuggerBreak("I think we have the wrong parent.  This one's infertile...");
    const int index = indexInParent();
    if (index < 0) {
        Util::debuggerBreak("Didn't find me in parent\n");
        return -1;
    }
    return packSpot(mParent, index);
}

Layer* Layer::getChildLayer(int i) const
{
    if (!isGroupOrRoot()) {
        Util::debuggerBreak("Requesting children from non-group layer\n");
        return nullptr;
    }
    if (i < 0 || i >= int(mChildren.size())) {
        Util::debuggerBreak("Requesting invalid layer child\n");
        return nullptr;
    }
    return layerInTable(mChildren[size_t(i)]);
}

int Layer::getDecendentCount() const
{
    if (!isGroupOrRoot())
        return 0;
    std::vector<int> order;
    // Passes all as true so that the contents of collapsed groups count too. The layer itself ends
    // the list and is subtracted below.
    appendOrder(this, true, 0, order);
    return int(order.size()) - 1;
}

// An empty group gives 0, a group of plain layers 1, and a group holding such a group 2.
int Layer::getDecendentDepth() const
{
    if (!isGroupOrRoot() || mChildren.empty())
        return 0;
    int deepest = 0;
    for (int child : mChildren) {
        // Testing against this stops a group that lists itself from recursing forever.
        if (const Layer* c = layerInTable(child); c && c != this)
            deepest = std::max(deepest, c->getDecendentDepth());
    }
    return 1 + deepest;
}

// The root counts as an ancestor: a layer directly under it has depth 1, the root itself 0.
int Layer::getAncestorDepth() const
{
    int depth = 0;
    for (const Layer* p = getParentLayer(); p && depth < kMaxWalk; p = p->getParentLayer())
        ++depth;
    return depth;
}

// A layer is not its own ancestor. The root answers true for any other layer without walking.
bool Layer::isAncestorOf(const Layer* other) const
{
    if (!other || other == this)
        return false;
    if (mType == LayerRoot)
        return true;
    int steps = 0;
    for (const Layer* p = other->getParentLayer(); p; p = p->getParentLayer()) {
        if (p == this)
            return true;
        if (p->mType == LayerRoot)
            return false;
        // A parent chain longer than the table can hold must be a cycle, so the walk gives up.
        if (++steps >= kMaxLayers) {
            Util::debuggerBreak("Got in a circle in isAncestorOf ):");
            return false;
        }
    }
    return false;
}

bool Layer::isAncestorOf(LayerRow* row)
{
    if (!row || row == this)
        return false;
    // A row that is not a layer, such as a property row, counts as inside the layer it belongs to.
    if (row->getLayer() == this)
        return true;
    Layer* layer = row->asLayer();
    // The cast picks the const Layer* overload; a plain Layer* would fit both overloads equally
    // well and not compile. The mParent test also accepts a mask that this layer does not
    // acknowledge, which the walk would miss.
    return layer && (layer->mParent == mNumber || isAncestorOf(static_cast<const Layer*>(layer)));
}

// Erasing first turns adding a present child into a move, and index counts positions after that
// removal: with 4, 7, 9, adding 4 at index 1 gives 7, 4, 9. An index outside the list appends at
// the top of the stack. The child's mParent is not set here, so the caller has to keep it in step.
void Layer::addChild(int number, int index)
{
    mChildren.erase(std::remove(mChildren.begin(), mChildren.end(), number), mChildren.end());
    if (index >= 0 && index < int(mChildren.size()))
        mChildren.insert(mChildren.begin() + index, number);
    else
        mChildren.push_back(number);
}

// Unlinks one side only: the child's mParent keeps its old value. The order of the remaining
// children does not change.
void Layer::removeChild(int number)
{
    std::string children;
    for (int child : mChildren)
        children += std::to_string(child) + " ";
    Loggin::instance()(LOG_ECHO, "Removing child %i from parent %i...we have %s\n", number, mNumber, children.c_str());
    if (!isGroupOrRoot()) {
        Util::debuggerBreak("Trying to remove a child from a non-group layer");
        return;
    }
    auto it = std::find(mChildren.begin(), mChildren.end(), number);
    if (it == mChildren.end()) {
        Util::debuggerBreak("Couldn't find chile to remove\n");
        return;
    }
    mChildren.erase(it);
}

// Shifts this layer's number by d and corrects the links that name it: the children's mParent, the
// parent's list or maskLayer, and the mask's mParent. With d 1, layer 3 in a parent list of 1, 3
// turns it into 1, 4. The layer's own maskLayer is not touched; it moves when the mask itself is
// shifted.
void Layer::deltaNum(int d)
{
    if (mType == LayerRoot) {
        Util::debuggerBreak("Can't delta the root!\n");
        return;
    }
    for (int child : mChildren) {
        if (Layer* c = layerInTable(child))
            c->mParent += d;
    }
    Layer* mask = getMaskLayer();
    if (Layer* parent = getParentLayer()) {
        bool found = false;
        if (mType == LayerMask) {
            // Compared before the shift, because afterwards the owner's maskLayer would no longer
            // equal the old number.
            found = parent->mStatic.maskLayer == mNumber;
            parent->mStatic.maskLayer += d;
        } else {
            if (!parent->isGroupOrRoot()) {
                Loggin::instance()(LOG_ECHO, "Parent:  %s\n", parent->getDescription().c_str());
                Util::debuggerBreak("Parent of layer %i isn't a group!", mNumber);
            }
            for (int& child : parent->mChildren) {
                if (child == mNumber) {
                    child += d;
                    found = true;
                }
            }
        }
        if (!found) {
            Loggin::instance()(LOG_ECHO, "Parent:  %s\n", parent->getDescription().c_str());
            Util::debuggerBreak("Deltanumming, and layer %i wasn't found in its parent(%i)", mNumber, mParent);
        }
    } else {
        Util::debuggerBreak("A layer should probably always have a parent\n");
    }
    // The mask is absent from mChildren, so the loop over the children did not reach it.
    if (mask)
        mask->mParent += d;
    // Comes last, since the searches above compare against the old number.
    mNumber += d;
}

// Reports the first problem found and then stops looking. knownIndex is only a hint for the
// layer's position in its parent: a right one skips the search, a wrong one costs that search but
// does not fail the check.
bool Layer::checkIntegrity(int knownIndex)
{
    std::string problem;
    int level = LOG_WARN;
    Layer* mask = getMaskLayer();
    Layer* parent = getParentLayer();
    if (celDocument().getLayer(mNumber) != this) {
        problem = Util::swf("Layer %i's number is incorrect\n", mNumber);
    } else if (mask && mask->getParentLayer() != this) {
        // Also catches a mask whose parent number is bad, since getParentLayer then returns null.
        problem = Util::swf("Layer %i:  Mask layer isn't hooked up properly\n", mNumber);
    } else if (mask && mask->mType != LayerMask) {
        problem = "Mask layer doesn't identify as such\n";
    } else if (mType != LayerMask && mStatic.maskLayer != -1 && !mask) {
        problem = "Sublayer not found\n";
    } else if (mask && mask->mParent != mNumber) {
        problem = "Sublayer isn't parented propertly\n";
    } else if (!parent && mNumber != -1 && mType != LayerMask) {
        problem = Util::swf("Can't find parent for layer %i\n", mNumber);
        level = LOG_ECHO;
    } else if (parent && mNumber != -1 && !listedAt(*parent, knownIndex) && getParentSpot() == -1) {
        problem = Util::swf("Layer %i doesn't have a proper home\n", mNumber);
    }
    for (size_t i = 0; problem.empty() && i < mChildren.size(); ++i) {
        const Layer* child = layerInTable(mChildren[i]);
        if (!child)
            Util::debuggerBreak("Bad child layer");
        else if (child->mParent != mNumber)
            problem = Util::swf("My own child doesn't know me (layer %i)\n", mNumber);
    }
    // Each property set points back to its layer, and that pointer must name this object.
    for (int r = 0; problem.empty() && r < getPropertyCount(); ++r) {
        const ShaderProperties* p = getProperty(r);
        if (!p || p->layer != this)
            problem = "Layer property isn't hooked up properly\n";
    }
    if (problem.empty())
        return true;
    Loggin::instance()(level, "%s", problem.c_str());
    Util::debuggerBreak("Layer %i failed integrity check", mNumber);
    return false;
}

// Must agree with getChildRow. An unflattened group shows its property root and its children;
// anything else shows its property sets and, if present, its mask.
int Layer::getNumRows(bool flat) const
{
    if (isGroupOrRoot() && !flat)
        return int(mChildren.size()) + 1;
    return getPropertyCount() + (getMaskLayer() ? 1 : 0);
}

LayerRow* Layer::getChildRow(int r, bool flat)
{
    if (isGroupOrRoot() && !flat) {
        const int n = int(mChildren.size());
        if (r == 0)
            return &mPropertyRoot;
        // Rows run from the top down while mChildren runs from the bottom up. With three children,
        // row 1 is mChildren[2] and row 3 is mChildren[0].
        return r >= 1 && r <= n ? layerInTable(mChildren[size_t(n - r)]) : nullptr;
    }
    if (Layer* mask = getMaskLayer()) {
        if (r == 0)
            return mask;
        // The mask occupies row 0, so the property sets begin one row later.
        --r;
    }
    return r >= 0 && r < getPropertyCount() ? getProperty(r) : nullptr;
}

int Layer::getRow() const
{
    if (mType == LayerRoot)
        return -1;
    const Layer* parent = getParentLayer();
    if (!parent) {
        Util::debuggerBreak("Non-root layer has no parent!");
        return -1;
    }
    const int index = indexInParent();
    // The reverse of getChildRow: of three children, index 2 gives row 1. The result is never 0,
    // since that row belongs to the group's property root.
    return index < 0 ? -1 : int(parent->mChildren.size()) - index;
}

std::vector<int> getOrder(const Layer* layer, bool all)
{
    std::vector<int> order;
    if (layer)
        appendOrder(layer, all, 0, order);
    return order;
}

// Steps through the whole tree in getOrder's sequence, so the result can be the parent group or a
// layer of another group. The topmost layer is followed by the root, and the root by null.
// visibleOnly refers to collapsed groups, not to the visible setting; a layer inside a collapsed
// group is not found then and gives null.
LayerRow* Layer::getNextSibling(bool visibleOnly) const
{
    const std::vector<int> order = getOrder(celDocument().getLayer(-1), !visibleOnly);
    auto it = std::find(order.begin(), order.end(), mNumber);
    if (order.size() < 2 || it == order.end() || it + 1 == order.end())
        return nullptr;
    return layerInTable(*(it + 1));
}

// The mirror of getNextSibling: for an expanded group with children it gives the topmost child,
// and for the first layer in the order null.
LayerRow* Layer::getPreviousSibling(bool visibleOnly) const
{
    const std::vector<int> order = getOrder(celDocument().getLayer(-1), !visibleOnly);
    auto it = std::find(order.begin(), order.end(), mNumber);
    if (order.size() < 2 || it == order.end() || it == order.begin())
        return nullptr;
    return layerInTable(*(it - 1));
}

Cel* Layer::getCelAtFrame(int f) const
{
    return hasCels() && f >= 0 && f < int(mFrames.size()) ? mFrames[size_t(f)].cel : nullptr;
}

Cel* Layer::getKeyCelAtFrame(int f) const
{
    Cel* cel = getCelAtFrame(f);
    // getCelAtFrame has already checked the range, so a non-null cel makes the index valid.
    return cel && mFrames[size_t(f)].isKey ? cel : nullptr;
}

// Follows the order of mCels, not the timeline. An unknown cel and the last one both give null.
Cel* Layer::nextCel(Cel* c) const
{
    if (!hasCels())
        return nullptr;
    auto it = std::find(mCels.begin(), mCels.end(), c);
    return it == mCels.end() || it + 1 == mCels.end() ? nullptr : *(it + 1);
}

// The list is rebuilt only when it is marked stale. The pointer leads into the cel itself, so it
// must not outlive the cel.
std::map<uint32_t, int32_t>* Layer::getColorList(int f)
{
    Cel* cel = getCelAtFrame(f);
    if (!cel)
        return nullptr;
    if (cel->mColorListStale)
        cel->doColorListUpdate();
    return &cel->mColorList;
}

int Layer::getColorCount(int f)
{
    Cel* cel = getCelAtFrame(f);
    if (!cel)
        return 0;
    if (cel->mColorCountStale)
        cel->doColorCountUpdate();
    return cel->mColorCount;
}

// Searches downwards for the nearest layer that is not clipped itself, so a run of clipped layers
// shares one base: with 10, 11, 12 and the last two clipped, both give 10. A layer that is not
// clipped, or has nothing beneath it, gives -1.
int Layer::getClippingLayerNum() const
{
    if (mType == LayerRoot || mType == LayerMask || !mStatic.clipped)
        return -1;
    const Layer* parent = getParentLayer();
    const int index = indexInParent();
    if (!parent || index <= 0)
        return -1;
    for (int i = index - 1; i >= 0; --i) {
        const int n = parent->mChildren[size_t(i)];
        const Layer* below = layerInTable(n);
        if (below && !below->mStatic.clipped && below->mType < 5)
            return n;
    }
    // No base was found, so the direct neighbour below serves, even if it is clipped too.
    return parent->mChildren[size_t(index) - 1];
}

// Nothing on this layer records that others clip to it, so each sibling is asked for its base. The
// cost grows with the size of the group.
bool Layer::isClippingMask() const
{
    ScopedBlock block("isClippingMask");
    // The root has to leave here, because the missing parent below is treated as an error.
    if (mType == LayerAdjustment || mType == LayerRoot || mType > LayerMask)
        return false;
    const Layer* parent = getParentLayer();
    if (!parent) {
        Util::debuggerBreak("No parent layer on an on-root layer....");
        return false;
    }
    return std::any_of(parent->mChildren.begin(), parent->mChildren.end(), [this](int n) {
        const Layer* sibling = layerInTable(n);
        return sibling && sibling != this && sibling->getClippingLayerNum() == mNumber;
    });
}

// A hidden ancestor hides everything inside it, so the whole chain must be visible. A mask is
// checked through the layer it masks.
bool Layer::isVisible() const
{
    int steps = 0;
    for (const Layer* l = this; l && steps < kMaxWalk; l = l->getParentLayer(), ++steps) {
        if (!l->mStatic.visible)
            return false;
    }
    return true;
}

// Lists from the inside out: visible adjustment layers above this one, nearest first, then the
// parent if it has post effects, then whatever affects the parent. Callers can rely on that order.
std::vector<Layer*> Layer::getPostAffectors() const
{
    std::vector<Layer*> affectors;
    Layer* parent = getParentLayer();
    if (mType == LayerRoot || !parent)
        return affectors;
    const int index = indexInParent();
    // The sum is formed as an int before the cast, so an index of -1 starts the loop at 0 instead
    // of wrapping round.
    for (size_t i = size_t(index + 1); i < parent->mChildren.size(); ++i) {
        Layer* above = layerInTable(parent->mChildren[i]);
        if (above && above->mType == LayerAdjustment && !above->mPostEffects.empty() && above->mStatic.visible)
            affectors.push_back(above);
    }
    if (!parent->mPostEffects.empty())
        affectors.push_back(parent);
    const std::vector<Layer*> further = parent->getPostAffectors();
    affectors.insert(affectors.end(), further.begin(), further.end());
    return affectors;
}

// Replaces the characters that separate paths, so "a/b:c" becomes "a-b-c". An empty name stays
// empty.
std::string Layer::sanitizedName() const
{
    std::string name = mStatic.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == ':' || c == '\\'; }, '-');
    return name;
}

std::string Layer::getDescription() const
{
    std::string text = Util::swf("%i:  ", mNumber) + mStatic.name + " (" + nameForLayerType(mType) + ") " +
                       Util::swf("P: %i.  ", mParent);
    if (isGroupOrRoot()) {
        text += "Children:  ";
        for (int child : mChildren)
            text += Util::swf("%i ", child);
    }
    return text + "  Ptr = " + debugName(this) + "  ";
}

PreviewIcon Layer::getLayerIconPreview() const
{
    // The clamp must precede the cast, since a negative frame would become a huge index.
    const size_t frame = size_t(std::clamp(celDocument().getCurrentFrame(), 0, kFrames - 1));
    return frame < mIcons.size() ? mIcons[frame] : PreviewIcon();
}

// The icons are made at the timeline's size with the first picture; until then, and
// without a timeline, every frame has none.
void Layer::setIconPreview(int frame, const ImageData& image)
{
    const QMath::IVec2 size = Util::layerIconSize();
    if (frame < 0 || frame >= kFrames || size.x < 1 || size.y < 1 || (mIcons.empty() && !image.hasPixels()))
        return;
    mIcons.resize(size_t(kFrames));
    ImageData source = image;
    mIcons[size_t(frame)].updateFromData(source, size);
}
