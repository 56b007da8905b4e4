#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Random.h"

namespace Game {

/// List and text helpers of the game. The shuffles draw from the runtime's shared generator. Indexes that are out of
/// range throw.
struct MiscUtilities {
    template <class T>
    static void Swap(std::vector<T>& list, int32_t source, int32_t target) {
        std::swap(list[Checked(list, source)], list[Checked(list, target)]);
    }

    /// Fisher-Yates, from the end.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const auto count = static_cast<int32_t>(list.size());
        for (int32_t i = 0; i < count - 1; ++i) {
            Swap(list, count - 1 - i, Engine::Random::Shared().Range(0, count - i));
        }
    }

    /// Shuffles the elements from `startIndex` to `endIndex`, both included, and moves no other.
    template <class T>
    static void PartialShuffle(std::vector<T>& list, int32_t startIndex, int32_t endIndex) {
        if (startIndex >= endIndex) {
            return;
        }
        Checked(list, startIndex);
        Checked(list, endIndex);
        for (int32_t n = endIndex; n > startIndex; --n) {
            Swap(list, n, Engine::Random::Shared().Range(startIndex, n + 1));
        }
    }

    /// Sorts the elements from `startIndex` to `endIndex`, both included, ascending; not stable.
    template <class T>
    static void PartialSort(std::vector<T>& list, int32_t startIndex, int32_t endIndex) {
        for (int32_t i = startIndex; i <= endIndex; ++i) {
            for (int32_t j = i + 1; j <= endIndex; ++j) {
                if (list[Checked(list, j)] < list[Checked(list, i)]) {
                    Swap(list, i, j);
                }
            }
        }
    }

    /// The first index of an equal element, or -1.
    template <class T>
    static int32_t FindIndex(const std::vector<T>& list, const T& element) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == element) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }

    /// The block from the first `begin` after `header` to its matching `end`, both included, counting nested pairs.
    /// A missing header, a missing `begin` or a pair that does not close logs an error and gives empty text.
    static std::string GetContentInBracket(std::string_view content, std::string_view header, char begin, char end);

private:
    template <class T>
    static size_t Checked(const std::vector<T>& list, int32_t index) {
        return Engine::CheckedIndex(index, list.size());
    }
};

}  // namespace Game
