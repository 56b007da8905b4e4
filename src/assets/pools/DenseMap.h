#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvane {

/// A hash map whose values lie in one array, in insertion order, so that the pools' per-frame sweeps walk flat
/// memory. Removing keeps the order of the others.
template <class Key, class Value, class Hash = std::hash<Key>>
class DenseMap {
public:
    Value* Find(const Key& key) {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &entries[found->second].second;
    }

    /// Adds unless present; gives the value.
    Value& Add(const Key& key, Value value) {
        const auto [found, added] = index.emplace(key, entries.size());
        if (added) {
            entries.emplace_back(key, std::move(value));
        }
        return entries[found->second].second;
    }

    bool Remove(const Key& key) {
        const auto found = index.find(key);
        if (found == index.end()) {
            return false;
        }
        const size_t at = found->second;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
        index.erase(found);
        Reindex(at);
        return true;
    }

    /// Asks `predicate(key, value)` about every entry in order, then removes those it chose.
    template <class Predicate>
    void RemoveAll(Predicate&& predicate) {
        chosen.clear();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (predicate(entries[i].first, entries[i].second)) {
                chosen.push_back(i);
            }
        }
        if (chosen.empty()) {
            return;
        }
        size_t kept = 0;
        size_t next = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (next < chosen.size() && chosen[next] == i) {
                index.erase(entries[i].first);
                ++next;
                continue;
            }
            if (kept != i) {
                entries[kept] = std::move(entries[i]);
            }
            ++kept;
        }
        entries.resize(kept);
        Reindex(chosen.front());
    }

    void Clear() {
        entries.clear();
        index.clear();
    }

    size_t Size() const { return entries.size(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }

private:
    void Reindex(size_t from) {
        for (size_t i = from; i < entries.size(); ++i) {
            index[entries[i].first] = i;
        }
    }

    std::vector<std::pair<Key, Value>> entries;
    std::unordered_map<Key, size_t, Hash> index;
    std::vector<size_t> chosen;  ///< Kept between sweeps, so that sweeping allocates nothing.
};

}  // namespace Corvane
