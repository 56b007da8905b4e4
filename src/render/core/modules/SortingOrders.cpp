/*
 * Two services replace the authored sorting orders of renderers with shared ones and remember the
 * authored value so that it can be put back. The static one goes from material to render-state id
 * to order and applies the result at registration; its frame step touches the renderers again only
 * when the setting is marked dirty. The dynamic one picks an order per material name at
 * registration but applies it later, in a window that moves over its slots, by distance from the
 * camera focus. Both add themselves to the executers in Initialize and act when the main camera
 * begins to render.
 */
#include "render/core/modules/SortingOrders.h"

#include <functional>

#include "engine/base/Service.h"
#include "render/core/modules/ObjectNames.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/Executers.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine::Modules {
namespace {

constexpr int kOpaqueQueueEnd = 2500;

/// A hash of a keyword that is the same on every run and machine.
int KeywordHash(std::string_view keyword) {
    uint32_t hash = 2166136261u;
    for (const char character : keyword) {
        // The cast to an unsigned byte gives the same hash whether char is signed or not, and the
        // unsigned multiplication wraps without undefined behaviour.
        hash = (hash ^ static_cast<uint8_t>(character)) * 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace

// Steps before it hands out, so a counter that starts at range.x first yields range.x + 1, and
// range.y itself is never given. In the static range, -32003 leads to -32002, and the next call
// wraps to -32767.
int SortingOrderRange::Next(int& counter, const Engine::Vector2Int& range) {
    int next = counter + 1;
    if (next >= range.y) {
        next = range.x;
    }
    counter = next;
    return next;
}

int StaticSortingOrders::MaterialKey::GetRenderStateId() const {
    // The id, which a shader keeps after it is gone and never passes on.
    int hash = Shader.Id();
    for (const std::string& keyword : Keywords) {
        // XOR makes the id independent of keyword order; a keyword listed twice would cancel
        // itself out.
        hash ^= KeywordHash(keyword);
    }
    return hash;
}

StaticSortingOrders& StaticSortingOrders::Instance() {
    if (StaticSortingOrders* existing = Engine::ExistingService<StaticSortingOrders>()) {
        return *existing;
    }
    StaticSortingOrders& instance = Engine::Service<StaticSortingOrders>();
    // Initialises only on the path that creates the service. A disposed instance is still found
    // above and returned as it is, so a late caller does not register it with the executers again.
    instance.Initialize();
    return instance;
}

void StaticSortingOrders::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    rendererDic.clear();
    rendererOrder.clear();
    renderStateIdDic.clear();
    sortingOrderDic.clear();
    sortingOrderInc = SortingOrderRange::staticSortingOrderRange.x;
    Executers::Instance().AddExecuter(this, true, "StaticSortingOrders");
}

// Only takes the service off the executers: the renderers keep their current orders, and the
// tables stay filled until the next Initialize clears them.
void StaticSortingOrders::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    Executers::Instance().RemoveExectuter(this);
}

void StaticSortingOrders::AddRenderers(const std::vector<Engine::Ref<Engine::MeshRenderer>>& renderers) {
    for (const auto& renderer : renderers) {
        AddRenderer(renderer);
    }
}

void StaticSortingOrders::RemoveRenderers(const std::vector<Engine::Ref<Engine::MeshRenderer>>& renderers) {
    for (const auto& renderer : renderers) {
        RemoveRenderer(renderer);
    }
}

// Caches the id per material, so the keywords are read and hashed on the first request only. A
// later keyword change shows up once the entry has been erased by RemoveRenderer or
// RemoveMaterial.
int StaticSortingOrders::RenderStateId(const Engine::Ref<Engine::Material>& material) {
    if (const auto found = renderStateIdDic.find(material); found != renderStateIdDic.end()) {
        return found->second;
    }
    const int id = MaterialKey{material->GetShader(), material->ShaderKeywords()}.GetRenderStateId();
    renderStateIdDic.emplace(material, id);
    return id;
}

int StaticSortingOrders::OrderOf(int renderStateId) {
    if (const auto found = sortingOrderDic.find(renderStateId); found != sortingOrderDic.end()) {
        return found->second;
    }
    // The counter moves only for a state not seen before. The entry outlives its renderers, so a
    // state that comes back gets the same order again.
    const int order = SortingOrderRange::Next(sortingOrderInc, SortingOrderRange::staticSortingOrderRange);
    sortingOrderDic.emplace(renderStateId, order);
    return order;
}

void StaticSortingOrders::AddRenderer(const Engine::Ref<Engine::MeshRenderer>& renderer) {
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    if (!asset || !asset->optimizeSetting || !asset->optimizeSetting->sortSettting.useStaticSortingOrder || !renderer) {
        return;
    }
    const Engine::Ref<Engine::Material> material = renderer->SharedMaterial();
    // A queue of 2500 still passes and 2501 does not. The duplicate check matters for the restore:
    // a second registration would record the order given here as the authored one.
    if (!material || material->RenderQueue() > kOpaqueQueueEnd || rendererDic.contains(renderer)) {
        return;
    }
    const int order = OrderOf(RenderStateId(material));
    // The authored order must be read into the item before the next line overwrites it on the
    // renderer.
    RendererItem item{renderer, material, renderer->SortingOrder(), order};
    renderer->SetSortingOrder(order);
    rendererDic.emplace(renderer, std::move(item));
    rendererOrder.push_back(renderer);
}

void StaticSortingOrders::RemoveRenderer(const Engine::Ref<Engine::MeshRenderer>& renderer) {
    const auto found = rendererDic.find(renderer);
    if (found == rendererDic.end()) {
        return;
    }
    // Uses the material stored at registration, since the renderer may carry another by now, and
    // must come before the erase below, which invalidates the iterator. Other renderers with this
    // material are unaffected: the next lookup computes the id anew and finds the same order.
    renderStateIdDic.erase(found->second.material);
    rendererDic.erase(found);
    std::erase(rendererOrder, renderer);
}

int StaticSortingOrders::AddMaterial(const Engine::Ref<Engine::Material>& material) {
    // Zero, the answer for no material, lies outside the static range and so cannot be mistaken
    // for a state's order.
    return material ? OrderOf(RenderStateId(material)) : 0;
}

void StaticSortingOrders::RemoveMaterial(const Engine::Ref<Engine::Material>& material) {
    if (material) {
        renderStateIdDic.erase(material);
    }
}

void StaticSortingOrders::EnableAllRendererSortingOrder() {
    for (const auto& renderer : rendererOrder) {
        if (renderer) {
            // The lookup with at() relies on the list and the map being filled and emptied
            // together by AddRenderer and RemoveRenderer.
            renderer->SetSortingOrder(rendererDic.at(renderer).useSortingOrder);
        }
    }
}

void StaticSortingOrders::DisableAllRendererSortingOrder() {
    for (const auto& renderer : rendererOrder) {
        if (renderer) {
            renderer->SetSortingOrder(rendererDic.at(renderer).orignalSortingOrder);
        }
    }
}

void StaticSortingOrders::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    // Leaving here keeps the dirty mark set, so a change seen first by another camera or step
    // waits for the main camera.
    if (processStep != ProcessStep::CameraRenderBegin || !pipelineContext.isMainCamera || !pipelineContext.optimize) {
        return;
    }
    SortSettting& sort = pipelineContext.optimize->sortSettting;
    if (!sort.isDirty) {
        return;
    }
    sort.isDirty = false;
    if (sort.useStaticSortingOrder) {
        EnableAllRendererSortingOrder();
    } else {
        DisableAllRendererSortingOrder();
    }
}

