/*
 * Keeps one process-wide quality level and applies the matching entry of the active configuration
 * to the engine. SetQualityLevel stores the index, has the entry's Active() write the pipeline
 * asset and quality values, then calls the listeners. A configuration becomes the active one in
 * OnEnable, which also applies the level stored so far, so level and configuration may arrive in
 * either order. The level, the active configuration and the listener list live in one QualityState
 * service. The switch functions are separate from the levels: they look up the active pipeline
 * asset on each call and read or write its settings directly.
 */
#include "render/core/quality/QualityConfig.h"

#include <stdexcept>

#include "engine/base/Service.h"
#include "engine/content/Resources.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/quality/SystemInfos.h"

namespace Corvane {
namespace {

struct QualityState {
    // May hold an index that no entry has, negative ones included, so it is checked against the
    // list before it is used there.
    int32_t qualityLevel = 0;
    Engine::Ref<QualityConfig> instance;
    // Stays true once set, so Instance() loads the shipped configuration at most once, whether or
    // not that load succeeded.
    bool triedDefault = false;
    std::vector<std::shared_ptr<QualityListenerNode>> onQualityChanged;
};

QualityState& State() {
    return Engine::Service<QualityState>();
}

SrpEngine::WexRenderPipelineAsset* ActiveAsset() {
    return SrpEngine::WexRenderPipelineAsset::Active();
}

// Null both without an active asset and when the asset has no modules setting, so callers need
// just one test. The pointer is fetched anew for each use, since a level change may install
// another pipeline asset.
SrpEngine::Modules::ModulesSetting* ActiveModules() {
    auto* asset = ActiveAsset();
    return asset ? asset->modulesSetting.Get() : nullptr;
}

SrpEngine::TerrainSetting* ActiveTerrain() {
    auto* asset = ActiveAsset();
    return asset ? asset->terrainSetting.Get() : nullptr;
}

SrpEngine::LodSetting* ActiveLod() {
    auto* asset = ActiveAsset();
    return asset ? asset->lodSetting.Get() : nullptr;
}

}  // namespace

void QualityLevel::Describe(Engine::TypeBuilder<QualityLevel>& type) {
    type.Named("Corvane.QualityLevel");
    type.Stored<&QualityLevel::name>("name");
    type.Stored<&QualityLevel::renderPipeline>("renderPipeline");
    type.Stored<&QualityLevel::renderPipelineSimulator>("renderPipelineSimulator");
    type.Stored<&QualityLevel::anisotropicFiltering>("anisotropicFiltering");
    type.Stored<&QualityLevel::antiAliasing>("antiAliasing");
    type.Stored<&QualityLevel::billboardsFaceCameraPosition>("billboardsFaceCameraPosition");
    type.Stored<&QualityLevel::blendWeights>("blendWeights");
    type.Stored<&QualityLevel::vSyncCount>("vSyncCount");
    type.Stored<&QualityLevel::lodBias>("lodBias");
    type.Stored<&QualityLevel::maximumLODLevel>("maximumLODLevel");
    type.Stored<&QualityLevel::particleRaycastBudget>("particleRaycastBudget");
    type.Stored<&QualityLevel::maxQueuedFrames>("maxQueuedFrames");
    type.Stored<&QualityLevel::asyncUploadTimeSlice>("asyncUploadTimeSlice");
    type.Stored<&QualityLevel::asyncUploadBufferSize>("asyncUploadBufferSize");
    type.Stored<&QualityLevel::streamingMipmapsActive>("streamingMipmapsActive");
    type.Stored<&QualityLevel::streamingMipmapsMemoryBudget>("streamingMipmapsMemoryBudget");
    type.Stored<&QualityLevel::streamingMipmapsMaxLevelReduction>("streamingMipmapsMaxLevelReduction");
    type.Property<&QualityLevel::Name>("Name");
    type.Method<&QualityLevel::Active>("Active");
}

// Reads the simulator flag at the moment of the call, so a flag changed later takes effect with
// the next Active(). Values go to the engine as stored, with no range check.
void QualityLevel::Active() const {
    const Engine::Ref<Engine::RenderPipelineAsset>& pipeline =
        SrpEngine::SystemInfos::GetIsSimulator() ? renderPipelineSimulator : renderPipeline;
    Engine::QualitySettings& settings = Engine::Service<Engine::QualitySettings>();
    settings.renderPipeline = pipeline;
    Engine::Service<Engine::RenderPipelines>().SetAsset(pipeline);
    settings.anisotropicFiltering = anisotropicFiltering;
    settings.antiAliasing = antiAliasing;
    settings.billboardsFaceCameraPosition = billboardsFaceCameraPosition;
    settings.skinWeights = blendWeights;
    settings.vSyncCount = vSyncCount;
    settings.lodBias = lodBias;
    settings.maximumLODLevel = maximumLODLevel;
    settings.particleRaycastBudget = particleRaycastBudget;
    settings.maxQueuedFrames = maxQueuedFrames;
    settings.asyncUploadBufferSize = asyncUploadBufferSize;
    settings.asyncUploadTimeSlice = asyncUploadTimeSlice;
    settings.streamingMipmapsActive = streamingMipmapsActive;
    settings.streamingMipmapsMemoryBudget = streamingMipmapsMemoryBudget;
    settings.streamingMipmapsMaxLevelReduction = streamingMipmapsMaxLevelReduction;
}

void QualityListenerNode::Describe(Engine::TypeBuilder<QualityListenerNode>& type) {
    type.Named("Corvane.QualityListenerNode");
}

void QualityConfig::Describe(Engine::TypeBuilder<QualityConfig>& type) {
    type.Named("Corvane.QualityConfig").Base<Engine::SettingsAsset>();
    type.Stored<&QualityConfig::levels>("levels");
    type.StaticProperty<&QualityConfig::GetQualityLevel, &QualityConfig::SetQualityLevel>("QualityLevel");
    type.StaticProperty<&QualityConfig::Instance>("Instance");
    type.Static<&QualityConfig::ClearInstance>("ClearInstance");
    type.Method<&QualityConfig::GetLevelCount>("GetLevelCount");
    // GetLevel is overloaded, so each cast picks one signature; both are registered under one
    // name, by index and by level name.
    type.Method<static_cast<QualityLevel (QualityConfig::*)(int32_t) const>(&QualityConfig::GetLevel)>("GetLevel");
    type.Method<static_cast<std::optional<QualityLevel> (QualityConfig::*)(std::string_view) const>(
        &QualityConfig::GetLevel)>("GetLevel");
    type.Static<&QualityConfig::ListenQualityChanged>("ListenQualityChanged");
    type.Static<&QualityConfig::UnlistenQualtiy>("UnlistenQualtiy");
    type.Static<&QualityConfig::OnGameStop>("OnGameStop");
    type.Static<&QualityConfig::OverrideMasterTextureLimitLevel>("OverrideMasterTextureLimitLevel");
    type.StaticProperty<&QualityConfig::GetOpenSceneObjCulling, &QualityConfig::SetOpenSceneObjCulling>(
        "OpenSceneObjCulling");
    type.StaticProperty<&QualityConfig::GetUseHighQualityLevel, &QualityConfig::SetUseHighQualityLevel>(
        "UseHighQualityLevel");
    type.StaticProperty<&QualityConfig::GetOpenActorLOD, &QualityConfig::SetOpenActorLOD>("OpenActorLOD");
    type.StaticProperty<&QualityConfig::GetTerrainDetailsSync, &QualityConfig::SetTerrainDetailsSync>(
        "TerrainDetailsSync");
    type.StaticProperty<&QualityConfig::GetForceMidShader, &QualityConfig::SetForceMidShader>("ForceMidShader");
    type.StaticProperty<&QualityConfig::GetLODSync, &QualityConfig::SetLODSync>("LODSync");
    type.StaticProperty<&QualityConfig::GetOpenBoundsCPUCulling, &QualityConfig::SetOpenBoundsCPUCulling>(
        "OpenBoundsCPUCulling");
    type.StaticProperty<nullptr, &QualityConfig::SetOpenSrpEffectsCulling>("OpenSrpEffectsCulling");
}

int32_t QualityConfig::GetQualityLevel() {
    return State().qualityLevel;
}

// With three entries and level 0, SetQualityLevel(5) stores 5, applies no entry and still runs the
// listeners; a second SetQualityLevel(5) returns at once.
void QualityConfig::SetQualityLevel(int32_t level) {
    QualityState& state = State();
    if (level == state.qualityLevel) {
        return;
    }
    // Stored before Instance() is asked: a first load runs OnEnable, which picks its entry from
    // this value. Listeners also read the new level through GetQualityLevel.
    state.qualityLevel = level;
    if (const QualityConfig* config = Instance().Get();
        config && level >= 0 && level < static_cast<int32_t>(config->levels.size())) {
        config->levels[static_cast<size_t>(level)].Active();
    }
    // A copy of the callbacks themselves: listeners may add and remove listeners while they are told, and one that
    // is removed meanwhile is still told of the change it was registered for.
    std::vector<std::function<void()>> callbacks;
    callbacks.reserve(state.onQualityChanged.size());
    for (const auto& node : state.onQualityChanged) {
        if (node->callback) {
            callbacks.push_back(node->callback);
        }
    }
    // Callbacks run in registration order and take no argument. If one sets another level, that
    // whole nested round finishes first, and the remaining callbacks here then read the newer
    // level.
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}

Engine::Ref<QualityConfig> QualityConfig::Instance() {
    QualityState& state = State();
    if (!state.instance && !state.triedDefault) {
        // Once per process: the client's own configuration, which becomes the active one as it is enabled.
        state.triedDefault = true;
        // The returned reference is not needed, because OnEnable fills state.instance during the
        // load.
        Engine::Resources::Load<QualityConfig>(kDefaultAsset);
    }
    return state.instance;
}

void QualityConfig::ClearInstance() {
    QualityState& state = State();
    // Emptied before the destruction, so an OnDisable that follows does not find itself in the
    // slot and has nothing to clear. If the shipped configuration was tried already, Instance()
    // stays null until another configuration is enabled.
    const Engine::Ref<QualityConfig> config = std::exchange(state.instance, {});
    if (config) {
        Engine::Destroy(config);
    }
}

// Returns a copy, so a caller's edits do not reach the list. With three entries, 0 to 2 are valid;
// -1 and 3 throw.
QualityLevel QualityConfig::GetLevel(int32_t index) const {
    if (index < 0 || index >= GetLevelCount()) {
        throw std::out_of_range("no quality level " + std::to_string(index));
    }
    return levels[static_cast<size_t>(index)];
}

std::optional<QualityLevel> QualityConfig::GetLevel(std::string_view levelName) const {
    for (const QualityLevel& level : levels) {
        if (level.name == levelName) {
            return level;
        }
    }
    return std::nullopt;
}

std::shared_ptr<QualityListenerNode> QualityConfig::ListenQualityChanged(std::function<void()> callback) {
    auto node = std::make_shared<QualityListenerNode>();
    node->callback = std::move(callback);
    // The list keeps the node alive, so a caller that ignores the returned handle stays registered
    // until OnGameStop.
    State().onQualityChanged.push_back(node);
    return node;
}

void QualityConfig::UnlistenQualtiy(const std::shared_ptr<QualityListenerNode>& node) {
    if (!node) {
        return;
    }
    // Compares node pointers, not callbacks, so two registrations of one function are removed
    // separately. A node already removed matches nothing.
    std::erase(State().onQualityChanged, node);
    node->callback = nullptr;
}

void QualityConfig::OnGameStop() {
    QualityState& state = State();
    // Just the number changes here; the engine keeps the values applied last, and a following
    // SetQualityLevel(2) counts as no change.
    state.qualityLevel = 2;
    // The callbacks are emptied before the list because holders of a handle keep their node alive
    // after clear(), and with it whatever the callback captured.
    for (const auto& node : state.onQualityChanged) {
        node->callback = nullptr;
    }
    state.onQualityChanged.clear();
}

bool QualityConfig::GetUseHighQualityLevel() {
    const auto* asset = ActiveAsset();
    return asset && asset->quality.useHighQualityLevel;
}

void QualityConfig::SetUseHighQualityLevel(bool value) {
    if (auto* asset = ActiveAsset()) {
        asset->quality.useHighQualityLevel = value;
    }
}

bool QualityConfig::GetOpenSceneObjCulling() {
    const auto* modules = ActiveModules();
    return modules && modules->sceneObjBoundsCullingSetting.useBoundsCulling;
}

void QualityConfig::SetOpenSceneObjCulling(bool value) {
    if (auto* modules = ActiveModules()) {
        modules->sceneObjBoundsCullingSetting.useBoundsCulling = value;
    }
}

bool QualityConfig::GetOpenActorLOD() {
    const auto* modules = ActiveModules();
    return modules && modules->actorSetting.useActorLod;
}

void QualityConfig::SetOpenActorLOD(bool value) {
    if (auto* modules = ActiveModules()) {
        modules->actorSetting.useActorLod = value;
        // Raised on each write, even when the value equals the one stored.
        modules->actorSetting.isDirty = true;
    }
}

bool QualityConfig::GetTerrainDetailsSync() {
    const auto* terrain = ActiveTerrain();
    return terrain && terrain->detail.cpuSetting.isSync;
}

void QualityConfig::SetTerrainDetailsSync(bool value) {
    if (auto* terrain = ActiveTerrain()) {
        terrain->detail.cpuSetting.isSync = value;
    }
}

bool QualityConfig::GetLODSync() {
    const auto* lod = ActiveLod();
    return lod && lod->cpuCullingSetting.sync;
}

void QualityConfig::SetLODSync(bool value) {
    if (auto* lod = ActiveLod()) {
        lod->cpuCullingSetting.sync = value;
    }
}

bool QualityConfig::GetOpenBoundsCPUCulling() {
    const auto* modules = ActiveModules();
    return modules && modules->boundsCPUCulling.useBoundsCpuCulling;
}

void QualityConfig::SetOpenBoundsCPUCulling(bool value) {
    if (auto* modules = ActiveModules()) {
        modules->boundsCPUCulling.useBoundsCpuCulling = value;
    }
}

void QualityConfig::SetOpenSrpEffectsCulling(bool value) {
    if (auto* modules = ActiveModules()) {
        modules->effect.useCulling = value;
        modules->effect.useQualityLod = value;
    }
}

bool QualityConfig::GetForceMidShader() {
    const auto* asset = ActiveAsset();
    return asset && asset->optimizeSetting && asset->optimizeSetting->forceUseShaderMid;
}

void QualityConfig::SetForceMidShader(bool value) {
    if (auto* asset = ActiveAsset(); asset && asset->optimizeSetting) {
        asset->optimizeSetting->forceUseShaderMid = value;
    }
}

// The first configuration enabled wins; one enabled later leaves it in place and applies nothing.
void QualityConfig::OnEnable() {
    QualityState& state = State();
    if (state.instance) {
        return;
    }
    state.instance = Engine::Ref<QualityConfig>(this);
    // Catches up with a level chosen before a configuration existed: after SetQualityLevel(1),
    // entry 1 is applied here. Listeners are not called, as the level itself has not changed.
    const int32_t level = state.qualityLevel;
    if (level >= 0 && level < GetLevelCount()) {
        levels[static_cast<size_t>(level)].Active();
    }
}

void QualityConfig::OnDisable() {
    QualityState& state = State();
    // A configuration that never became the active one must not clear the slot of the one that
    // did.
    if (state.instance.Get() == this) {
        state.instance = {};
    }
}

}  // namespace Corvane
