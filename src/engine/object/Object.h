#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace Engine {

class Object;
class TypeInfo;
template <class T>
class TypeBuilder;

/// What refs point at. It outlives its object for as long as a ref to it remains.
struct ObjectCell {
    void Release() {
        if (--holders == 0) {
            Free();
        }
    }

    Object* object;            ///< Null once the object is destroyed.
    int32_t id;                ///< Never reused.
    uint32_t holders = 1;      ///< Every ref of either kind, and the object itself.
    uint32_t weakHolders = 1;  ///< Those of them that do not keep an asset loaded.

private:
    void Free();
};

/// The base of scene objects, components and assets. The engine owns them all; everyone else holds a Ref. A plain
/// pointer or reference to one stays good until the frame ends, even when the object is destroyed meanwhile.
class Object {
public:
    static void Describe(TypeBuilder<Object>& type);

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Objects of one size share slabs of memory, so that the components of a class lie side by side and the frame's
    // walks over them read memory in order.
    static void* operator new(size_t size);
    static void* operator new(size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* memory, size_t size);
    static void operator delete(void* memory, size_t /*size*/, std::align_val_t alignment) {
        ::operator delete(memory, alignment);
    }

    int32_t InstanceId() const { return cell->id; }

    /// Not available in constructors.
    const TypeInfo& Type() const { return *type; }

    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string newName) = 0;

    /// True until the destroy callbacks have run.
    bool IsAlive() const { return cell->object == this; }

    /// True from the start of the destruction on.
    bool IsBeingDestroyed() const { return beingDestroyed; }

    /// How many Refs there are.
    uint32_t RefCount() const { return cell->holders - cell->weakHolders; }

    /// Runs once the stored fields have been read from a document; throw to refuse them. The objects referred to
    /// exist but may not have their own fields yet.
    virtual void OnLoaded() {}

    /// Runs once the stored fields have been copied from `original`.
    virtual void OnCloned(const Object& /*original*/) { OnLoaded(); }

protected:
    Object();

    /// Runs the destroy callbacks and unlinks the object. It must not throw.
    virtual void TearDown() {}

    /// Null, unless the object can only be destroyed together with its owner.
    virtual const char* WhyIndestructible() const { return nullptr; }

private:
    friend class ObjectStore;
    friend class RefBase;

    ObjectCell* cell;
    const TypeInfo* type = nullptr;
    uint32_t storeIndex = 0;
    bool beingDestroyed = false;
};

}  // namespace Engine
