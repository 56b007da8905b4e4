#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Corvane {

/// Compares lists by their contents, for lists used as dictionary keys: serves as both the hash and the equality
/// of an unordered map. The hash ignores the order of the elements; equality does not.
template <class T>
struct ListComparer {
    static const ListComparer& Default() {
        static const ListComparer comparer;
        return comparer;
    }

    bool Equals(std::span<const T> x, std::span<const T> y) const {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
    }

    /// The exclusive-or of the elements' hashes; 0 for an empty list.
    size_t GetHashCode(std::span<const T> list) const {
        size_t hash = 0;
        for (const T& element : list) {
            hash ^= std::hash<T>()(element);
        }
        return hash;
    }

    bool operator()(const std::vector<T>& x, const std::vector<T>& y) const { return Equals(x, y); }
    size_t operator()(const std::vector<T>& list) const { return GetHashCode(list); }
};

/// A dictionary key of a text and a number.
struct String_Int_Key {
    std::string strValue;
    int32_t intValue = 0;
};

/// Hash and equality of String_Int_Key, for unordered maps. Texts compare exactly.
struct String_Int_Comparer {
    static const String_Int_Comparer& Default() {
        static const String_Int_Comparer comparer;
        return comparer;
    }

    bool Equals(const String_Int_Key& x, const String_Int_Key& y) const {
        return x.intValue == y.intValue && x.strValue == y.strValue;
    }

    size_t GetHashCode(const String_Int_Key& key) const {
        return std::hash<std::string>()(key.strValue) ^ static_cast<size_t>(static_cast<uint32_t>(key.intValue));
    }

    bool operator()(const String_Int_Key& x, const String_Int_Key& y) const { return Equals(x, y); }
    size_t operator()(const String_Int_Key& key) const { return GetHashCode(key); }
};

}  // namespace Corvane
