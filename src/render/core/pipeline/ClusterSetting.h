#pragma once

#include "engine/graphics/ComputeShader.h"
#include "engine/object/Asset.h"
#include "render/core/pipeline/PipelineSettings.h"

namespace SrpEngine {

/// The cluster-rendering settings of a pipeline asset.
class ClusterSetting final : public Engine::SettingsAsset, public ISetting {
public:
    /// Uploaded to the batching kernel as (nearDistance, farDistance, nearSize, farSize).
    struct SizeSetting {
        static void Describe(Engine::TypeBuilder<SizeSetting>& type);
        float nearDistance = 200.0f;
        float nearSize = 25.0f;
        float farDistance = 1000.0f;
        float farSize = 50.0f;
    };

    struct CullingSizeSetting {
        static void Describe(Engine::TypeBuilder<CullingSizeSetting>& type);
        bool useSizeCulling = false;
        SizeSetting sizeSetting;
    };

    struct EarlyZSetting {
        static void Describe(Engine::TypeBuilder<EarlyZSetting>& type);
        bool useEarlyZ = false;
        bool includeAlphaTest = false;  ///< Alpha-tested batches join the pre-pass.
        bool useSizeCulling = false;
        SizeSetting sizeSetting;
    };

    static void Describe(Engine::TypeBuilder<ClusterSetting>& type);

    /// Marks the settings changed. With size culling on in both passes, the pre-pass culls no finer than the
    /// colour pass: its near distance and far distance become the colour pass's, its sizes the larger of the two.
    void MarkDirty() override;

    bool useCluster = false;
    Engine::Ref<Engine::ComputeShader> cullingShader;
    bool useTriangleCulling = false;
    Engine::Ref<Engine::ComputeShader> triangleCullingShader;
    CullingSizeSetting cullingSize;
    EarlyZSetting earlyZ;
    bool isDirty = false;  ///< The cluster module rebuilds its buffers.
};

}  // namespace SrpEngine
