// Indexes over the document's tables that spare a structural edit a scan of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

class Cel;
class Layer;

// The ids of the cel table's cels, and perhaps of some that have left it: an id
// it lacks is no table cel's, an id it holds is to be confirmed against the table.
class CelIdIndex {
public:
    bool mayHold(uint32_t id) const { return mIds.count(id) > 0; }
    // Once the ids of departed cels outnumber the table's, the index starts again from the table.
    void add(uint32_t id, const std::vector<Cel*>& table);
    void reset(const std::vector<Cel*>& table);

private:
    std::unordered_set<uint32_t> mIds;
};

// How many layers of each type the layer table holds, kept by the edits that add
// or remove a layer; whatever else may change the table's types forgets it, and
// the next count counts the table.
class LayerTypeTally {
public:
    int count(const std::vector<Layer*>& table, int type);
    void add(int type) { step(type, 1); }
    void remove(int type) { step(type, -1); }
    void forget() { mKnown = false; }
    // False when the tally is kept and differs from the table.
    bool agreesWith(const std::vector<Layer*>& table) const;

private:
    static constexpr int kTypes = 5;
    static std::array<int, kTypes> countTable(const std::vector<Layer*>& table);
    void step(int type, int delta);
    std::array<int, kTypes> mCounts{};
    bool mKnown = false;
};
