/*
 * Builds small effects through one helper and drives them in two ways: by calling the SRPEffect
 * methods directly, or by running the Effects module with a pipeline context. What the code did is
 * read back from the renderers, mostly as their force-off state and sorting order, and from the
 * module's counters. The fixture shares one pipeline asset between the module, the context and the
 * settings that a test edits, so an edit takes effect without being passed on. Effects and
 * BoundsCullingHook are reached globally, so a pointer or listener handed to them must not outlast
 * the test's own locals.
 */
#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/Effects.h"
#include "render/core/modules/SRPEffect.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine::Modules {
namespace {

using Engine::Ref;
using Flag = SRPEffect::CalcRenderingFlag;

/// Stands in for the world's bounds culling: keeps the boxes it is given.
class RecordingBoundsCullings final : public IBoundsCullings {
public:
    // What one AddCullingBounds call passed in. The call fills the first three fields and leaves
    // `live` at its default, true.
    struct Box {
        IBoundsCullingObserver* observer;
        int param;
        Engine::Vector3 extents;
        bool live = true;
    };

    int AddCullingBounds(const Engine::Vector3& /*center*/, const Engine::Vector3& extents, float /*near*/,
                         float /*size*/, IBoundsCullingObserver* observer, int param, bool /*visible*/) override {
        // The slot handed back is the index in `boxes`. No entry is erased, so the first box added
        // is slot 0, the second slot 1, and both stay readable after removal.
        boxes.push_back({observer, param, extents});
        return static_cast<int>(boxes.size()) - 1;
    }
    void UpdateCullingBounds(int slot, const Engine::Vector3& /*center*/, const Engine::Vector3& extents,
                             float /*near*/, float /*size*/) override {
        // `at` throws for a slot that was not handed out, a negative one included, since the cast
        // turns it into a huge index.
        boxes.at(static_cast<size_t>(slot)).extents = extents;
        ++updates;
    }
    // The box is marked rather than erased: erasing would shift the later slots that effects still
    // hold.
    void RemoveCullingBounds(int slot) override { boxes.at(static_cast<size_t>(slot)).live = false; }

    std::vector<Box> boxes;
    int updates = 0;
};

class EffectsTest : public Testing::GraphicsTest {
protected:
    // The types are registered before the first Create. The context then takes plain pointers into
    // the asset: replacing `asset->modulesSetting` later would leave the context on the old
    // object, while editing it in place, or editing `asset->quality`, is seen at once.
    EffectsTest() {
        Engine::RegisterParticleTypes(types);
        RegisterRenderCoreTypes(types);
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->modulesSetting = Engine::Create<ModulesSetting>();
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        context.modulesSetting = asset->modulesSetting.Get();
        context.quality = &asset->quality;
        context.isMainCamera = true;
    }

    // Returns a reference into the settings object that the context also points to, so a test can
    // switch a feature between two calls.
    ModulesSetting::EffectSetting& Settings() { return asset->modulesSetting->effect; }

    /// An effect whose renderers have these rendering-layer masks, each on a child with a particle system.
    Ref<SRPEffect> Effect(const std::vector<uint32_t>& masks, int32_t assetMask = 1, const std::string& name = "fx") {
        const auto root = Engine::GameObject::Create(name);
        // The root stays inactive while it is filled, so that enabling the effect, which registers
        // it and hands out its sorting order, finds the mask, the name and the complete renderer
        // list.
        root->SetActive(false);
        auto effect = root->AddComponent<SRPEffect>();
        effect->assetMask = assetMask;
        effect->prefabName = name;
        for (const uint32_t mask : masks) {
            const auto child = Engine::GameObject::Create("part");
            child->GetTransform().SetParent(root->GetTransform());
            child->AddComponent<Engine::ParticleSystem>();
            auto renderer = child->AddComponent<Engine::MeshRenderer>();
            renderer->SetRenderingLayerMask(mask);
            // The 1.0f is the renderer's size for average-size culling; a test that needs other
            // sizes overwrites it.
            effect->cullingRendererList.push_back({Ref<Engine::Renderer>(renderer.Get()), 1.0f});
        }
        root->SetActive(true);
        return effect;
    }

