#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/Service.h"
#include "engine/object/Ref.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {

/// Destroys the object after the late updates of this frame, or of the first frame `delay` game seconds from now.
void Destroy(const Ref<Object>& object, float delay = 0.0f);

/// Runs the destroy callbacks and empties every ref now; the memory goes at the frame's end.
void DestroyImmediate(const Ref<Object>& object);

/// The service that owns every Object.
class ObjectStore {
public:
    ~ObjectStore();

    /// Makes a bare T. Game code uses Create, GameObject::Create and AddComponent, which build on this.
    template <class T, class... Args>
    T& Make(Args&&... arguments) {
        return static_cast<T&>(Adopt(new T(std::forward<Args>(arguments)...), TypeOf<T>()));
    }

    /// Throws when the type is abstract or has no public default constructor.
    Object& Make(const TypeInfo& type);

    /// The living objects of a type, templates and assets too, in creation order.
    std::vector<Ref<Object>> FindAll(const TypeInfo& type) const;
    size_t LivingCount() const { return living.size(); }

    void DestroyLater(const Ref<Object>& object, float delay);
    void DestroyNow(Object& object);

    /// Empties the refs of an object whose owner runs its callbacks for it.
    void Retire(Object& object);

    /// From now on the refs to `old` name `successor`, which must be of the same type or a derived one.
    void Replace(Object& old, Object& successor);

    /// The frame's steps: carries out the destructions that are due, and frees the memory of destroyed objects.
    void DestroyDue();
    void FreeDestroyed();

    void DestroyAll();

private:
    friend class Object;

    struct Doom {
        Ref<Object> object;
        double time;
    };

    int32_t NextId();
    Object& Adopt(Object* object, const TypeInfo& type);

    std::vector<std::unique_ptr<Object>> living;
    std::vector<std::unique_ptr<Object>> destroyed;
    std::vector<Doom> doomed;
    int32_t lastId = 0;
};

/// The living objects of type T, templates and assets too, in creation order.
template <class T>
std::vector<Ref<T>> FindObjectsOfType() {
    std::vector<Ref<T>> found;
    for (const Ref<Object>& object : Service<ObjectStore>().FindAll(TypeOf<T>())) {
        found.emplace_back(static_cast<T*>(object.Get()));
    }
    return found;
}

}  // namespace Engine
