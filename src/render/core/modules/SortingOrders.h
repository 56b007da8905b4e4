#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/MeshRenderer.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/pipeline/PipelineTypes.h"

namespace SrpEngine::Modules {

/// The three ranges of sorting orders that the render engine hands out; they do not overlap.
struct SortingOrderRange {
    static constexpr Engine::Vector2Int EffectSortingOrderRange{0, 32767};
    static constexpr Engine::Vector2Int DynamicSortingOrderRange{-32000, -1};
    static constexpr Engine::Vector2Int staticSortingOrderRange{-32767, -32001};

    /// The order after `counter` in the range, which the counter then holds; at the range's end both go back to
    /// its start.
    static int Next(int& counter, const Engine::Vector2Int& range);
};

/// Gives the opaque mesh renderers registered with it the sorting order of their material's render state (shader
/// and keyword set), so that renderers of one state draw one after another; it can put back their authored orders
/// and take them up again when the setting changes. A service, and a step of the frame road.
class StaticSortingOrders final : public IExecute {
public:
    struct RendererItem {
        Engine::Ref<Engine::MeshRenderer> renderer;
        Engine::Ref<Engine::Material> material;
        int orignalSortingOrder = 0;
        int useSortingOrder = 0;
    };

    /// The identity of a render state: the shader, and the keywords in any order.
    struct MaterialKey {
        Engine::Ref<Engine::Shader> Shader;
        std::vector<std::string> Keywords;
        int GetRenderStateId() const;
    };

    /// Made and initialised on first use; after a shut-down only the engine host initialises it again, in its turn.
    static StaticSortingOrders& Instance();

    void Initialize();
    void Dispose();

    void AddRenderers(const std::vector<Engine::Ref<Engine::MeshRenderer>>& renderers);
    void RemoveRenderers(const std::vector<Engine::Ref<Engine::MeshRenderer>>& renderers);
    /// Only with the pipeline's static orders on, for an opaque material (queue 2500 at most), once.
    void AddRenderer(const Engine::Ref<Engine::MeshRenderer>& renderer);
    /// The renderer keeps the order it has.
    void RemoveRenderer(const Engine::Ref<Engine::MeshRenderer>& renderer);
    /// The order of the material's render state, whatever the setting.
    int AddMaterial(const Engine::Ref<Engine::Material>& material);
    void RemoveMaterial(const Engine::Ref<Engine::Material>& material);
    void EnableAllRendererSortingOrder();
    void DisableAllRendererSortingOrder();

    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;

    size_t Count() const { return rendererDic.size(); }

private:
    int RenderStateId(const Engine::Ref<Engine::Material>& material);
    int OrderOf(int renderStateId);

    bool isInitialized = false;
    std::unordered_map<Engine::Ref<Engine::MeshRenderer>, RendererItem> rendererDic;
    std::vector<Engine::Ref<Engine::MeshRenderer>> rendererOrder;  ///< Registration order, for the bulk switches.
    std::unordered_map<Engine::Ref<Engine::Material>, int> renderStateIdDic;
    std::unordered_map<int, int> sortingOrderDic;
    int sortingOrderInc = SortingOrderRange::staticSortingOrderRange.x;
};

/// Gives registered renderers an order per material name while they are far from the camera's focus, and their
/// authored order near it; it looks at a window of at most 51 renderers a frame. A service, and a step.
class DynamicSortingOrders final : public IExecute {
public:
    using SortingAssetType = ModulesSetting::DynamicSortingOptimizeItem::SortingAssetType;

    struct RendererItem {
        Engine::Ref<Engine::Renderer> renderer;
        int orignalSotringOrder = 0;
        int useSortingOrder = 0;
        int slotIndex = -1;
        SortingAssetType assetType = SortingAssetType::Scene;
        void Clear() { renderer = {}; }
    };

    static constexpr int maxUpdateRendererCount = 50;
    /// The limit for an asset type that no setting names: never reached.
    static constexpr float kNoLimit = 9999999.0f;

    /// Made and initialised on first use; after a shut-down only the engine host initialises it again, in its turn.
    static DynamicSortingOrders& Instance();

    void Initialize();
    void Dispose();

    int GetFreeSlotIndex();
    void AddRenderer(const Engine::Ref<Engine::Renderer>& renderer, SortingAssetType assetType);
    void RemoveRenderer(const Engine::Ref<Engine::Renderer>& renderer, bool isResumeSortingOrder);
    void DisableSortingOrder();
    void UpdateSortingOrder(PipelineContext& pipelineContext);

    void Execute(ProcessStep processStep, PipelineContext& pipelineContext) override;

    int UpdateRendererIndex() const { return updateRendererIndex; }

private:
    bool isInitialized = false;
    std::unordered_map<std::string, int> offsetOrderDic;
    int sortingOrderInc = SortingOrderRange::DynamicSortingOrderRange.x;
    std::unordered_map<Engine::Ref<Engine::Renderer>, int> rendererDic;  ///< Renderer to its slot.
    std::vector<RendererItem> rendererList;
    std::vector<int> freeSlotIndices;
    int updateRendererIndex = 0;
};

}  // namespace SrpEngine::Modules
