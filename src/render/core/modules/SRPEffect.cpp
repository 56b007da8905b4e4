/*
 * Decides for each renderer of an effect whether it draws, by combining several tests: screen
 * size, distance, average particle size, quality and quality by distance. Each test owns one bit,
 * kept twice: in usingCalcRenderingFlag, which says that the test is in use, and in the renderer's
 * entry of renderingFlags, which says that it passed. A test writes its pass bits through SetFlag
 * and then calls UpdateRendererActive, which weighs all the bits and switches the renderer and its
 * particles. The costs that UpdateRendererActive returns are added up by the tests and handed to
 * their callers.
 */
#include "render/core/modules/SRPEffect.h"

#include <cmath>

#include "engine/base/Service.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/object/TypeBuilder.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/modules/Effects.h"
#include "render/core/modules/RendererVisibles.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/core/util/ListPool.h"

namespace SrpEngine::Modules {
namespace {

using Flag = SRPEffect::CalcRenderingFlag;

/// The tests whose failure hides a renderer without stopping its particles.
constexpr int32_t kCullingTests = Flag::ScreenSize | Flag::Distance | Flag::AvageParticleSize | Flag::QualityLod;

/// Whether a renderer with this rendering-layer mask draws at the level.
bool DrawsAtLevel(uint32_t mask, int level) {
    // A higher level draws less: 1 refuses the PQ bit, 2 also GQ, 3 also NQ. A mask with only the
    // GQ bit draws at levels 0 and 1 and is refused at 2 and 3; a mask with none of the three bits
    // draws at every level.
    if (level >= 3 &&
        (mask & (SRPEffect::DefaultLimitInPQ | SRPEffect::DefaultLimitInGQ | SRPEffect::DefaultLimitInNQ))) {
        return false;
    }
    if (level >= 2 && (mask & (SRPEffect::DefaultLimitInPQ | SRPEffect::DefaultLimitInGQ))) {
        return false;
    }
    return !(level >= 1 && (mask & SRPEffect::DefaultLimitInPQ));
}

// Can be null when no culling service is set, so each caller checks the result before using it.
IBoundsCullings* BoundsCullings() {
    return Engine::Service<BoundsCullingHook>().boundsCullings;
}

}  // namespace

void SRPEffect::RenderCullingItem::Describe(Engine::TypeBuilder<RenderCullingItem>& type) {
    type.Named("SrpEngine.Modules.SRPEffect.RenderCullingItem");
    type.Constructor<>();
    type.Stored<&RenderCullingItem::renderer>("renderer").Scripted();
    type.Stored<&RenderCullingItem::size>("size").Scripted();
}

void SRPEffect::Describe(Engine::TypeBuilder<SRPEffect>& type) {
    type.Named("SrpEngine.Modules.SRPEffect").Base<Engine::Component>();
    type.Stored<&SRPEffect::assetMask>("assetMask").Scripted();
    type.Stored<&SRPEffect::cullingFlag>("cullingFlag").Scripted();
    type.Stored<&SRPEffect::cullingNear>("cullingNear").Scripted();
    type.Stored<&SRPEffect::screenSizeCulling>("screenSizeCulling").Scripted();
    type.Stored<&SRPEffect::cullingDistance>("cullingDistance").Scripted();
    type.Stored<&SRPEffect::prefabName>("prefabName").Scripted();
    type.Stored<&SRPEffect::cullingRendererList>("cullingRendererList").Scripted();
    type.Method<&SRPEffect::OnCreate>("OnCreate");
    type.Method<&SRPEffect::OnEnable>("OnEnable");
    type.Method<&SRPEffect::OnDisable>("OnDisable");
    type.Method<&SRPEffect::OnDestroy>("OnDestroy");
    type.Method<&SRPEffect::SetDirtyCulling>("SetDirtyCulling");
    type.Method<&SRPEffect::DisableOptimizeInUI>("DisableOptimizeInUI");
    type.Method<&SRPEffect::ResumeOptimizeInUI>("ResumeOptimizeInUI");
    type.Method<&SRPEffect::TryCreateRenderingFlags>("TryCreateRenderingFlags");
    type.Method<&SRPEffect::SetOverrideCalcRenderingFlag>("SetOverrideCalcRenderingFlag");
    type.Method<&SRPEffect::SetOverrideQualityLevel>("SetOverrideQualityLevel");
    type.Method<&SRPEffect::SetQualityLevelBias>("SetQualityLevelBias");
    type.Method<&SRPEffect::SetForceRendereringOff>("SetForceRendereringOff");
    type.Method<&SRPEffect::TryDisablePartilceAvageSize>("TryDisablePartilceAvageSize");
    type.Method<&SRPEffect::UpdatePartilceAvageSize>("UpdatePartilceAvageSize");
    type.Method<&SRPEffect::SetQualityLevel>("SetQualityLevel");
    type.Method<&SRPEffect::UpdateRendererOrder>("UpdateRendererOrder");
    type.Method<&SRPEffect::UpdateCullingDistance>("UpdateCullingDistance");
    type.Method<&SRPEffect::TryDisableCllingDistance>("TryDisableCllingDistance");
    type.Method<&SRPEffect::TryCalcBounds>("TryCalcBounds");
    type.Method<&SRPEffect::TryEnableCulling>("TryEnableCulling");
    type.Method<&SRPEffect::TryDisableCulling>("TryDisableCulling");
    type.Method<&SRPEffect::OnCullingInvoke>("OnCullingInvoke");
    type.Method<&SRPEffect::UpdateQualityLod>("UpdateQualityLod");
    type.Method<&SRPEffect::TryDisableQualityLod>("TryDisableQualityLod");
}

// Applies the starting quality level, unless the asset asks for high quality, in which case
// Perfect stands. UI effects are not added to Effects here, and Scene effects are added but keep
// their own sorting orders. The average particle size is worked out last, and only here.
void SRPEffect::OnCreate() {
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    SRPQualityLevel level = SRPQualityLevel::Perfect;
    if (asset && !asset->quality.useHighQualityLevel) {
        level = asset->quality.qualityLevel;
    }
    SetQualityLevel(level);
    if (!Shares(assetMask, AssetMaskFlag::UI)) {
        Effects::Instance().AddEffect(*this);
        if (!Shares(assetMask, AssetMaskFlag::Scene)) {
            Effects::Instance().TryUpateRendererOrder(*this);
        }
    }
    CalcPartilceAvageSize();
}

void SRPEffect::OnEnable() {
    isActive = true;
    // Makes the next TryEnableCulling register the boxes afresh; in OnDisable the same flag makes
    // it remove them.
    isDirtyCulling = true;
    Effects::Instance().OnEffectEnable(*this);
}

void SRPEffect::OnDisable() {
    isActive = false;
    isDirtyCulling = true;
    Effects::Instance().OnEffectDisable(*this);
}

void SRPEffect::OnDestroy() {
    Effects::Instance().RemoveEffect(*this);
    for (const RenderCullingItem& item : cullingRendererList) {
        if (item.renderer) {
            RendererVisibles::UnRegister(item.renderer.Get());
        }
    }
    // Passing false only gives back the culling boxes. A reset would go through SetRenderActive
    // and could enter renderers in RendererVisibles again just after they were unregistered.
    TryDisableCulling(false);
    if (renderingFlags) {
        ListPool<int>::Release(std::move(renderingFlags));
    }
}

// Gives null both for an index past the end and for a renderer that is unset or destroyed, so
// callers need one check only.
Engine::Renderer* SRPEffect::RendererAt(size_t index) const {
    if (index >= cullingRendererList.size()) {
        return nullptr;
    }
    const Engine::Ref<Engine::Renderer>& renderer = cullingRendererList[index].renderer;
    return renderer ? renderer.Get() : nullptr;
}

void SRPEffect::TryCreateRenderingFlags() {
    if (!renderingFlags) {
        renderingFlags = ListPool<int>::Get();
    }
    // Scripts may lengthen the list after the flags were made; the new renderers start passing every test.
    if (renderingFlags->size() < cullingRendererList.size()) {
        // -1 has every bit set, so a test that has not yet run on a renderer counts as passed and
        // cannot hide it.
        renderingFlags->resize(cullingRendererList.size(), -1);
    }
}

// The index must lie within cullingRendererList; creating the flags first makes sure the entry
// exists, but the index itself is not checked.
void SRPEffect::SetFlag(size_t index, int32_t bit, bool pass) {
    TryCreateRenderingFlags();
    int& entry = (*renderingFlags)[index];
    entry = pass ? entry | bit : entry & ~bit;
}

// Weighs the test bits of one renderer and applies the outcome. The result is a rough cost: 0 for
// a missing renderer, 5 when its state already fits, 10 when it had to be switched.
int SRPEffect::UpdateRendererActive(int rendererIndex) {
    Engine::Renderer* renderer = rendererIndex < 0 ? nullptr : RendererAt(static_cast<size_t>(rendererIndex));
    if (!renderer) {
        return 0;
    }
    TryCreateRenderingFlags();
    const int word = Word();
    const int passed = (*renderingFlags)[static_cast<size_t>(rendererIndex)];
    bool active = true;
    bool forceStop = false;
    // Leaves the tests that are in use but not passed. With bits 2 and 4 in use and only 4 passed,
    // 6 & ~4 gives 2, so the renderer is hidden. This branch comes before quality, so a renderer
    // failing both kinds is hidden without a forced stop.
    if ((word & kCullingTests & ~passed) != 0) {
        active = false;
    } else if ((word & Flag::Quality & ~passed) != 0) {
        active = false;
        forceStop = true;
    } else {
        // ForceRenderingOff has no pass bit: its presence in the word alone hides the renderer and
        // stops its particles.
        active = (word & Flag::ForceRenderingOff) == 0;
        forceStop = !active;
    }
    if (renderer->ForceRenderingOff() == !active) {
        return 5;
    }
    SetRenderActive(*renderer, active, forceStop);
    return 10;
}

void SRPEffect::SetRenderActive(Engine::Renderer& renderer, bool active, bool forceStopParticleSystem) {
    // Goes through RendererVisibles rather than the renderer, so that showing it here does not
    // undo another part's reason for keeping it off.
    RendererVisibles::SetForceRenderingOff(&renderer, !active, RendererVisibles::RenderingReason::Culling);
    const Engine::Ref<Engine::ParticleSystem> system = renderer.GetGameObject().GetComponent<Engine::ParticleSystem>();
    if (!system) {
        return;
    }
    const Engine::ParticleMainModule& main = system->main;
    // These systems can be paused while hidden and continue on return. Others, such as a one-shot
    // effect with Automatic culling, are left running while hidden, as pausing would make them
    // finish late.
    const bool followsVisibility = (main.loop && main.cullingMode == Engine::ParticleSystemCullingMode::Automatic) ||
                                   main.cullingMode == Engine::ParticleSystemCullingMode::Pause;
    if (!forceStopParticleSystem && followsVisibility) {
        if (active) {
            system->Play(false);
        } else {
            system->Pause(false);
        }
    } else if (forceStopParticleSystem && !active) {
        system->Stop(false);
    }
}

// Shared by the quality and the quality-by-distance tests; `bit` says for which of them the result
// is stored, so neither overwrites the other's.
int SRPEffect::CalcRenderersQualityActive(SRPQualityLevel level, int32_t bit) {
    int cost = 0;
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        const Engine::Renderer* renderer = RendererAt(index);
        if (!renderer) {
            continue;
        }
        SetFlag(index, bit, DrawsAtLevel(renderer->RenderingLayerMask(), static_cast<int>(level)));
        cost += UpdateRendererActive(static_cast<int>(index));
    }
    return cost;
}

