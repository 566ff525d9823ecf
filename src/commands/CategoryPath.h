#pragma once
// Lists of actions grouped by their '|'-separated category paths (the keyboard
// tree, the radial menu editor's action menu): each head of a path is found in or
// added to the map of groups made so far, keyed by the path up to it, and the last
// segment always becomes a new entry.
#include <map>
#include <string>

template <typename Group, typename MakeGroup, typename MakeEntry>
auto parseCategoryRecur(const std::string& path, Group* root, std::map<std::string, Group*>& groups,
                        MakeGroup makeGroup, MakeEntry makeEntry) -> decltype(makeEntry(root, path))
{
    Group* parent = root;
    size_t start = 0;
    for (size_t bar = path.find('|'); bar != std::string::npos; bar = path.find('|', start)) {
        const std::string key = path.substr(0, bar);
        auto found = groups.find(key);
        if (found == groups.end())
            found = groups.emplace(key, makeGroup(parent, path.substr(start, bar - start))).first;
        parent = found->second;
        start = bar + 1;
    }
    if (start >= path.size())
        return {};
    return makeEntry(parent, path.substr(start));
}