DynamicSortingOrders& DynamicSortingOrders::Instance() {
    if (DynamicSortingOrders* existing = Engine::ExistingService<DynamicSortingOrders>()) {
        return *existing;
    }
    DynamicSortingOrders& instance = Engine::Service<DynamicSortingOrders>();
    instance.Initialize();
    return instance;
}

void DynamicSortingOrders::Initialize() {
    if (isInitialized) {
        return;
    }
    isInitialized = true;
    rendererDic.clear();
    offsetOrderDic.clear();
    sortingOrderInc = SortingOrderRange::DynamicSortingOrderRange.x;
    Executers::Instance().AddExecuter(this, true, "DynamicSortingOrders");
}

void DynamicSortingOrders::Dispose() {
    if (!isInitialized) {
        return;
    }
    isInitialized = false;
    Executers::Instance().RemoveExectuter(this);
}

// Reuses the most recently freed slot. Otherwise it returns the list's size, one past the end, and
// reserves nothing: the caller has to append an item there before asking again.
int DynamicSortingOrders::GetFreeSlotIndex() {
    if (freeSlotIndices.empty()) {
        return static_cast<int>(rendererList.size());
    }
    const int slot = freeSlotIndices.back();
    freeSlotIndices.pop_back();
    return slot;
}

void DynamicSortingOrders::AddRenderer(const Engine::Ref<Engine::Renderer>& renderer, SortingAssetType assetType) {
    if (!renderer || !renderer->SharedMaterial() || rendererDic.contains(renderer)) {
        return;
    }
    // Materials with equal names share one order, even when they are separate objects.
    const std::string& key = ObjectNames::Instance().GetObjectName(*renderer->SharedMaterial());
    auto found = offsetOrderDic.find(key);
    if (found == offsetOrderDic.end()) {
        found = offsetOrderDic
                    .emplace(key, SortingOrderRange::Next(sortingOrderInc, SortingOrderRange::DynamicSortingOrderRange))
                    .first;
    }
    const int slot = GetFreeSlotIndex();
    RendererItem item{renderer, renderer->SortingOrder(), found->second, slot, assetType};
    rendererDic.emplace(renderer, slot);
    // A slot below the size is a recycled one and is overwritten; a new slot equals the size, so
    // appending puts the item at exactly that index.
    if (slot < static_cast<int>(rendererList.size())) {
        rendererList[static_cast<size_t>(slot)] = std::move(item);
    } else {
        rendererList.push_back(std::move(item));
    }
}