    // The index counts entries of `cullingRendererList`, not children: an entry inserted in front
    // shifts the rest. An entry with an empty reference must not be asked for, as the result is
    // dereferenced.
    static Engine::Renderer& RendererOf(const Ref<SRPEffect>& effect, size_t index) {
        return *effect->cullingRendererList.at(index).renderer;
    }

    // Works because the helper puts the particle system on the same object as the renderer.
    static Engine::ParticleSystem& SystemOf(const Ref<SRPEffect>& effect, size_t index) {
        return *RendererOf(effect, index).GetGameObject().GetComponent<Engine::ParticleSystem>();
    }

    // Keeps alive the settings and quality objects that the context holds by plain pointer.
    Ref<WexRenderPipelineAsset> asset;
    PipelineContext context{nullptr};
};

TEST_F(EffectsTest, QualityLevelsHideLimitedRenderersAndStopTheirParticles) {
    // Renderer 0 carries the limit and renderer 1 does not, so the same call must hide one and
    // leave the other drawing.
    auto effect = Effect({SRPEffect::DefaultLimitInGQ, 1});
    EXPECT_EQ(effect->SetQualityLevel(SRPQualityLevel::Normal), 10 + 5);
    EXPECT_TRUE(RendererOf(effect, 0).ForceRenderingOff());
    EXPECT_FALSE(RendererOf(effect, 1).ForceRenderingOff());
    EXPECT_TRUE(SystemOf(effect, 0).IsStopped());

    // Going up a level has to undo both effects of the lower one: the renderer draws again and its
    // particles play.
    EXPECT_EQ(effect->SetQualityLevel(SRPQualityLevel::Good), 10 + 5);
    EXPECT_FALSE(RendererOf(effect, 0).ForceRenderingOff());
    EXPECT_TRUE(SystemOf(effect, 0).IsPlaying());  // It loops with automatic culling.
    // Asking for the level already held returns 0, unlike the two real changes above.
    EXPECT_EQ(effect->SetQualityLevel(SRPQualityLevel::Good), 0);

    // A bias raises the level it is given, within the levels there are.
    effect->SetQualityLevelBias(1);
    // Low with a bias of 1 becomes Normal. Below, Good with a bias of 5 would run past the last
    // level and stops at Perfect.
    effect->SetQualityLevel(SRPQualityLevel::Low);
    EXPECT_EQ(effect->QualityLevel(), SRPQualityLevel::Normal);
    effect->SetQualityLevelBias(5);
    effect->SetQualityLevel(SRPQualityLevel::Good);
    EXPECT_EQ(effect->QualityLevel(), SRPQualityLevel::Perfect);
}

TEST_F(EffectsTest, TheUIOverrideDrawsEverythingAndForcedOffWaitsForTheNextUpdate) {
    auto effect = Effect({SRPEffect::DefaultLimitInPQ});
    effect->SetQualityLevel(SRPQualityLevel::Low);
    Settings().cullingDistances = {{.assetMask = 1, .distance = 5}};
    // The effect sits at the origin, so the position given is 100 away, against a limit of 5 for
    // its asset mask.
    effect->UpdateCullingDistance(Settings(), {100, 0, 0});
    ASSERT_TRUE(RendererOf(effect, 0).ForceRenderingOff());
    effect->DisableOptimizeInUI();
    EXPECT_FALSE(RendererOf(effect, 0).ForceRenderingOff());
    // No level or distance is passed in again: the effect must remember what held its renderer off
    // before the override.
    effect->ResumeOptimizeInUI();
    EXPECT_TRUE(RendererOf(effect, 0).ForceRenderingOff());

    auto other = Effect({1});
    other->GetGameObject().SetActive(false);
    // Asked for while the object is inactive, so the renderer is left alone for now. The request
    // has to be kept until the object is active again and UpdateRendererActive has run.
    other->SetForceRendereringOff(true);
    EXPECT_FALSE(RendererOf(other, 0).ForceRenderingOff());
    other->GetGameObject().SetActive(true);
    other->UpdateRendererActive(0);
    EXPECT_TRUE(RendererOf(other, 0).ForceRenderingOff());
}

TEST_F(EffectsTest, QualityLodAndParticleSizeFollowTheDistance) {
    auto effect = Effect({1, SRPEffect::DefaultLimitInNQ | SRPEffect::DefaultLimitInGQ});
    Settings().qualityLods = {{.assetMask = 1, .distance = 10, .QualityLevel = SRPQualityLevel::Normal},
                              {.assetMask = 1, .distance = 20, .QualityLevel = SRPQualityLevel::Low}};
    // At 15 the effect is past the step at 10 but short of the one at 20, so Good drops to Normal,
    // and renderer 1, which is limited in GQ, is hidden. A result above 1 means something changed;
    // exactly 1 means nothing did.
    EXPECT_GT(effect->UpdateQualityLod(Settings(), {15, 0, 0}, SRPQualityLevel::Good), 1);
    EXPECT_TRUE(RendererOf(effect, 1).ForceRenderingOff());
    // The first matching step above the level ends the walk: still Normal, so nothing changes.
    EXPECT_EQ(effect->UpdateQualityLod(Settings(), {25, 0, 0}, SRPQualityLevel::Good), 1);

    auto particles = Effect({1, 1, 1, 1, 1});
    Settings().useAvageSizeCulling = true;
    const float sizes[] = {1, 2, 3, 5, 9};
    // The sizes are written after the effect was enabled, so the average must be worked out again
    // before it is used: (1 + 2 + 3 + 5 + 9) / 5 = 4.
    for (size_t i = 0; i < 5; ++i) {
        particles->cullingRendererList[i].size = sizes[i];
    }
    particles->CalcPartilceAvageSize();
    EXPECT_FLOAT_EQ(particles->CullingAvageSize(), 4.0f);
    // The default range is 30 to 40, so 35 lies halfway and half of the average 4 applies. Size 2
    // is hidden as well, so a renderer exactly at the threshold counts as too small.
    particles->UpdatePartilceAvageSize(Settings(), {35, 0, 0});  // Threshold 2.
    EXPECT_TRUE(RendererOf(particles, 0).ForceRenderingOff());
    EXPECT_TRUE(RendererOf(particles, 1).ForceRenderingOff());
    EXPECT_FALSE(RendererOf(particles, 2).ForceRenderingOff());
    // 50 is beyond the end of the range, so the whole average applies: size 3 now goes too, and
    // size 5 stays.
    particles->UpdatePartilceAvageSize(Settings(), {50, 0, 0});  // Threshold 4.
    EXPECT_TRUE(RendererOf(particles, 2).ForceRenderingOff());
    EXPECT_FALSE(RendererOf(particles, 3).ForceRenderingOff());
    // Lifts the hiding although the setting is still on and no new distance is given.
    particles->TryDisablePartilceAvageSize();
    EXPECT_FALSE(RendererOf(particles, 0).ForceRenderingOff());
}

TEST_F(EffectsTest, ScriptsMayLengthenTheRendererListAfterTheFlagsWereMade) {
    auto effect = Effect({1});
    // Makes the flags for a list of one entry. They run parallel to `cullingRendererList`, one
    // flag per renderer, so a list that grows later leaves them too short until the next change of
    // level.
    effect->SetQualityLevel(SRPQualityLevel::Low);
    ASSERT_EQ(effect->RenderingFlags()->size(), 1u);
    const auto extra = Engine::GameObject::Create("late")->AddComponent<Engine::MeshRenderer>();
    extra->SetRenderingLayerMask(SRPEffect::DefaultLimitInPQ);
    effect->cullingRendererList.push_back({Ref<Engine::Renderer>(extra.Get()), 1.0f});
    // The level must differ from the Low set above, since repeating a level returns 0. The change
    // to Normal has to lengthen the flags before it reaches the second renderer.
    effect->SetQualityLevel(SRPQualityLevel::Normal);
    EXPECT_EQ(effect->RenderingFlags()->size(), 2u);
    EXPECT_TRUE(extra->ForceRenderingOff());
}

TEST_F(EffectsTest, ScreenSizeCullingPairsEachBoxWithItsRenderer) {
    RecordingBoundsCullings boxes;
    Engine::Service<BoundsCullingHook>().boundsCullings = &boxes;
    auto effect = Effect({1, 1});
    // An empty entry in front makes list index and box slot differ: the renderers are now at 1 and
    // 2, while their boxes get slots 0 and 1.
    effect->cullingRendererList.insert(effect->cullingRendererList.begin(), {Ref<Engine::Renderer>(), 0.0f});
    Settings().useCulling = true;
    // Culling was off when the effect was enabled, so the boxes are added by this call. The empty
    // entry gets none.
    EXPECT_EQ(effect->TryEnableCulling(Settings()), 1 + 1 + 100 + 100);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].param, 2);
    // The callback brings back the param, here 2, which is the list index. Were the slot number
    // used instead, renderer 1 would be hidden in place of renderer 2.
    boxes.boxes[1].observer->OnCullingInvoke(false, boxes.boxes[1].param);
    EXPECT_TRUE(RendererOf(effect, 2).ForceRenderingOff());
    EXPECT_FALSE(RendererOf(effect, 1).ForceRenderingOff());

    effect->GetTransform().SetPosition({3, 0, 0});
    // The move makes the first call send new bounds for both boxes. The second finds the position
    // unchanged and sends nothing, so the count stays at 2.
    EXPECT_EQ(effect->TryCalcBounds(Settings()), 10 + 200);
    EXPECT_EQ(effect->TryCalcBounds(Settings()), 5);
    EXPECT_EQ(boxes.updates, 2);

    // Disabled: the boxes go, and the renderers draw again.
    effect->GetGameObject().SetActive(false);
    // `useCulling` is still true here, so it is the inactive object that makes this call take the
    // boxes away.
    effect->TryEnableCulling(Settings());
    EXPECT_FALSE(boxes.boxes[0].live || boxes.boxes[1].live);
    EXPECT_FALSE(RendererOf(effect, 2).ForceRenderingOff());
    // The hook holds a plain pointer to a local, so it has to be cleared before `boxes` goes out
    // of scope.
    Engine::Service<BoundsCullingHook>().boundsCullings = nullptr;
}

