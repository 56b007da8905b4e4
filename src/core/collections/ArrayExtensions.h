#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/object/Ref.h"

namespace Corvane {

/// Helpers for arrays. The shuffles draw from the runtime's shared generator.
struct ArrayExtensions {
    /// Swaps each element with one at a random place of the whole array. Not every order is equally likely.
    template <class T>
    static void Shuffle(std::span<T> array) {
        const auto length = static_cast<int32_t>(array.size());
        for (int32_t i = 0; i < length; ++i) {
            std::swap(array[static_cast<size_t>(i)],
                      array[static_cast<size_t>(Engine::Random::Shared().Range(0, length))]);
        }
    }

    /// The distinct elements, in the order of their first occurrence.
    template <class T>
    static std::vector<T> RemoveDuplicate(std::span<const T> array) {
        std::vector<T> distinct;
        for (const T& element : array) {
            if (std::find(distinct.begin(), distinct.end(), element) == distinct.end()) {
                distinct.push_back(element);
            }
        }
        return distinct;
    }

    /// Each element that is a Target stays; every other one becomes empty.
    template <class Target, class T>
    static std::vector<Engine::Ref<Target>> Cast(std::span<const Engine::Ref<T>> array) {
        std::vector<Engine::Ref<Target>> cast;
        cast.reserve(array.size());
        for (const auto& element : array) {
            cast.push_back(element.template As<Target>());
        }
        return cast;
    }

    template <class Target, class T>
    static std::vector<std::shared_ptr<Target>> Cast(std::span<const std::shared_ptr<T>> array) {
        std::vector<std::shared_ptr<Target>> cast;
        cast.reserve(array.size());
        for (const auto& element : array) {
            cast.push_back(std::dynamic_pointer_cast<Target>(element));
        }
        return cast;
    }
};

/// The same helpers for lists, in place.
struct ListExtensions {
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        ArrayExtensions::Shuffle(std::span<T>(list));
    }

    template <class T>
    static void RemoveDuplicate(std::vector<T>& list) {
        list = ArrayExtensions::RemoveDuplicate(std::span<const T>(list));
    }
};

}  // namespace Corvane