// Does nothing while an override level is set, or when the biased level is the one already
// applied.
int SRPEffect::SetQualityLevel(SRPQualityLevel level) {
    if (overrideQualityLevel >= 0) {
        return 0;
    }
    // A positive bias lowers the number and so shows more: level 2 with bias 1 becomes 1. The
    // clamp keeps 0 with bias 1 at 0, and 3 with bias -1 at 3.
    const auto biased = static_cast<SRPQualityLevel>(Engine::Clamp(static_cast<int>(level) - qualityLevelBias, 0, 3));
    if (biased == qualityLevel) {
        return 0;
    }
    qualityLevel = biased;
    TryCreateRenderingFlags();
    usingCalcRenderingFlag |= Flag::Quality;
    return CalcRenderersQualityActive(biased, Flag::Quality);
}

// A level of zero or more replaces the normal one, without bias or clamp; a negative one lifts the
// override and goes back to the last stored qualityLevel.
void SRPEffect::SetOverrideQualityLevel(int level) {
    if (level == overrideQualityLevel) {
        return;
    }
    overrideQualityLevel = level;
    TryCreateRenderingFlags();
    usingCalcRenderingFlag |= Flag::Quality;
    CalcRenderersQualityActive(level >= 0 ? static_cast<SRPQualityLevel>(level) : qualityLevel, Flag::Quality);
}

