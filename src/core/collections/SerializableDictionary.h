#pragma once

#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/object/StoredValue.h"

namespace Corvane {

/// A dictionary that settings documents can hold, as {"data": [{"Key": key, "Value": value}, ...]}. Keys keep their
/// insertion order. A key that the document repeats refuses the document.
template <class K, class V>
class SerializableDictionary : public Engine::OrderedMap<K, V> {
public:
    struct KeyValuePair {
        K Key;
        V Value;
    };

    /// The entries as pairs, in the dictionary's order, ready to be stored.
    void OnBeforeSerialize() {
        data.clear();
        for (const auto& [key, value] : *this) {
            data.push_back({key, value});
        }
    }

    /// Takes the entries from the pairs, which are dropped afterwards. Throws on a repeated key.
    void OnAfterDeserialize() {
        this->clear();
        for (KeyValuePair& pair : data) {
            if (!this->TryAdd(pair.Key, std::move(pair.Value)).second) {
                data.clear();
                Engine::Throw("An item with the same key has already been added.");
            }
        }
        data.clear();
    }

    /// Only between the two calls above.
    std::vector<KeyValuePair> data;
};

}  // namespace Corvane

namespace Engine {

template <class K, class V>
struct StoredValue<Corvane::SerializableDictionary<K, V>> {
    using Dictionary = Corvane::SerializableDictionary<K, V>;
    static constexpr bool kHoldsRefs = StoredValue<V>::kHoldsRefs;  ///< Keys are not searched for refs.

    static void Read(Dictionary& value, const JsonCursor& json, ReferenceResolver& resolver) {
        const JsonCursor pairs = json["data"];
        value.data.resize(pairs.Size());
        for (size_t i = 0; i < value.data.size(); ++i) {
            StoredValue<K>::Read(value.data[i].Key, pairs.At(i)["Key"], resolver);
            StoredValue<V>::Read(value.data[i].Value, pairs.At(i)["Value"], resolver);
        }
        try {
            value.OnAfterDeserialize();
        } catch (const Error& error) {
            json.Fail("{}", error.what());
        }
    }

    static void Copy(Dictionary& to, const Dictionary& from) {
        to.clear();
        for (const auto& [key, element] : from) {
            K copiedKey;
            StoredValue<K>::Copy(copiedKey, key);
            StoredValue<V>::Copy(to[copiedKey], element);
        }
    }

    static void ForEachRef(Dictionary& value, RefVisitor visit) {
        if constexpr (StoredValue<V>::kHoldsRefs) {
            for (auto& entry : value) {
                StoredValue<V>::ForEachRef(entry.second, visit);
            }
        }
    }
};

}  // namespace Engine
