/*
 * Keeps the engine's objects in two lists: the living, and the destroyed whose memory is still to
 * be freed. Objects enter through Adopt and leave through Retire, which empties the cell that
 * their refs share and moves them to the second list. DestroyDue carries out timed requests
 * through DestroyNow, and FreeDestroyed runs the destructors later, so plain pointers outlast the
 * destroy callbacks.
 */
#include "engine/object/ObjectStore.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace Engine {

void Destroy(const Ref<Object>& object, float delay) {
    if (object) {
        Service<ObjectStore>().DestroyLater(object, delay);
    }
}

void DestroyImmediate(const Ref<Object>& object) {
    if (object) {
        Service<ObjectStore>().DestroyNow(*object);
    }
}

ObjectStore::~ObjectStore() {
    DestroyAll();
}

int32_t ObjectStore::NextId() {
    if (lastId == INT32_MAX) {
        Throw("The instance ids are used up");
    }
    // Ids start at 1, which leaves 0 for the empty ref.
    return ++lastId;
}

Object& ObjectStore::Make(const TypeInfo& type) {
    if (!type.traits.newObject) {
        Throw("An object of type {} cannot be made", type.Name());
    }
    return Adopt(type.traits.newObject(), type);
}

Object& ObjectStore::Adopt(Object* object, const TypeInfo& type) {
    object->type = &type;
    object->storeIndex = static_cast<uint32_t>(living.size());
    return *living.emplace_back(object);
}

std::vector<Ref<Object>> ObjectStore::FindAll(const TypeInfo& type) const {
    std::vector<Ref<Object>> found;
    for (const auto& object : living) {
        if (object->Type().IsA(type)) {
            found.emplace_back(*object);
        }
    }
    // Retire swaps entries about, so the creation order is restored from the ids.
    std::sort(found.begin(), found.end(), [](const RefBase& a, const RefBase& b) { return a.Id() < b.Id(); });
    return found;
}

void ObjectStore::DestroyLater(const Ref<Object>& object, float delay) {
    doomed.push_back({object, Time::PreciseNow() + (delay > 0.0f ? delay : 0.0f)});
}

void ObjectStore::DestroyNow(Object& object) {
    if (object.beingDestroyed) {
        return;
    }
    if (const char* reason = object.WhyIndestructible()) {
        Throw("\"{}\" cannot be destroyed: {}", object.Name(), reason);
    }
    // Set before the callbacks, so that one which destroys this object again returns at the top.
    object.beingDestroyed = true;
    object.TearDown();
    Retire(object);
}

void ObjectStore::Retire(Object& object) {
    if (!object.IsAlive()) {
        return;
    }
    object.beingDestroyed = true;
    object.cell->object = nullptr;
    // The last object takes over the vacated place: retiring B from A, B, C, D gives D index 1 and
    // leaves A, D, C.
    living.back()->storeIndex = object.storeIndex;
    std::swap(living[object.storeIndex], living.back());
    destroyed.push_back(std::move(living.back()));
    living.pop_back();
}

void ObjectStore::Replace(Object& old, Object& successor) {
    // Refs follow the cell, so the swap hands them and the old id to the successor; refs made to
    // the successor earlier end up empty.
    std::swap(old.cell, successor.cell);
    old.cell->object = &old;
    successor.cell->object = &successor;
    Retire(old);
}

void ObjectStore::DestroyDue() {
    // Destroy callbacks may doom more objects; those go in the same pass.
    for (size_t i = 0; i < doomed.size(); ++i) {
        if (Object* object = doomed[i].object.Get(); object && doomed[i].time <= Time::PreciseNow()) {
            // Cleared first, so that a destruction that throws is not tried again.
            doomed[i].object = nullptr;
            Guarded([&] { DestroyNow(*object); });
        }
    }
    std::erase_if(doomed, [](const Doom& doom) { return !doom.object; });
}

void ObjectStore::FreeDestroyed() {
    // In the order of destruction, by index: a destructor may destroy more objects.
    for (size_t i = 0; i < destroyed.size(); ++i) {
        const std::unique_ptr<Object> freed = std::move(destroyed[i]);
    }
    destroyed.clear();
}

void ObjectStore::DestroyAll() {
    while (!living.empty() || !destroyed.empty()) {
        for (const Ref<Object>& object : FindAll(TypeOf<Object>())) {
            if (object && !object->WhyIndestructible()) {
                DestroyNow(*object);
            }
        }
        FreeDestroyed();
    }
    doomed.clear();
}

}  // namespace Engine
