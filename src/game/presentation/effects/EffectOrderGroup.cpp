/*
 * Hands out sorting-order offsets by name from two tables, one for effects and one for instanced
 * meshes, and adds them to the orders of the renderers found or passed in. A name seen before gets
 * its recorded offset again; a new one takes the current counter, which then advances by the
 * group's step. OnGameStop restarts the counter and forgets the offsets, but renderers already
 * shifted keep their orders.
 */
#include "game/presentation/effects/EffectOrderGroup.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "render/core/modules/ObjectNames.h"

namespace Game {
namespace {

constexpr int kLastOrder = 29999;
constexpr int kFirstOrder = -30000;

/// The offsets handed out so far, by name.
struct OrderTable {
    int curOrder = 0;
    Engine::StringMap<int> groupOrder;

    /// The name's offset, and whether the name is new; a new name is recorded with the next offset.
    std::pair<int, bool> OffsetOf(const std::string& name) {
        const auto [entry, added] = groupOrder.try_emplace(name, curOrder);
        return {entry->second, added};
    }

    void Advance(int step) {
        curOrder += step;
        // Keeps offsets between -30000 and 29999. With step 10 the counter goes from 29990 to
        // 30000, which is past the limit, so the next new name gets -30000.
        if (curOrder > kLastOrder) {
            curOrder = kFirstOrder;
        }
    }
};

struct EffectOrders : OrderTable {
    // Names whose object had no renderer when first searched; later calls for them return before
    // searching again.
    Engine::StringSet invalidDic;
    std::vector<Engine::Ref<Engine::Renderer>> found;
};

// Adds no members; a type of its own keeps the counter and names of instanced meshes apart from
// those of effects.
struct InstancingOrders : OrderTable {};

}  // namespace

void EffectOrderGroup::Describe(Engine::TypeBuilder<EffectOrderGroup>& type) {
    type.Named("EffectOrderGroup");
    type.Static<&EffectOrderGroup::RefreshRenderOrder>("RefreshRenderOrder");
    type.Static<&EffectOrderGroup::OnGameStop>("OnGameStop");
}

// The offset is added to the order a renderer has at that moment, so a second call for the same
// instance shifts it again.
void EffectOrderGroup::RefreshRenderOrder(const Engine::Ref<Engine::GameObject>& effectObj) {
    if (!effectObj) {
        return;
    }
    EffectOrders& orders = Engine::Service<EffectOrders>();
    const std::string& name = ObjectNameMgr::Instance().GetObjectName(*effectObj);
    if (orders.invalidDic.contains(name)) {
        return;
    }
    const auto [offset, added] = orders.OffsetOf(name);
    orders.found.clear();
    effectObj->ForEachInChildren(
        Engine::TypeOf<Engine::Renderer>(), Engine::Inactive::Include,
        [&](Engine::Component& renderer) { orders.found.emplace_back(static_cast<Engine::Renderer*>(&renderer)); });
    if (orders.found.empty()) {
        orders.invalidDic.insert(name);
        return;
    }
    for (const auto& renderer : orders.found) {
        renderer->SetSortingOrder(renderer->SortingOrder() + offset);
    }
    orders.found.clear();
    // Advancing only after renderers were found means that a name without them uses up no offset.
    if (added) {
        orders.Advance(kStep);
    }
}

void EffectOrderGroup::OnGameStop() {
    EffectOrders& orders = Engine::Service<EffectOrders>();
    orders.curOrder = 0;
    orders.groupOrder.clear();
}

void GPUInstancingOrderGroup::Describe(Engine::TypeBuilder<GPUInstancingOrderGroup>& type) {
    type.Named("GPUInstancingOrderGroup");
    type.Static<&GPUInstancingOrderGroup::RefreshRenderOrder>("RefreshRenderOrder");
    type.Static<&GPUInstancingOrderGroup::OnGameStop>("OnGameStop");
}

void GPUInstancingOrderGroup::RefreshRenderOrder(const Engine::Ref<Engine::GameObject>& gameObject,
                                                 const std::vector<Engine::Ref<Engine::MeshRenderer>>& meshRenderers) {
    // Returning before OffsetOf keeps an empty call from recording the name.
    if (meshRenderers.empty() || !gameObject) {
        return;
    }
    InstancingOrders& orders = Engine::Service<InstancingOrders>();
    const auto [offset, added] = orders.OffsetOf(gameObject->Name());
    for (const auto& renderer : meshRenderers) {
        if (renderer) {
            renderer->SetSortingOrder(renderer->SortingOrder() + offset);
        }
    }
    if (added) {
        orders.Advance(kStep);
    }
}

void GPUInstancingOrderGroup::OnGameStop() {
    InstancingOrders& orders = Engine::Service<InstancingOrders>();
    orders.curOrder = 0;
    orders.groupOrder.clear();
}

}  // namespace Game
