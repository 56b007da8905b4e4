#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Error.h"

namespace Corvane {

/// A binary max-heap: Top is always a greatest element. Equal elements are not kept in the order pushed: with one
/// priority throughout, the first pushed comes out first and the rest in the reverse of their pushing. Position 0 is
/// the root and has the one child 1; any other position k has the children 2k and 2k + 1. Main thread only.
template <class T>
class PriorityQueue {
public:
    /// Negative, zero or positive as the first element is less than, equal to or greater than the second.
    using Comparer = std::function<int(const T&, const T&)>;

    /// Without a comparer, the elements' own ordering.
    explicit PriorityQueue(int32_t capacity = kDefaultCapacity, Comparer comparer = nullptr)
        : comparer(comparer ? std::move(comparer) : NaturalOrder()) {
        if (!this->comparer) {
            Engine::Throw("A PriorityQueue of elements without an ordering needs a comparer");
        }
        if (capacity < 1) {
            Engine::Throw("A PriorityQueue needs a capacity of at least 1, not {}", capacity);
        }
        heap.resize(static_cast<size_t>(capacity));
    }

    explicit PriorityQueue(Comparer comparer) : PriorityQueue(kDefaultCapacity, std::move(comparer)) {}

    int32_t Count() const { return count; }
    int32_t Capacity() const { return static_cast<int32_t>(heap.size()); }

    void Push(T value) {
        if (count == Capacity()) {
            heap.resize(static_cast<size_t>(count) * 2);
        }
        heap[static_cast<size_t>(count)] = std::move(value);
        SiftUp(count++);
    }

    /// Throws on an empty queue.
    const T& Top() const {
        if (count == 0) {
            Engine::Throw("The PriorityQueue is empty.");
        }
        return heap[0];
    }

    T Pop() {
        Top();
        T taken = std::move(heap[0]);
        --count;
        if (count > 0) {
            heap[0] = std::move(heap[static_cast<size_t>(count)]);
        }
        heap[static_cast<size_t>(count)] = T();
        if (count > 0) {
            SiftDown(0);
        }
        return taken;
    }

    /// Keeps the storage, and lets go of the elements.
    void Clear() {
        std::fill(heap.begin(), heap.begin() + count, T());
        count = 0;
    }

    /// In heap order, not in order of priority.
    const T& operator[](int32_t index) const { return heap[Engine::CheckedIndex(index, static_cast<size_t>(count))]; }

    /// The elements in storage order; good until the queue changes.
    const T* begin() const { return heap.data(); }
    const T* end() const { return heap.data() + count; }

private:
    static constexpr int32_t kDefaultCapacity = 16;

    static Comparer NaturalOrder() {
        if constexpr (std::three_way_comparable<T>) {
            return [](const T& a, const T& b) {
                const auto order = a <=> b;
                return order < 0 ? -1 : order > 0 ? 1 : 0;
            };
        } else {
            return nullptr;
        }
    }

    static int32_t ParentOf(int32_t position) { return position / 2; }

    void SiftUp(int32_t position) {
        T held = std::move(heap[static_cast<size_t>(position)]);
        while (position > 0) {
            const int32_t parent = ParentOf(position);
            if (comparer(held, heap[static_cast<size_t>(parent)]) <= 0) {
                break;
            }
            heap[static_cast<size_t>(position)] = std::move(heap[static_cast<size_t>(parent)]);
            position = parent;
        }
        heap[static_cast<size_t>(position)] = std::move(held);
    }

    void SiftDown(int32_t position) {
        T held = std::move(heap[static_cast<size_t>(position)]);
        // The root's first candidate is the root itself, which holds `held`; its one child wins only when greater.
        int32_t child = 2 * position;
        while (child < count) {
            const bool rootItself = child == position;
            if (child + 1 < count && comparer(heap[static_cast<size_t>(child + 1)],
                                              rootItself ? held : heap[static_cast<size_t>(child)]) > 0) {
                ++child;
            } else if (rootItself) {
                break;
            }
            if (comparer(held, heap[static_cast<size_t>(child)]) >= 0) {
                break;
            }
            heap[static_cast<size_t>(position)] = std::move(heap[static_cast<size_t>(child)]);
            position = child;
            child = 2 * position;
        }
        heap[static_cast<size_t>(position)] = std::move(held);
    }

    Comparer comparer;
    std::vector<T> heap;  ///< Its size is the capacity.
    int32_t count = 0;
};

}  // namespace Corvane
