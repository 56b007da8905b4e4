#pragma once

#include <array>
#include <vector>

#include "engine/graphics/Culling.h"
#include "engine/graphics/Material.h"

namespace Engine {

class Camera;
class CommandBuffer;

/// Flags of the order in which renderers are drawn.
enum class SortingCriteria : int {
    None = 0,
    SortingLayer = 1,
    RenderQueue = 2,
    BackToFront = 4,
    QuantizedFrontToBack = 8,
    OptimizeStateChanges = 16,
    CanvasOrder = 32,
    RendererPriority = 64,
    CommonOpaque = 59,
    CommonTransparent = 23,
};

struct RenderQueueRange {
    static void Describe(TypeBuilder<RenderQueueRange>& type);
    static constexpr RenderQueueRange All() { return {0, 5000}; }
    static constexpr RenderQueueRange Opaque() { return {0, 2500}; }
    static constexpr RenderQueueRange Transparent() { return {2501, 5000}; }

    int lowerBound = 0;
    int upperBound = 5000;
};

/// Which visible renderers a draw takes.
struct FilteringSettings {
    static void Describe(TypeBuilder<FilteringSettings>& type);

    RenderQueueRange renderQueueRange = RenderQueueRange::All();
    int layerMask = -1;
    uint32_t renderingLayerMask = 0xFFFFFFFFu;
    bool excludeMotionVectorObjects = false;
};

/// How renderers are drawn: the passes, by their "LightMode" tags in order, the order, and an override material.
struct DrawingSettings {
    static void Describe(TypeBuilder<DrawingSettings>& type);

    static constexpr int kMaxPasses = 16;

    void SetShaderPassName(int index, std::string_view tag);
    std::string GetShaderPassName(int index) const;

    std::array<int, kMaxPasses> passTags{};  ///< Interned tags; -1 ends the list.
    int passCount = 0;
    SortingCriteria sortingCriteria = SortingCriteria::CommonOpaque;
    Vector3 cameraPosition{0.0f};
    Vector3 cameraForward{0, 0, 1};
    Ref<Material> overrideMaterial;
    int overrideMaterialPassIndex = 0;
    int mainLightIndex = -1;
    bool enableDynamicBatching = true;
    bool enableInstancing = true;
    int perObjectData = 0;  ///< PerObjectData bits: what the draws give each object of its own.
};

/// Bits of DrawingSettings::perObjectData. The draws give an object its baked light only when asked: light probes
/// for one without a lightmap, its lightmap for one with.
enum PerObjectData : int {
    kPerObjectLightProbe = 1,
    kPerObjectReflectionProbes = 2,
    kPerObjectLightmaps = 8,
    kPerObjectLightData = 16,
    kPerObjectOcclusionProbe = 64,
    kPerObjectLightIndices = 128,
};

/// Parts of the render state that a draw of renderers imposes over their materials' own.
struct RenderStateBlock {
    bool overrideDepth = false;  ///< When set, the two depth values below replace the materials'.
    bool depthWrite = true;
    uint8_t depthTest = 4;  ///< A compare function: 3 equal, 4 less or equal, 8 always.
};

/// Where the pipeline issues its work; every call is carried out at once, in order.
class ScriptableRenderContext {
public:
    static void Describe(TypeBuilder<ScriptableRenderContext>& type);

    /// Binds the camera's target and viewport and sets the camera's matrices and screen values as globals.
    void SetupCameraProperties(const Camera& camera);
    CullingResults& Cull(const ScriptableCullingParameters& parameters);
    void DrawRenderers(const CullingResults& results, const DrawingSettings& drawing,
                       const FilteringSettings& filtering);
    /// As DrawRenderers, with the block's depth state over the materials' own.
    void DrawRenderersWithState(const CullingResults& results, const DrawingSettings& drawing,
                                const FilteringSettings& filtering, const RenderStateBlock& stateBlock);
    /// The two halves of DrawRenderers: filter and sort into the context's list, then issue that list.
    size_t PrepareDraws(const CullingResults& results, const DrawingSettings& drawing,
                        const FilteringSettings& filtering);
    void SubmitDraws(const DrawingSettings& drawing);
    /// The scene's sky box, behind everything drawn so far.
    void DrawSkybox(const Camera& camera);
    /// Shadow casters of one cascade with the material's "ShadowCaster" pass, into the bound target. With the
    /// rendering-layer test, only renderers that share a rendering layer with the light cast.
    void DrawShadows(const CullingResults& results, int lightIndex, const ShadowSplitData& split,
                     bool useRenderingLayerMaskTest = false);
    void ExecuteCommandBuffer(CommandBuffer& buffer);
    /// Work is immediate; this only checks the device for errors.
    void Submit();

private:
    struct Item {
        uint32_t renderer;
        uint16_t subMesh;
        uint8_t pass;
        uint8_t tag;
    };

    /// What one filtering worked out about a material.
    struct MaterialMemo {
        int queue;
        bool inRange;
        uint64_t stateBits;  ///< The shader's and material's part of an opaque sort key.
        std::array<int16_t, DrawingSettings::kMaxPasses> passes;  ///< Per pass tag; -1 where the shader has none.
    };

    const MaterialMemo& MemoOf(const Material& material, const DrawingSettings& drawing,
                               const FilteringSettings& filtering);

    std::vector<Item> items;
    std::vector<MaterialMemo> memos;
    uint64_t memoStamp = 0;
    struct SortKey {
        uint64_t order;
        uint32_t item;  ///< Index into `items`.
    };
    std::vector<SortKey> keys;
    const Camera* camera = nullptr;
};

}  // namespace Engine