void SRPEffect::SetOverrideCalcRenderingFlag(int flag) {
    overrideCalcRenderingFlag = flag;
    TryCreateRenderingFlags();
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        UpdateRendererActive(static_cast<int>(index));
    }
}

void SRPEffect::SetForceRendereringOff(bool off) {
    usingCalcRenderingFlag =
        off ? usingCalcRenderingFlag | Flag::ForceRenderingOff : usingCalcRenderingFlag & ~Flag::ForceRenderingOff;
    // A disabled effect only remembers the bit; its renderers take it into account at their next
    // update.
    if (!isActive) {
        return;
    }
    TryCreateRenderingFlags();
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        UpdateRendererActive(static_cast<int>(index));
    }
}

// Lifts the forced switch-off, then overrides first the level and then the set of tests. The last
// call updates every renderer even if the flag is unchanged, so the whole effect is settled on
// return.
void SRPEffect::DisableOptimizeInUI() {
    SetForceRendereringOff(false);
    SetOverrideQualityLevel(static_cast<int>(SRPQualityLevel::Perfect));
    SetOverrideCalcRenderingFlag(0);
}

void SRPEffect::ResumeOptimizeInUI() {
    SetOverrideQualityLevel(-1);
    SetOverrideCalcRenderingFlag(-1);
}

