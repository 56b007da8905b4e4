/*
 * Destroys templates and assets that nothing refers to any more. Unload only records a request,
 * and calls made before it is served share one operation; UnloadIfAsked takes that operation,
 * gathers candidates once, and then repeats passes over them until one destroys nothing. The
 * service instance holds the request between the two.
 */
#include "engine/scene/UnusedAssets.h"

#include <unordered_set>

#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

void CollectParts(GameObject& node, std::unordered_set<Object*>& parts) {
    parts.insert(&node);
    parts.insert(node.Components().begin(), node.Components().end());
    for (const Transform* child : node.GetTransform().Children()) {
        CollectParts(child->GetGameObject(), parts);
    }
}

/// A template is in use while anything outside it refers to any of its parts.
uint32_t OutsideRefCount(GameObject& root) {
    std::unordered_set<Object*> parts;
    CollectParts(root, parts);
    uint32_t count = 0;
    for (Object* part : parts) {
        count += part->RefCount();
        // References among the parts cancel out: with 5 in total, 3 of them stored inside, 2 are
        // left. The unsigned count may wrap below zero on the way and still ends right.
        ForEachStoredRef(*part, [&](RefBase& ref) { count -= parts.contains(ref.Untyped()); });
    }
    return count;
}

// Held weakly, as a strong list would itself keep each candidate in use.
std::vector<WeakRef<Object>> Candidates() {
    std::vector<WeakRef<Object>> candidates;
    for (const Ref<GameObject>& object : FindObjectsOfType<GameObject>()) {
        if (object->IsTemplate() && !object->GetTransform().Parent()) {
            candidates.emplace_back(object);
        }
    }
    for (const Ref<Asset>& asset : FindObjectsOfType<Asset>()) {
        candidates.emplace_back(asset);
    }
    return candidates;
}

bool DestroyUnused(const std::vector<WeakRef<Object>>& candidates) {
    bool destroyedAny = false;
    for (const WeakRef<Object>& candidate : candidates) {
        // The Ref from Lock ends with this statement, so it is not counted below as a use.
        Object* object = candidate.Lock().Get();
        auto* root = dynamic_cast<GameObject*>(object);
        if (object && (root ? OutsideRefCount(*root) : object->RefCount()) == 0) {
            DestroyImmediate(object);
            destroyedAny = true;
        }
    }
    return destroyedAny;
}

}  // namespace

std::shared_ptr<AsyncOperation> UnusedAssets::Unload() {
    auto& pending = Service<UnusedAssets>().pending;
    if (!pending) {
        pending = std::make_shared<AsyncOperation>();
    }
    return pending;
}

void UnusedAssets::UnloadIfAsked() {
    const auto operation = std::exchange(pending, nullptr);
    if (!operation) {
        return;
    }
    // Freeing a template lets go of its materials, and freeing those of their textures.
    const auto candidates = Candidates();
    while (DestroyUnused(candidates)) {
        Service<ObjectStore>().FreeDestroyed();
    }
    operation->Complete();
}

}  // namespace Engine
