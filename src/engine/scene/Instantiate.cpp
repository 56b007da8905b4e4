/*
 * Clones objects, components and assets. A tree is first copied as a template, in which no
 * lifecycle callbacks run, then renamed, posed if asked, and entered into a scene, which is when
 * its callbacks start. Cloning a component clones its whole object and picks out the counterpart
 * by position in the component list.
 */
#include <algorithm>

#include "engine/base/ScopeGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scenes.h"

namespace Engine {

/// Copies a tree in two steps: the objects with their stored fields, then the refs between them.
class GameObject::Cloner {
public:
    GameObject& Clone(const GameObject& original) {
        // If a later step throws, destroying the first clone removes the whole copy, because every
        // further node is linked beneath it as soon as it is made.
        ScopeGuard discard([this] { DestroyImmediate(pairs.empty() ? nullptr : pairs.front().clone); });
        GameObject& root = CopyNode(original, nullptr);
        // Waits until the whole tree is copied, since a ref may point to a node that comes later.
        // OnCloned in turn runs only when all refs are settled.
        for (const Pair& pair : pairs) {
            ForEachStoredRef(*pair.clone, [this](RefBase& ref) { Remap(ref); });
        }
        for (const Pair& pair : pairs) {
            pair.clone->OnCloned(*pair.original);
        }
        discard.Dismiss();
        return root;
    }

private:
    struct Pair {
        const Object* original;
        Object* clone;
    };

    GameObject& CopyNode(const GameObject& original, Transform* parent) {
        GameObject& clone = CreateTemplate(original.name, parent, original.transform->Type());
        pairs.push_back({&original, &clone});
        clone.tag = original.tag;
        clone.layer = original.layer;
        clone.activeSelf = original.activeSelf;
        for (const Component* component : original.components) {
            // CreateTemplate has already made the transform, of the original's type. The others
            // are appended in the same order, so equal indices match in both lists.
            Component& copy =
                component == original.transform ? *clone.transform : clone.MakeComponent(component->Type());
            CopyStoredFields(copy, *component);
            pairs.push_back({component, &copy});
        }
        clone.transform->children.reserve(original.transform->children.size());
        for (const Transform* child : original.transform->children) {
            CopyNode(child->GetGameObject(), clone.transform);
        }
        return clone;
    }

    void Remap(RefBase& ref) {
        if (!ref) {
            return;
        }
        // std::less orders pointers to unrelated objects consistently, which the built-in operator
        // does not promise.
        const auto before = [](const Pair& a, const Pair& b) { return std::less()(a.original, b.original); };
        // Sorted once, at the first ref that is set. `pairs` must be complete by then, as later
        // additions would not be found.
        if (byOriginal.empty()) {
            byOriginal = pairs;
            std::sort(byOriginal.begin(), byOriginal.end(), before);
        }
        const auto found = std::lower_bound(byOriginal.begin(), byOriginal.end(), Pair{ref.Untyped(), nullptr}, before);
        // A target outside the tree is not found, so the ref keeps pointing at the same object or
        // asset as the original's.
        if (found != byOriginal.end() && found->original == ref.Untyped()) {
            ref.Retarget(*found->clone);
        }
    }

    std::vector<Pair> pairs;       ///< Parents first.
    std::vector<Pair> byOriginal;  ///< Sorted, once a ref needs it.
};

GameObject& GameObject::CloneAsTemplate() const {
    if (!IsAlive()) {
        Throw("\"{}\" has been destroyed, and cannot be cloned", name);
    }
    return Cloner().Clone(*this);
}

namespace {

Ref<GameObject> Launch(GameObject& clone, const Ref<Transform>& parent) {
    // Renamed before entering the scene, so that callbacks already see the final name.
    clone.SetName(clone.Name() + "(Clone)");
    clone.EnterScene(parent.Get(), *Service<Scenes>().ActiveScene());
    return clone;
}

}  // namespace

Ref<GameObject> Instantiate(const GameObject& original, const Ref<Transform>& parent) {
    return Launch(original.CloneAsTemplate(), parent);
}

Ref<GameObject> Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            const Ref<Transform>& parent) {
    GameObject& clone = original.CloneAsTemplate();
    // The clone has no parent yet, so the pose set here is the local one it keeps when linked.
    // With an unrotated, unscaled parent at (10, 0, 0), the world position (12, 0, 0) becomes (2,
    // 0, 0). The conjugate is the inverse of a unit quaternion.
    clone.GetTransform().SetPositionAndRotation(parent ? parent->InverseTransformPoint(position) : position,
                                                parent ? glm::conjugate(parent->Rotation()) * rotation : rotation);
    return Launch(clone, parent);
}

Ref<Object> InstantiateObject(const Object& original, FunctionRef<Ref<GameObject>(const GameObject&)> cloneTree) {
    if (const auto* tree = dynamic_cast<const GameObject*>(&original)) {
        return cloneTree(*tree);
    }
    if (const auto* component = dynamic_cast<const Component*>(&original)) {
        const auto& siblings = component->GetGameObject().Components();
        // Found before cloning, because callbacks of the clone may change the original's list.
        const auto index =
            static_cast<size_t>(std::find(siblings.begin(), siblings.end(), component) - siblings.begin());
        const Ref<GameObject> clone = cloneTree(component->GetGameObject());
        // Those callbacks may also destroy the clone or alter its components. A missing entry or
        // one of another type gives null.
        Component* match = clone && index < clone->Components().size() ? clone->Components()[index] : nullptr;
        return match && &match->Type() == &component->Type() ? match : nullptr;
    }
    // The cast is to a reference, so an object of any other kind throws std::bad_cast.
    return dynamic_cast<const Asset&>(original).Clone();
}

}  // namespace Engine