bool SRPEffect::IsCanEnableCulling() const {
    return isActive && (cullingFlag & CullingFlag::ScreenSize) != 0 && !cullingRendererList.empty();
}

void SRPEffect::CalcCullingSetting(const EffectSetting& settings) {
    // The first entry sharing a mask bit wins; with no match the earlier defaults stay.
    for (const ModulesSetting::CullingItem& item : settings.cullings) {
        if ((item.assetMask & assetMask) != 0) {
            defaultCullingNear = item.cullingNear;
            defaultCullingSize = item.screenSizeCulling;
            return;
        }
    }
}

// The index must belong to an existing renderer, since the result of RendererAt is used unchecked.
// The effect's own near distance and screen size count when above zero; otherwise the defaults
// found by CalcCullingSetting do, so that must run first.
SRPEffect::Box SRPEffect::BoxOf(size_t index) const {
    const Engine::Renderer& renderer = *RendererAt(index);
    const Engine::Bounds bounds = renderer.WorldBounds();
    Box box{bounds.center, bounds.extents * 2.0f, cullingNear > 0.0f ? cullingNear : defaultCullingNear,
            screenSizeCulling > 0.0f ? screenSizeCulling : defaultCullingSize};
    // Renderers other than mesh renderers take their extents from the size stored in the list,
    // scaled by their transform; the centre still comes from the current bounds.
    if (!dynamic_cast<const Engine::MeshRenderer*>(&renderer)) {
        box.extents = cullingRendererList[index].size * 0.5f * renderer.GetTransform().LossyScale();
    }
    return box;
}