TEST_F(EffectsTest, TheWalkResumesWhereItsBudgetRanOut) {
    // Even a budget of 0 lets one effect through per main-camera frame, which makes the walk's
    // stops predictable.
    Settings().budgetPerFrame = 0;
    std::vector<Ref<SRPEffect>> effects;
    for (int i = 0; i < 3; ++i) {
        effects.push_back(Effect({1}));
    }
    Engine::DestroyImmediate(effects[0]);  // Leaves an empty slot first.
    Effects& module = Effects::Instance();
    asset->quality.qualityLevel = SRPQualityLevel::Low;
    effects[1]->cullingRendererList[0].renderer->SetRenderingLayerMask(SRPEffect::DefaultLimitInPQ);
    effects[2]->cullingRendererList[0].renderer->SetRenderingLayerMask(SRPEffect::DefaultLimitInPQ);

    // The walk passes the empty slot 0 without spending its turn there, handles slot 1 and stops,
    // so the next start is slot 2.
    module.Execute(ProcessStep::CameraRenderBegin, context);
    EXPECT_EQ(module.CullingUpdateOffset(), 2);
    EXPECT_TRUE(RendererOf(effects[1], 0).ForceRenderingOff());
    EXPECT_FALSE(RendererOf(effects[2], 0).ForceRenderingOff());
    // Another camera of the same frame must not move the walk on.
    context.isMainCamera = false;
    module.Execute(ProcessStep::CameraRenderBegin, context);
    EXPECT_EQ(module.CullingUpdateOffset(), 2);
    context.isMainCamera = true;
    // Handles slot 2, reaches the end and goes back to 0.
    module.Execute(ProcessStep::CameraRenderBegin, context);
    EXPECT_EQ(module.CullingUpdateOffset(), 0);
    EXPECT_TRUE(RendererOf(effects[2], 0).ForceRenderingOff());

    // The freed slot is taken by the next effect.
    auto late = Effect({1});
    EXPECT_EQ(module.EffectDic().at(late), 0);
}

