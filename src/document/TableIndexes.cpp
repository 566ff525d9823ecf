#include "document/TableIndexes.h"

#include "document/Cel.h"
#include "document/Layer.h"

namespace {
constexpr size_t kSpareIds = 64;
} // namespace

void CelIdIndex::add(uint32_t id, const std::vector<Cel*>& table)
{
    if (mIds.size() > 2 * table.size() + kSpareIds)
        reset(table);
    mIds.insert(id);
}

void CelIdIndex::reset(const std::vector<Cel*>& table)
{
    mIds.clear();
    for (const Cel* cel : table)
        mIds.insert(cel->mUID);
}

int LayerTypeTally::count(const std::vector<Layer*>& table, int type)
{
    if (!mKnown) {
        mCounts = countTable(table);
        mKnown = true;
    }
    return type >= 0 && type < kTypes ? mCounts[size_t(type)] : 0;
}

bool LayerTypeTally::agreesWith(const std::vector<Layer*>& table) const
{
    return !mKnown || mCounts == countTable(table);
}

std::array<int, LayerTypeTally::kTypes> LayerTypeTally::countTable(const std::vector<Layer*>& table)
{
    std::array<int, kTypes> counts{};
    for (const Layer* layer : table) {
        if (layer->mType >= 0 && layer->mType < kTypes)
            ++counts[size_t(layer->mType)];
    }
    return counts;
}

void LayerTypeTally::step(int type, int delta)
{
    if (mKnown && type >= 0 && type < kTypes)
        mCounts[size_t(type)] += delta;
}