// Registers the boxes for the screen-size test, but only after something marked the effect dirty.
// Old boxes are removed first, and the renderers are reset only if culling can no longer run. For
// a first registration with three renderers, one of them missing, the cost is 1 + 100 + 1 + 100 =
// 202.
int SRPEffect::TryEnableCulling(const EffectSetting& settings) {
    if (!isDirtyCulling) {
        return 0;
    }
    isDirtyCulling = false;
    const bool can = IsCanEnableCulling();
    int cost = TryDisableCulling(!can) + 1;
    if (!can) {
        return cost;
    }
    CalcCullingSetting(settings);
    TryCreateRenderingFlags();
    cullingIds = ListPool<int>::Get();
    IBoundsCullings* boundsCullings = BoundsCullings();
    bool registered = false;
    // One slot per renderer, -1 for a missing one, so that slot k always belongs to renderer k.
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        SetFlag(index, Flag::ScreenSize, true);
        const Engine::Renderer* renderer = RendererAt(index);
        if (!renderer || !boundsCullings) {
            cullingIds->push_back(-1);
            cost += 1;
            continue;
        }
        const Box box = BoxOf(index);
        cullingIds->push_back(boundsCullings->AddCullingBounds(box.center, box.extents, box.near, box.size, this,
                                                               static_cast<int>(index),
                                                               !renderer->ForceRenderingOff()));
        registered = true;
        cost += 100;
    }
    // Without a single registered box nothing would ever report a result, so the test is not put
    // in use.
    if (registered) {
        usingCalcRenderingFlag |= Flag::ScreenSize;
    }
    return cost;
}

// Moves the registered boxes along with the effect. An unchanged position and scale costs 5 and
// stops there; otherwise the cost is 10 plus 100 per updated box, so 210 for two.
int SRPEffect::TryCalcBounds(const EffectSetting& settings) {
    if (!cullingIds || cullingIds->empty() || !IsCanEnableCulling()) {
        return 0;
    }
    const Engine::Vector3 position = GetTransform().Position();
    const Engine::Vector3 scale = GetTransform().LossyScale();
    if (position == oldPositionWS && scale == oldScaleWS) {
        return 5;
    }
    oldPositionWS = position;
    oldScaleWS = scale;
    CalcCullingSetting(settings);
    int cost = 10;
    IBoundsCullings* boundsCullings = BoundsCullings();
    for (size_t slot = 0; slot < cullingIds->size(); ++slot) {
        if ((*cullingIds)[slot] < 0 || !RendererAt(slot) || !boundsCullings) {
            continue;
        }
        const Box box = BoxOf(slot);
        boundsCullings->UpdateCullingBounds((*cullingIds)[slot], box.center, box.extents, box.near, box.size);
        cost += 100;
    }
    return cost;
}

int SRPEffect::TryDisableCulling(bool isResetRender) {
    // Taken out of use before the loop, so that the renderers updated there are no longer judged
    // by this test.
    usingCalcRenderingFlag &= ~Flag::ScreenSize;
    if (!cullingIds) {
        return 0;
    }
    int cost = 1;
    IBoundsCullings* boundsCullings = BoundsCullings();
    for (size_t slot = 0; slot < cullingIds->size(); ++slot) {
        if ((*cullingIds)[slot] >= 0 && boundsCullings) {
            boundsCullings->RemoveCullingBounds((*cullingIds)[slot]);
        }
        // Also sets the pass bit back, so that an old failure does not hide the renderer when the
        // test is next put in use.
        if (isResetRender) {
            cost += SetRendererCullingState(static_cast<int>(slot), true);
        }
    }
    ListPool<int>::Release(std::move(cullingIds));
    return cost;
}

