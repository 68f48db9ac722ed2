// The nodes of a map of key names, kept when the map is cleared for the names set again
// next: a model built again and again sets the same few dozen names each time, and each
// would otherwise cost an allocation and a free per build.
#pragma once

#include <utility>
#include <vector>

namespace rigbeam {

template <class Map>
class RecycledMapNodes {
public:
    RecycledMapNodes() = default;
    // Spare nodes are this container's own memory: a copy starts without any.
    RecycledMapNodes(const RecycledMapNodes&) {}
    RecycledMapNodes& operator=(const RecycledMapNodes&) { return *this; }

    // Empties the map, keeping its nodes.
    void Clear(Map& map)
    {
        spare.reserve(spare.size() + map.size());
        while (!map.empty())
            spare.push_back(map.extract(map.begin()));
    }

    // map[key] = value, in a kept node where a new one is needed.
    template <class Value>
    void Set(Map& map, const typename Map::key_type& key, Value&& value)
    {
        const auto at = map.lower_bound(key);
        if (at != map.end() && !map.key_comp()(key, at->first)) {
            at->second = std::forward<Value>(value);
            return;
        }
        if (spare.empty()) {
            map.emplace_hint(at, key, std::forward<Value>(value));
            return;
        }
        typename Map::node_type node = std::move(spare.back());
        spare.pop_back();
        node.key() = key;
        node.mapped() = std::forward<Value>(value);
        map.insert(at, std::move(node));
    }

private:
    std::vector<typename Map::node_type> spare;
};

} // namespace rigbeam
