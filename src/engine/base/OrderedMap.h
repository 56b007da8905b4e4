#pragma once

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Engine {

/// Lets text-keyed containers be searched with a string_view, without making a string.
struct StringHash {
    using is_transparent = void;

    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

/// For look-ups whose order nobody sees.
template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using StringSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

/// A hash map that is walked in insertion order. Entries never move: adding or erasing one leaves references and
/// iterators to the others good.
template <class Key, class Value,
          class Hash = std::conditional_t<std::is_same_v<Key, std::string>, StringHash, std::hash<Key>>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;

    OrderedMap() = default;
    OrderedMap(OrderedMap&&) noexcept = default;

    OrderedMap(const OrderedMap& other) {
        for (const auto& [key, value] : other) {
            TryAdd(key, value);
        }
    }

    OrderedMap& operator=(OrderedMap other) noexcept {
        entries.swap(other.entries);
        index.swap(other.index);
        return *this;
    }

    /// Adds an entry unless the key is present. Gives the key's value, and whether it is new.
    template <class... Args>
    std::pair<Value&, bool> TryAdd(const Key& key, Args&&... arguments) {
        if (Value* present = Find(key)) {
            return {*present, false};
        }
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                             std::forward_as_tuple(std::forward<Args>(arguments)...));
        index.emplace(key, std::prev(entries.end()));
        return {entries.back().second, true};
    }

    Value& operator[](const Key& key) { return TryAdd(key).first; }

    /// Null when the key is absent.
    template <class Wanted>
    Value* Find(const Wanted& key) {
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->second;
    }

    template <class Wanted>
    const Value* Find(const Wanted& key) const {
        return const_cast<OrderedMap*>(this)->Find(key);
    }

    template <class Wanted>
    bool Contains(const Wanted& key) const {
        return index.contains(key);
    }

    template <class Wanted>
    bool Remove(const Wanted& key) {
        const auto found = index.find(key);
        if (found == index.end()) {
            return false;
        }
        Erase(found->second);
        return true;
    }

    /// Gives the entry after the erased one.
    iterator Erase(iterator entry) {
        index.erase(entry->first);
        return entries.erase(entry);
    }

    /// Erases the entries for which `predicate(key, value)` holds.
    template <class Predicate>
    void RemoveIf(Predicate&& predicate) {
        for (auto entry = begin(); entry != end();) {
            entry = predicate(entry->first, entry->second) ? Erase(entry) : std::next(entry);
        }
    }

    void clear() {
        index.clear();
        entries.clear();
    }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    auto begin() { return entries.begin(); }
    auto end() { return entries.end(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::list<value_type> entries;
    std::unordered_map<Key, iterator, Hash, std::equal_to<>> index;
};

}  // namespace Engine
