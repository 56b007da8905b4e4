#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace Game {

/// Gives every distinct effect name its own sorting-order offset, added to the orders its renderers have, so that
/// the instances of one effect share an offset and different effects get different ones.
class EffectOrderGroup {
public:
    static void Describe(Engine::TypeBuilder<EffectOrderGroup>& type);

    static constexpr int kStep = 10;

    static void RefreshRenderOrder(const Engine::Ref<Engine::GameObject>& effectObj);
    /// Forgets the offsets, not the names found without renderers.
    static void OnGameStop();
};

/// The same for instanced meshes, by the object's own name.
class GPUInstancingOrderGroup {
public:
    static void Describe(Engine::TypeBuilder<GPUInstancingOrderGroup>& type);

    static constexpr int kStep = 3;

    static void RefreshRenderOrder(const Engine::Ref<Engine::GameObject>& gameObject,
                                   const std::vector<Engine::Ref<Engine::MeshRenderer>>& meshRenderers);
    static void OnGameStop();
};

}  // namespace Game