void DynamicSortingOrders::RemoveRenderer(const Engine::Ref<Engine::Renderer>& renderer, bool isResumeSortingOrder) {
    const auto found = renderer ? rendererDic.find(renderer) : rendererDic.end();
    if (found == rendererDic.end()) {
        return;
    }
    const int slot = found->second;
    if (slot >= 0 && slot < static_cast<int>(rendererList.size())) {
        RendererItem& item = rendererList[static_cast<size_t>(slot)];
        if (isResumeSortingOrder) {
            renderer->SetSortingOrder(item.orignalSotringOrder);
        }
        // The slot is emptied rather than erased, because erasing would shift later items away
        // from the slots that rendererDic holds for them. The loops skip it by its empty renderer.
        item.Clear();
        freeSlotIndices.push_back(slot);
    }
    rendererDic.erase(found);
}

void DynamicSortingOrders::DisableSortingOrder() {
    for (const RendererItem& item : rendererList) {
        if (item.renderer) {
            item.renderer->SetSortingOrder(item.orignalSotringOrder);
        }
    }
}

// Handles one window of slots per call and remembers where to go on. With 120 slots the calls
// cover 0 to 50, 51 to 101 and 102 to 119, then start over. Empty slots and renderers forced off
// use up a place in the window, and the latter keep the order they have.
void DynamicSortingOrders::UpdateSortingOrder(PipelineContext& pipelineContext) {
    const int count = static_cast<int>(rendererList.size());
    if (count == 0 || !pipelineContext.modulesSetting) {
        return;
    }
    const auto& optimizes = pipelineContext.modulesSetting->dynamicSortingOrderSetting.sortOptimizes;
    const int first = updateRendererIndex < count ? updateRendererIndex : 0;
    const int last = std::min(first + maxUpdateRendererCount, count - 1);
    const Engine::Vector3 focus = Cameras::cameraFocusPosition();
    for (int slot = first; slot <= last; ++slot) {
        const RendererItem& item = rendererList[static_cast<size_t>(slot)];
        if (!item.renderer || item.renderer->ForceRenderingOff()) {
            continue;
        }
        const float distance = glm::length(focus - item.renderer->GetTransform().Position());
        float limit = kNoLimit;
        for (const auto& optimize : optimizes) {
            if (optimize.assetType == item.assetType) {
                limit = static_cast<float>(optimize.distance);
                break;
            }
        }
        // The first setting for the asset type decides. With a limit of 30, a renderer at 20 gets
        // its authored order and one at exactly 30 the shared one; without a setting, kNoLimit
        // keeps practically everything on the authored order.
        item.renderer->SetSortingOrder(distance < limit ? item.orignalSotringOrder : item.useSortingOrder);
    }
    updateRendererIndex = (last + 1) % count;
}

void DynamicSortingOrders::Execute(ProcessStep processStep, PipelineContext& pipelineContext) {
    if (processStep != ProcessStep::CameraRenderBegin || !pipelineContext.isMainCamera ||
        !pipelineContext.modulesSetting) {
        return;
    }
    ModulesSetting::DynamicSortingOrderSetting& setting = pipelineContext.modulesSetting->dynamicSortingOrderSetting;
    if (setting.isDirty) {
        setting.isDirty = false;
        if (!setting.useDynaimcSortingOrder) {
            // Needed once on switching off, because no later update would put the authored orders
            // back. Switching on needs no such pass, as the windows apply the shared orders over
            // the following frames.
            DisableSortingOrder();
        }
    }
    if (setting.useDynaimcSortingOrder) {
        UpdateSortingOrder(pipelineContext);
    }
}

}  // namespace SrpEngine::Modules