int SRPEffect::SetRendererCullingState(int rendererIndex, bool active) {
    // SetFlag does not check its index, so slots without flags or without a renderer must be
    // turned away here.
    if (rendererIndex < 0 || !renderingFlags || static_cast<size_t>(rendererIndex) >= renderingFlags->size() ||
        !RendererAt(static_cast<size_t>(rendererIndex))) {
        return 1;
    }
    SetFlag(static_cast<size_t>(rendererIndex), Flag::ScreenSize, active);
    return UpdateRendererActive(rendererIndex);
}

bool SRPEffect::IsCanEnableDistanceCulling() const {
    return isActive && (cullingFlag & CullingFlag::Distance) != 0 && !cullingRendererList.empty();
}

// Measures once from the effect's own position, so all its renderers pass or fail together. A
// cullingDistance above zero takes precedence over the settings, where the first entry with a
// shared mask bit counts. With a limit of 50, a distance of exactly 50 still draws.
int SRPEffect::UpdateCullingDistance(const EffectSetting& settings, const Engine::Vector3& cameraPos) {
    if (!IsCanEnableDistanceCulling()) {
        return 0;
    }
    float limit = cullingDistance;
    if (limit <= 0.0f) {
        for (const ModulesSetting::CullingDistanceItem& item : settings.cullingDistances) {
            if ((item.assetMask & assetMask) != 0) {
                limit = static_cast<float>(item.distance);
                break;
            }
        }
    }
    const float distance = glm::length(cameraPos - GetTransform().Position());
    TryCreateRenderingFlags();
    usingCalcRenderingFlag |= Flag::Distance;
    int cost = 0;
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        if (RendererAt(index)) {
            SetFlag(index, Flag::Distance, distance <= limit);
            cost += UpdateRendererActive(static_cast<int>(index));
        }
    }
    return cost;
}

// Takes a test out of use and lets the remaining ones decide. The use bit has to go first: the
// loop clears the pass bits too, and with the test still in use that would hide every renderer.
void SRPEffect::ClearTest(int32_t bit) {
    usingCalcRenderingFlag &= ~bit;
    if (cullingRendererList.empty() || !renderingFlags) {
        return;
    }
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        SetFlag(index, bit, false);
        UpdateRendererActive(static_cast<int>(index));
    }
}

void SRPEffect::TryDisableCllingDistance() {
    ClearTest(Flag::Distance);
}

// Averages the sizes below avageSizeCalceSizeLimit, so that a few huge particles do not raise the
// result. With the default limits of 3 and 20, sizes 2, 4, 6 and 30 are enough renderers, 30 is
// left out, and the average is 12 / 3 = 4.
void SRPEffect::CalcPartilceAvageSize() {
    const WexRenderPipelineAsset* asset = WexRenderPipelineAsset::Active();
    if ((cullingFlag & CullingFlag::ParticleAvageSize) == 0 || !asset || !asset->modulesSetting ||
        !asset->modulesSetting->effect.useAvageSizeCulling) {
        return;
    }
    const EffectSetting& settings = asset->modulesSetting->effect;
    const auto count = static_cast<int>(cullingRendererList.size());
    if (count < 1 || count <= settings.avageSizeCountLimit) {
        return;
    }
    float sum = 0.0f;
    int counted = 0;
    for (const RenderCullingItem& item : cullingRendererList) {
        if (item.size < static_cast<float>(settings.avageSizeCalceSizeLimit)) {
            sum += item.size;
            ++counted;
        }
    }
    if (counted > 0) {
        cullingAvageSize = sum / static_cast<float>(counted);
    }
}

bool SRPEffect::IsCanEnableAvageSizeCulling() const {
    return isActive && (cullingFlag & CullingFlag::ParticleAvageSize) != 0 && !cullingRendererList.empty() &&
           cullingAvageSize > 0.0f;
}

