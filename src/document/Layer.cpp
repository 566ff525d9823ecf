// Making, copying and destroying layers; a layer as a row of the layer tree.
#include "document/Layer.h"

#include "document/PreviewIcon.h"

#include <algorithm>

namespace {

// Made on first use and never destroyed, so that layers destroyed during the
// process's exit still find it.
std::vector<Layer::Observer*>& observers()
{
    static auto* list = new std::vector<Layer::Observer*>;
    return *list;
}

} // namespace

void Layer::addObserver(Observer* observer)
{
    observers().push_back(observer);
}

void Layer::removeObserver(Observer* observer)
{
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

void Layer::tellObserversReleased() const
{
    for (Observer* observer : observers())
        observer->layerReleased(*this);
}

Layer::Layer(LayerType type)
    : mType(type)
{
    expanded = type == LayerGroup || type == LayerRoot;
    initBuiltInProperties();
    getPropertiesForBlendShader(mStatic.blendMode);
    updatePointersAndNumbers();
}

Layer::Layer(const Layer& other) : LayerRow(other), mType(other.mType)
{
    *this = other;
}

Layer& Layer::operator=(const Layer& other)
{
    if (this == &other)
        return *this;
    LayerRow::operator=(other);
    mCels = other.mCels;
    mFrames = other.mFrames;
    mIcons = other.mIcons;
    mNumber = other.mNumber;
    mStatic = other.mStatic;
    mType = other.mType;
    mParent = other.mParent;
    mChildren = other.mChildren;
    mBuiltIn = other.mBuiltIn;
    mBlendSets = other.mBlendSets;
    mPostEffects = other.mPostEffects;
    mDynamic = other.mDynamic;
    // What others keep for a layer belongs to that one; a copy builds its own.
    tellObserversReleased();
    // Rows held by value point back at this layer; the shared sets keep pointing at
    // their first owner until cloneProperties() gives this layer its own.
    mPropertyRoot.layer = this;
    for (int i = 0; i < kBuiltInSets; ++i) {
        mBuiltIn[size_t(i)].layer = this;
        mBuiltIn[size_t(i)].index = i;
    }
    return *this;
}

Layer::~Layer()
{
    tellObserversReleased();
}

std::string Layer::nameForLayerType(int type)
{
    static const char* const kNames[] = {"Layer", "Adjustment Layer", "Group", "Root", "Layer Mask"};
    return type >= LayerPlain && type <= LayerMask ? kNames[type] : "";
}

bool Layer::hasKeyAtFrame(int frame) const
{
    return getKeyCelAtFrame(frame) != nullptr;
}

Locator Layer::locator(int frame)
{
    if (frame < 0 || frame >= kFrames)
        return Locator(Locator::LayerRowKind, mNumber, frame, -1);
    return Locator(getKeyCelAtFrame(frame) ? Locator::KeyCel : Locator::EmptyCel, mNumber, frame, -1);
}