TEST_F(EffectsTest, TemplatesGetOrderBandsThatWrapAtTheEndOfTheRange) {
    Settings().useOrder = true;
    auto first = Effect({1, 1}, 1, "fire");
    auto second = Effect({1, 1}, 1, "fire");
    auto smoke = Effect({1}, 1, "smoke");
    // Both effects named "fire" share the order 0, and "smoke" starts at 4, clear of them. Sharing
    // by template name keeps copies of one effect next to each other in the sort.
    EXPECT_EQ(RendererOf(first, 0).SortingOrder(), 0);
    EXPECT_EQ(RendererOf(second, 0).SortingOrder(), 0);
    EXPECT_EQ(RendererOf(smoke, 0).SortingOrder(), 4);
    EXPECT_EQ(smoke->UpdateRendererOrder(100), 0);

    // 32767 - 7 = 32760, so a band for ten renderers would run past 32767. The first renderer
    // still gets 32760, and the offset for the next template returns to 0.
    Effects::Instance().SetCurOrderOffset(32767 - 7);
    auto big = Effect(std::vector<uint32_t>(10, 1), 1, "big");
    EXPECT_EQ(RendererOf(big, 0).SortingOrder(), 32760);
    EXPECT_EQ(Effects::Instance().CurOrderOffset(), 0);
    auto scene = Effect({1}, static_cast<int32_t>(AssetMaskFlag::Scene), "scenery");
    EXPECT_EQ(RendererOf(scene, 0).SortingOrder(), 0);

    auto unnamed = Effect({1}, 1, "");
    // An effect without a template name is reported once, and the message does not carry the
    // helper's default name "fx".
    EXPECT_EQ(TakeLogs("特效的prefabName 是空 请检查一下fx"), 0);
    EXPECT_EQ(TakeLogs("特效的prefabName 是空 请检查一下"), 1);
}