// Hides small renderers step by step as the camera moves away. With an average of 4 and the
// default range 30 to 40, a distance of 35 gives ratio 0.5 and threshold 2, so sizes up to 2 are
// hidden; from 40 on, sizes up to 4 are. Below 30 all pass.
int SRPEffect::UpdatePartilceAvageSize(const EffectSetting& settings, const Engine::Vector3& cameraPos) {
    if (!IsCanEnableAvageSizeCulling()) {
        return 0;
    }
    TryCreateRenderingFlags();
    const float distance = glm::length(cameraPos - GetTransform().Position());
    usingCalcRenderingFlag |= Flag::AvageParticleSize;
    const auto start = static_cast<float>(settings.avageSizeCullingDitance.x);
    const auto end = static_cast<float>(settings.avageSizeCullingDitance.y);
    float ratio = std::min((distance - start) / (end - start), 1.0f);
    // When start and end are equal and the distance matches them, 0 / 0 gives NaN, which std::min
    // lets through here; it is treated as the end of the range.
    if (std::isnan(ratio)) {
        ratio = 1.0f;
    }
    const float threshold = cullingAvageSize * ratio;
    int cost = 0;
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        SetFlag(index, Flag::AvageParticleSize, distance < start || threshold < cullingRendererList[index].size);
        cost += UpdateRendererActive(static_cast<int>(index));
    }
    return cost;
}

void SRPEffect::TryDisablePartilceAvageSize() {
    ClearTest(Flag::AvageParticleSize);
}

bool SRPEffect::IsCanEnableQualityLod() const {
    return isActive && (cullingFlag & CullingFlag::QualityLod) != 0 && !cullingRendererList.empty();
}

int SRPEffect::UpdateQualityLod(const EffectSetting& settings, const Engine::Vector3& cameraPos,
                                SRPQualityLevel level) {
    if (!IsCanEnableQualityLod()) {
        return 0;
    }
    const float distance = glm::length(cameraPos - GetTransform().Position());
    int chosen = static_cast<int>(level);
    // Takes the first entry that matches the mask, is exceeded by the distance and has a higher
    // level than the current one. At level 1 and distance 50, entries (20, level 2) and (40, level
    // 3) in that order give 2, so farther entries need to come first.
    for (const ModulesSetting::QualityLodItem& item : settings.qualityLods) {
        if ((item.assetMask & assetMask) != 0 && distance > item.distance &&
            static_cast<int>(item.QualityLevel) > chosen) {
            chosen = static_cast<int>(item.QualityLevel);
            break;
        }
    }
    // Not clamped, unlike in SetQualityLevel; DrawsAtLevel treats numbers below 0 like 0 and above
    // 3 like 3.
    chosen -= qualityLevelBias;
    if (chosen == static_cast<int>(qualityLodLevel)) {
        return 1;
    }
    TryCreateRenderingFlags();
    usingCalcRenderingFlag |= Flag::QualityLod;
    qualityLodLevel = static_cast<SRPQualityLevel>(chosen);
    return CalcRenderersQualityActive(qualityLodLevel, Flag::QualityLod) + 1;
}

void SRPEffect::TryDisableQualityLod() {
    // Without this, the next UpdateQualityLod that chose the same level would return early and
    // leave the test out of use.
    qualityLodLevel = SRPQualityLevel::Perfect;
    ClearTest(Flag::QualityLod);
}

// Shifts all orders by the same amount, which keeps the renderers' order among themselves: 0, 1
// and 5 with start 100 become 100, 101 and 105. It works once per effect, because a second call
// would add the start again.
int SRPEffect::UpdateRendererOrder(int startOrder) {
    if (isRenderOrdered || cullingRendererList.empty()) {
        return 0;
    }
    int changed = 0;
    for (size_t index = 0; index < cullingRendererList.size(); ++index) {
        if (Engine::Renderer* renderer = RendererAt(index)) {
            renderer->SetSortingOrder(renderer->SortingOrder() + startOrder);
            ++changed;
        }
    }
    isRenderOrdered = true;
    return changed;
}

}  // namespace SrpEngine::Modules
