#pragma once

#include <utility>
#include <vector>

#include "engine/base/Service.h"

namespace Corvane {

/// Helpers for dictionaries.
struct DictionaryExtensions {
    /// Removes every entry for which `filter(key, value)` holds. The keys are gathered first and removed afterwards,
    /// so the filter never sees a dictionary that is changing; the list they are gathered in is kept per key type
    /// from call to call, so that a sweep run every frame allocates nothing.
    template <class Dictionary, class Filter>
    static void RemoveAll(Dictionary& dictionary, Filter&& filter) {
        using Key = typename Dictionary::key_type;
        auto& shared = Engine::Service<SweepList<Key>>();
        // A filter that sweeps another dictionary with the same key type gets a list of its own.
        std::vector<Key> own;
        std::vector<Key>& sweep = shared.inUse ? own : shared.keys;
        const bool wasInUse = std::exchange(shared.inUse, true);
        struct Release {
            ~Release() {
                sweep.clear();
                shared.inUse = wasInUse;
            }
            std::vector<Key>& sweep;
            SweepList<Key>& shared;
            bool wasInUse;
        } release{sweep, shared, wasInUse};

        for (auto& [key, value] : dictionary) {
            if (filter(key, value)) {
                sweep.push_back(key);
            }
        }
        for (const Key& key : sweep) {
            if constexpr (requires { dictionary.erase(key); }) {
                dictionary.erase(key);
            } else {
                dictionary.Remove(key);
            }
        }
    }

private:
    template <class Key>
    struct SweepList {
        std::vector<Key> keys;
        bool inUse = false;
    };
};

}  // namespace Corvane