TEST_F(EffectsTest, SoftParticleEffectsAskForADepthMapUntilTheLastIsDisabled) {
    Effects& module = Effects::Instance();
    int destroyed = 0;
    // The module outlives the test; the listener must not outlive `destroyed`.
    const Engine::Subscription counting(module.effectDestroyEvent.Add([&](const Ref<SRPEffect>&) { ++destroyed; }));
    // The soft-particle bit is joined with an ordinary mask bit, so the module has to test for the
    // bit and not compare the whole mask.
    auto effect = Effect({1}, static_cast<int32_t>(AssetMaskFlag::SoftParticle) | 1);
    EXPECT_EQ(module.GetAttributeFlag(context), AttributeFlag::DepthMap);
    // A script changes the mask while the effect is enabled: disabling still takes back what enabling counted.
    effect->assetMask = 1;
    effect->GetGameObject().SetActive(false);
    EXPECT_EQ(module.SoftParticleEffectCount(), 0);
    EXPECT_EQ(module.GetAttributeFlag(context), AttributeFlag::None);
    // Enabling reads the mask afresh. It is now 1, so the effect is not counted again.
    effect->GetGameObject().SetActive(true);
    EXPECT_EQ(module.SoftParticleEffectCount(), 0);

    auto ui = Effect({1}, static_cast<int32_t>(AssetMaskFlag::UI));
    EXPECT_FALSE(module.EffectDic().contains(ui));
    Engine::DestroyImmediate(ui);
    // The first effect is still alive, so this one event comes from the UI effect.
    EXPECT_EQ(destroyed, 1);  // Never registered, still reported.
}

}  // namespace
}  // namespace SrpEngine::Modules
