/*
 * Keeps caches beside the cel and layer tables: a set of cel ids, a count per layer type and a
 * list of cels per layer. The tally and the lists are built from the table at the first query;
 * edits then adjust them in place, and edits made before that do nothing. A cel list that finds an
 * edit at odds with what it holds forgets everything, so the next query groups the table again.
 */
#include "document/TableIndexes.h"

#include "document/Cel.h"
#include "document/Layer.h"

#include <algorithm>
#include <cstddef>

namespace {
// With 10 cels in the table, the id set is rebuilt once it holds more than 84 ids.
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
    // A type outside 0 to 4 counts as 0, just as countTable() and step() pass over it.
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

const std::vector<Cel*>& CelsByLayer::cels(const std::vector<Cel*>& table, int layer)
{
    static const std::vector<Cel*> none;
    if (!mKnown) {
        mLists = group(table);
        mKnown = true;
    }
    // Asking makes no list. The reference returned can point into the index, so a later edit or
    // rebuild may invalidate it.
    const std::vector<Cel*>* own = list(layer, false);
    return own ? *own : none;
}

void CelsByLayer::add(Cel* cel)
{
    if (std::vector<Cel*>* own = mKnown ? list(cel->mProperties.layer, true) : nullptr)
        own->push_back(cel);
}

void CelsByLayer::remove(const Cel* cel)
{
    std::vector<Cel*>* own = mKnown ? list(cel->mProperties.layer, false) : nullptr;
    if (!own)
        return;
    const auto it = std::find(own->begin(), own->end(), cel);
    if (it == own->end())
        return forget();
    own->erase(it);
}

void CelsByLayer::move(Cel* cel, int from)
{
    if (!mKnown || from == cel->mProperties.layer)
        return;
    std::vector<Cel*>* old = list(from, false);
    const auto it = old ? std::find(old->begin(), old->end(), cel) : std::vector<Cel*>::iterator();
    if (!old || it == old->end())
        return forget();
    // The erase comes first because making the new list may resize mLists and leave old dangling.
    old->erase(it);
    if (std::vector<Cel*>* own = list(cel->mProperties.layer, true)) {
        const auto byNumber = [](const Cel* a, const Cel* b) { return a->mIndex < b->mIndex; };
        // Keeps table order: a cel numbered 7 joining 2, 5 and 9 goes in before 9.
        own->insert(std::upper_bound(own->begin(), own->end(), cel, byNumber), cel);
    }
}

void CelsByLayer::dropLayer(int layer)
{
    if (!mKnown)
        return;
    const std::vector<Cel*>* own = list(layer, false);
    if (own && !own->empty())
        return forget();
    // Dropping layer 2 erases slot 3, and the list of the former layer 3 moves into it.
    if (own)
        mLists.erase(mLists.begin() + std::ptrdiff_t(layer + 1));
}

bool CelsByLayer::agreesWith(const std::vector<Cel*>& table) const
{
    if (!mKnown)
        return true;
    std::vector<std::vector<Cel*>> kept = mLists;
    // Removing or moving cels can leave empty lists at the end, which group() never makes.
    while (!kept.empty() && kept.back().empty())
        kept.pop_back();
    return kept == group(table);
}

// The table's cels by layer; no list past the last one that holds a cel.
std::vector<std::vector<Cel*>> CelsByLayer::group(const std::vector<Cel*>& table)
{
    std::vector<std::vector<Cel*>> lists;
    for (Cel* cel : table) {
        const int l = cel->mProperties.layer;
        if (l < -1)
            continue;
        // Layer -1 uses slot 0, so a cel on layer 3 needs five lists.
        if (size_t(l + 1) >= lists.size())
            lists.resize(size_t(l + 2));
        lists[size_t(l + 1)].push_back(cel);
    }
    return lists;
}

std::vector<Cel*>* CelsByLayer::list(int layer, bool make)
{
    if (layer < -1)
        return nullptr;
    if (size_t(layer + 1) >= mLists.size()) {
        if (!make)
            return nullptr;
        mLists.resize(size_t(layer + 2));
    }
    return &mLists[size_t(layer + 1)];
}
