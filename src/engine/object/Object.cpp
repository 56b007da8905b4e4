#include "engine/object/Object.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

/// Destroying what is already gone is harmless, so this one argument may be a destroyed object.
Ref<Object> Doomed(const ScriptValue& value) {
    if (!value.IsNil() && !value.Get<Ref<Object>>()) {
        Throw("argument 1: expected Engine.Object");
    }
    return value.AsObject<Object>();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

/// Free lists of slots in sizes of 16 bytes up to a limit; larger objects, and all of them under the address
/// sanitizer, which must see each one come and go, use the heap. Slabs are kept for the life of the process.
class SlabPool {
public:
    static constexpr size_t kGrain = 16;
    static constexpr size_t kLargest = 1024;

    static bool Serves(size_t size) { return !kSanitized && size <= kLargest; }

    void* Take(size_t size) {
        const size_t sizeClass = (size + kGrain - 1) / kGrain;
        const std::scoped_lock lock(mutex);
        Slot*& head = free[sizeClass];
        if (!head) {
            Refill(head, sizeClass * kGrain);
        }
        return std::exchange(head, head->next);
    }

    void Give(void* memory, size_t size) {
        const size_t sizeClass = (size + kGrain - 1) / kGrain;
        const std::scoped_lock lock(mutex);
        free[sizeClass] = new (memory) Slot{free[sizeClass]};
    }

private:
    struct Slot {
        Slot* next;
    };

    static constexpr size_t kSlabBytes = 64 * 1024;

    // Threads the new slab's slots in address order, so that objects made one after another lie in that order.
    void Refill(Slot*& head, size_t slotBytes) {
        auto& slab = slabs.emplace_back(std::make_unique<std::byte[]>(kSlabBytes));
        const size_t count = kSlabBytes / slotBytes;
        for (size_t i = count; i-- > 0;) {
            head = new (slab.get() + i * slotBytes) Slot{head};
        }
    }

    std::mutex mutex;
    std::array<Slot*, kLargest / kGrain + 1> free{};
    std::vector<std::unique_ptr<std::byte[]>> slabs;
};

SlabPool& Slabs() {
    // Never destroyed: objects of static duration may outlive any order of destruction.
    static auto* pool = new SlabPool();
    return *pool;
}

}  // namespace

void* Object::operator new(size_t size) {
    return SlabPool::Serves(size) ? Slabs().Take(size) : ::operator new(size);
}

void Object::operator delete(void* memory, size_t size) {
    if (SlabPool::Serves(size)) {
        Slabs().Give(memory, size);
    } else {
        ::operator delete(memory);
    }
}

void ObjectCell::Free() {
    delete this;
}

Object::Object() : cell(new ObjectCell{this, Service<ObjectStore>().NextId()}) {}

Object::~Object() {
    if (cell->object == this) {
        cell->object = nullptr;
    }
    --cell->weakHolders;
    cell->Release();
}

void Object::Describe(TypeBuilder<Object>& type) {
    type.Named("Engine.Object");
    type.Property<&Object::Name, &Object::SetName>("name");
    type.Method<&Object::InstanceId>("GetInstanceID");
    type.Method<&Object::Type>("GetType");
    type.Static("Destroy", [](const ScriptValue& object, float delay) { Destroy(Doomed(object), delay); }).Defaults(0);
    type.Static("DestroyImmediate", [](const ScriptValue& object) { DestroyImmediate(Doomed(object)); });
    type.Static("FindObjectsOfType", [](const TypeInfo& wanted) { return Service<ObjectStore>().FindAll(wanted); });
}

}  // namespace Engine
