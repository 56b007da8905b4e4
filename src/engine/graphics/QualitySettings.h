#pragma once

#include "engine/object/Ref.h"

namespace Engine {

template <class T>
class TypeBuilder;
class RenderPipelineAsset;

enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };
enum class SkinWeights { None = 0, OneBone = 1, TwoBones = 2, FourBones = 4, Unlimited = 255 };

/// The engine's general quality values, which a game's quality level sets all at once. A service that scripts reach
/// as static members.
struct QualitySettings {
    static void Describe(TypeBuilder<QualitySettings>& type);

    Ref<RenderPipelineAsset> renderPipeline;
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    int antiAliasing = 0;  ///< Samples per pixel; 0 for none.
    bool billboardsFaceCameraPosition = true;
    SkinWeights skinWeights = SkinWeights::FourBones;
    int vSyncCount = 1;
    float lodBias = 2.0f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4096;
    int maxQueuedFrames = 2;
    int asyncUploadBufferSize = 4;  ///< Megabytes.
    int asyncUploadTimeSlice = 2;   ///< Milliseconds per frame.
    bool streamingMipmapsActive = true;
    float streamingMipmapsMemoryBudget = 512.0f;  ///< Megabytes.
    int streamingMipmapsMaxLevelReduction = 2;

    /// Mip levels that every texture filled by the CPU drops when it is sampled: 0 full size, 1 half, 2 a quarter.
    /// A texture never drops its last level; render targets keep all of theirs.
    int MasterTextureLimit() const { return masterTextureLimit; }
    /// Below 0 counts as 0. Textures follow the next time they are bound, also those made later.
    void SetMasterTextureLimit(int limit);

private:
    int masterTextureLimit = 0;
};

}  // namespace Engine
