#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/object/Object.h"

namespace Engine {

/// The part of Ref that does not depend on the type.
class RefBase {
public:
    /// False when empty or destroyed.
    explicit operator bool() const { return Untyped() != nullptr; }

    /// The instance id, also after destruction; 0 when empty.
    int32_t Id() const { return cell ? cell->id : 0; }

    /// True when it was set to an object that has been destroyed since.
    bool WasDestroyed() const { return cell && !cell->object; }

    Object* Untyped() const { return cell ? cell->object : nullptr; }

    /// For cloning, where the new target is known to be of the old one's type.
    void Retarget(Object& target) { *this = RefBase(&target); }

    /// Identity, which destruction does not change.
    bool operator==(const RefBase& other) const { return cell == other.cell; }

protected:
    RefBase() = default;
    explicit RefBase(const Object* object) : cell(object ? object->cell : nullptr) { Hold(); }
    RefBase(const RefBase& other) : cell(other.cell) { Hold(); }
    RefBase(RefBase&& other) noexcept : cell(std::exchange(other.cell, nullptr)) {}

    RefBase& operator=(const RefBase& other) { return *this = RefBase(other); }

    RefBase& operator=(RefBase&& other) noexcept {
        RefBase taken(std::move(other));
        std::swap(cell, taken.cell);
        return *this;
    }

    ~RefBase() {
        if (cell) {
            cell->Release();
        }
    }

    Object& Follow() const {
        Object* object = Untyped();
        if (!object) {
            ThrowAbsent();
        }
        return *object;
    }

private:
    template <class T>
    friend class WeakRef;

    void Hold() const {
        if (cell) {
            ++cell->holders;
        }
    }

    [[noreturn]] void ThrowAbsent() const;

    ObjectCell* cell = nullptr;
};

/// A counted handle to an engine object, for the main thread. It tests false once the object is destroyed, throws
/// when followed then, and keeps its identity as a map key. An asset that a Ref names is not unloaded as unused.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object) {}
    Ref(T& object) : RefBase(&object) {}

    template <class Derived, class = std::enable_if_t<std::is_convertible_v<Derived*, T*>>>
    Ref(const Ref<Derived>& other) : RefBase(other) {}

    /// Null when empty or destroyed.
    T* Get() const { return static_cast<T*>(Untyped()); }

    T& operator*() const { return static_cast<T&>(Follow()); }
    T* operator->() const { return &**this; }

    /// Empty when the object is not a Derived.
    template <class Derived>
    Ref<Derived> As() const {
        return dynamic_cast<Derived*>(Untyped());
    }
};

/// A Ref that does not count as a use, for caches that must not keep an asset loaded.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(Ref<T> target) : ref(std::move(target)) { CountAsWeak(1); }
    WeakRef(const WeakRef& other) : WeakRef(other.ref) {}
    WeakRef(WeakRef&&) noexcept = default;
    ~WeakRef() { CountAsWeak(-1); }

    WeakRef& operator=(WeakRef other) noexcept {
        std::swap(ref, other.ref);
        return *this;
    }

    const Ref<T>& Lock() const { return ref; }

private:
    void CountAsWeak(int change) const {
        if (ref.cell) {
            ref.cell->weakHolders += change;
        }
    }

    Ref<T> ref;
};

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    size_t operator()(const Engine::Ref<T>& ref) const noexcept { return static_cast<size_t>(ref.Id()); }
};
