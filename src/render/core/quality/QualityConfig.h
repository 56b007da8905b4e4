#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/QualitySettings.h"
#include "engine/object/Asset.h"

namespace Engine {
class RenderPipelineAsset;
}

namespace Corvane {

/// One game quality level: the pipeline asset that draws it and the engine's general quality values.
struct QualityLevel {
    static void Describe(Engine::TypeBuilder<QualityLevel>& type);

    const std::string& Name() const { return name; }
    /// Makes the level's pipeline asset the engine's (the simulator's one in the phone simulator), then sets the
    /// engine's quality values.
    void Active() const;

    std::string name;
    Engine::Ref<Engine::RenderPipelineAsset> renderPipeline;
    Engine::Ref<Engine::RenderPipelineAsset> renderPipelineSimulator;
    Engine::AnisotropicFiltering anisotropicFiltering = Engine::AnisotropicFiltering::Enable;
    int32_t antiAliasing = 0;
    bool billboardsFaceCameraPosition = true;
    Engine::SkinWeights blendWeights = Engine::SkinWeights::FourBones;
    int32_t vSyncCount = 1;
    float lodBias = 2.0f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4096;
    int32_t maxQueuedFrames = 2;
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 4;
    bool streamingMipmapsActive = true;
    float streamingMipmapsMemoryBudget = 512.0f;
    int32_t streamingMipmapsMaxLevelReduction = 2;
};

/// What ListenQualityChanged gives back, to remove the listener with.
class QualityListenerNode {
public:
    static void Describe(Engine::TypeBuilder<QualityListenerNode>& type);

private:
    friend class QualityConfig;
    std::function<void()> callback;
};

/// The game's quality levels, and the current level that the scripts choose by index. Changing the level applies the
/// active configuration's entry for it and tells the listeners. The level lives for the process, across restarts of
/// the render engine. The switches write straight into the active pipeline asset.
class QualityConfig final : public Engine::SettingsAsset {
public:
    static void Describe(Engine::TypeBuilder<QualityConfig>& type);

    /// The configuration that the client ships, taken when none is active at the first question.
    static constexpr std::string_view kDefaultAsset = "pipeline/QualityConfig";

    static int32_t GetQualityLevel();
    /// Stores the level even when no entry has it; applies and notifies only when it changed.
    static void SetQualityLevel(int32_t level);
    /// The active configuration; the shipped one when none was enabled before.
    static Engine::Ref<QualityConfig> Instance();
    /// Unloads the active configuration and forgets it.
    static void ClearInstance();

    int32_t GetLevelCount() const { return static_cast<int32_t>(levels.size()); }
    /// A script error for an index outside the list.
    QualityLevel GetLevel(int32_t index) const;
    std::optional<QualityLevel> GetLevel(std::string_view levelName) const;

    static std::shared_ptr<QualityListenerNode> ListenQualityChanged(std::function<void()> callback);
    static void UnlistenQualtiy(const std::shared_ptr<QualityListenerNode>& node);
    /// Back to level 2 without applying it, and every listener dropped.
    static void OnGameStop();
    static void OverrideMasterTextureLimitLevel(int32_t /*level*/) {}

    // Switches read and written in place on the active pipeline asset's settings. Without an active asset, or
    // without the settings object that holds the switch, a switch reads false and writing it does nothing.
    static bool GetOpenSceneObjCulling();
    static void SetOpenSceneObjCulling(bool value);
    static bool GetUseHighQualityLevel();
    static void SetUseHighQualityLevel(bool value);
    static bool GetOpenActorLOD();
    /// Also marks the actor settings dirty, so that the actor module applies them again.
    static void SetOpenActorLOD(bool value);
    static bool GetTerrainDetailsSync();
    static void SetTerrainDetailsSync(bool value);
    static bool GetForceMidShader();
    static void SetForceMidShader(bool value);
    static bool GetLODSync();
    static void SetLODSync(bool value);
    static bool GetOpenBoundsCPUCulling();
    static void SetOpenBoundsCPUCulling(bool value);
    /// Write only: switches both the effects' culling and their quality LOD.
    static void SetOpenSrpEffectsCulling(bool value);

    std::vector<QualityLevel> levels;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Corvane
