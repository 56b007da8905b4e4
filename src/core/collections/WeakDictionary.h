#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/OrderedMap.h"
#include "engine/object/Ref.h"

namespace Corvane {
namespace Detail {

/// How a value is held weakly: an engine object by a WeakRef, which does not keep an asset loaded and dies with its
/// object; anything else by a weak_ptr.
template <class V, bool = std::is_base_of_v<Engine::Object, V>>
struct WeakHolding {
    using Strong = Engine::Ref<V>;
    using Weak = Engine::WeakRef<V>;
    static Strong Lock(const Weak& weak) { return weak.Lock() ? weak.Lock() : Strong(); }
};

template <class V>
struct WeakHolding<V, false> {
    using Strong = std::shared_ptr<V>;
    using Weak = std::weak_ptr<V>;
    static Strong Lock(const Weak& weak) { return weak.lock(); }
};

}  // namespace Detail

/// A dictionary whose values are held weakly. An entry whose object has gone stays, dead, until it is removed or
/// GC sweeps it. Keys keep their insertion order. Main thread only.
template <class K, class V>
class WeakDictionary {
public:
    using Strong = typename Detail::WeakHolding<V>::Strong;
    using Weak = typename Detail::WeakHolding<V>::Weak;

    /// The live object, or empty for a dead entry; throws for a missing key.
    Strong operator[](const K& key) const {
        const Weak* entry = dict.Find(key);
        if (!entry) {
            Engine::Throw("The given key was not present in the dictionary.");
        }
        return Detail::WeakHolding<V>::Lock(*entry);
    }

    void Set(const K& key, const Strong& value) { Add(key, value); }

    /// Throws "key exists" when the key holds a live object; a dead entry takes the new value.
    void Add(const K& key, const Strong& value) {
        if (Weak* entry = dict.Find(key)) {
            if (Detail::WeakHolding<V>::Lock(*entry)) {
                Engine::Throw("key exists");
            }
            *entry = Weak(value);
            return;
        }
        dict.TryAdd(key, Weak(value));
    }

    /// False, with `value` emptied, for a missing key or a dead entry.
    bool TryGetValue(const K& key, Strong& value) const {
        const Weak* entry = dict.Find(key);
        value = entry ? Detail::WeakHolding<V>::Lock(*entry) : Strong();
        return static_cast<bool>(value);
    }

    /// Dead entries count.
    bool ContainsKey(const K& key) const { return dict.Contains(key); }

    bool Remove(const K& key) { return dict.Remove(key); }
    void TryRemove(const K& key) { dict.Remove(key); }

    size_t Count() const { return dict.size(); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(dict.size());
        for (const auto& entry : dict) {
            keys.push_back(entry.first);
        }
        return keys;
    }

    /// One per key, in the order of Keys: the live object or empty.
    std::vector<Strong> Values() const {
        std::vector<Strong> values;
        values.reserve(dict.size());
        for (const auto& entry : dict) {
            values.push_back(Detail::WeakHolding<V>::Lock(entry.second));
        }
        return values;
    }

    /// Removes the dead entries.
    void GC() {
        dict.RemoveIf([](const K&, const Weak& weak) { return !Detail::WeakHolding<V>::Lock(weak); });
    }

private:
    Engine::OrderedMap<K, Weak> dict;
};

}  // namespace Corvane
