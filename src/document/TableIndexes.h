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

// Each layer's cels in cel-table order, kept by the edits that add a cel at the
// table's end, take one out, move one to another layer or drop an empty layer;
// whatever else may change the cels' layers or the table's order forgets it, and
// the next ask groups the table. Cels of no layer (below -1) are in no list.
class CelsByLayer {
public:
    // The cels of layer (from -1), in table order.
    const std::vector<Cel*>& cels(const std::vector<Cel*>& table, int layer);
    // The cel was just put at the table's end.
    void add(Cel* cel);
    // The cel is leaving the table.
    void remove(const Cel* cel);
    // The cel's layer was from; its table number says where it goes among its new layer's.
    void move(Cel* cel, int from);
    // Layer left without cels; the cels of the layers above it are now one lower.
    void dropLayer(int layer);
    void forget() { mKnown = false; }
    // False when the index is kept and differs from the table.
    bool agreesWith(const std::vector<Cel*>& table) const;

private:
    static std::vector<std::vector<Cel*>> group(const std::vector<Cel*>& table);
    std::vector<Cel*>* list(int layer, bool make);
    std::vector<std::vector<Cel*>> mLists; // by layer + 1
    bool mKnown = false;
};
