/*
 * Checks the small services that other rendering code shares: the reasons that hold a renderer
 * off, the extra shader pass names, the default settings and the cache of object names. Most are
 * reached through static functions or a global instance, and the expected counts and slots are
 * absolute. The tests therefore rely on starting with these services empty.
 */
#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/content/Resources.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/ExtraShaderTag.h"
#include "render/core/modules/ModulesSetting.h"
#include "render/core/modules/ObjectNames.h"
#include "render/core/modules/RendererVisibles.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"

namespace SrpEngine::Modules {
namespace {

using Reason = RendererVisibles::RenderingReason;

class ModulesTest : public Testing::GraphicsTest {
protected:
    ModulesTest() { RegisterRenderCoreTypes(types); }
};

TEST_F(ModulesTest, ARendererStaysOffWhileAnyReasonHoldsIt) {
    auto renderer = Engine::GameObject::Create("fx")->AddComponent<Engine::MeshRenderer>();
    RendererVisibles::SetForceRenderingOff(renderer.Get(), true, Reason::Culling);
    RendererVisibles::SetForceRenderingOff(renderer.Get(), true, Reason::MeshParticle);
    // With one of two reasons cleared the renderer must stay off, so the reasons are kept apart
    // for each renderer and not as a single flag.
    RendererVisibles::SetForceRenderingOff(renderer.Get(), false, Reason::Culling);
    EXPECT_TRUE(renderer->ForceRenderingOff());
    EXPECT_TRUE(RendererVisibles::IsSetForceReneringOff(renderer.Get(), Reason::MeshParticle));
    EXPECT_FALSE(RendererVisibles::IsSetForceReneringOff(renderer.Get(), Reason::Culling));
    RendererVisibles::SetForceRenderingOff(renderer.Get(), false, Reason::MeshParticle);
    EXPECT_FALSE(renderer->ForceRenderingOff());

    // Clearing a reason that was never set still lets a new renderer draw.
    auto fresh = Engine::GameObject::Create("fresh")->AddComponent<Engine::MeshRenderer>();
    // Set directly on the renderer, so no reason stands behind it. Clearing any reason recomputes
    // the state from the reasons, finds none and switches drawing on.
    fresh->SetForceRenderingOff(true);
    RendererVisibles::SetForceRenderingOff(fresh.Get(), false, Reason::Anim);
    EXPECT_FALSE(fresh->ForceRenderingOff());
    RendererVisibles::UnRegister(fresh.Get());
    // The first renderer is still counted although no reason holds it any more: clearing the last
    // reason does not drop the entry, while UnRegister does.
    EXPECT_EQ(RendererVisibles::Count(), 1u);
}

TEST_F(ModulesTest, TooManyRenderersAreReportedOnce) {
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    // Registers 10002 renderers. The 10000th is still within the limit, the 10001st is reported
    // with its number, and the 10002nd must not add a second report. Clearing a reason is enough
    // to be registered.
    for (size_t i = 0; i <= RendererVisibles::kExpectedMost + 1; ++i) {
        renderers.push_back(Engine::GameObject::Create("r")->AddComponent<Engine::MeshRenderer>());
        RendererVisibles::SetForceRenderingOff(renderers.back().Get(), false, Reason::Culling);
        if (i == RendererVisibles::kExpectedMost - 1) {
            EXPECT_EQ(TakeLogs("可能已经泄漏"), 0);
        }
    }
    EXPECT_EQ(TakeLogs("[RendererVisibles] SetForceRenderingOff, 数量超过预期值10000，可能已经泄漏！10001"), 1);

    RendererVisibles::OnGameStop();
    EXPECT_EQ(RendererVisibles::Count(), 0u);

    // Renderers destroyed without unregistering are dropped, and are no leak.
    for (size_t i = 0; i <= RendererVisibles::kExpectedMost; ++i) {
        // Each renderer is gone before the next one is made, so the table must shed dead entries
        // as it goes. The bound of 200 at the end allows some to linger.
        const auto passing = Engine::GameObject::Create("passing")->AddComponent<Engine::MeshRenderer>();
        RendererVisibles::SetForceRenderingOff(passing.Get(), true, Reason::Culling);
        Engine::DestroyImmediate(passing);
    }
    EXPECT_EQ(TakeLogs("可能已经泄漏"), 0);
    EXPECT_LT(RendererVisibles::Count(), 200u);
}

TEST_F(ModulesTest, ExtraPassNamesCountTheirChanges) {
    // Session counts real changes: the first "Outline" and "UIGlow" make 2, while the repeated add
    // and the removal of an unknown name count nothing. Lua and the C++ code below work on the
    // same instance.
    EXPECT_EQ(RunLua(R"(
        local tags = SrpEngine.Modules.ExtraShaderTag.Instance
        tags:AddShaderTag("Outline")
        tags:AddShaderTag("Outline")
        tags:RemoveShaderTag("Missing")
        tags:AddUIShaderTag("UIGlow")
        return tags.Session .. " " .. #tags:GetExtraShaderTags() .. " " .. #tags:GetExtraUIShaderTags()
    )"),
              "2 1 1");
    ExtraShaderTag& tags = ExtraShaderTag::Instance();
    EXPECT_EQ(tags.GetExtraShaderTags().front(), Engine::PropertyId("Outline"));
    tags.RemoveShaderTag("Outline");
    EXPECT_EQ(tags.Session(), 3);
    EXPECT_TRUE(tags.GetExtraShaderTags().empty());
    // The draw passes read the same lists.
    EXPECT_EQ(Engine::Service<PipelineStepProviders>().extraShaderTags->extraUI.size(), 1u);
    // Dispose empties the lists without counting it as a change, so Session stays at 3.
    tags.Dispose();
    EXPECT_TRUE(tags.GetExtraUIShaderTags().empty());
    EXPECT_EQ(tags.Session(), 3);
}

TEST_F(ModulesTest, ModulesSettingStartsWithCullingOnAndEveryEffectTestOff) {
    const auto setting = Engine::Create<ModulesSetting>();
    EXPECT_TRUE(setting->boundsCPUCulling.useBoundsCpuCulling);
    EXPECT_TRUE(setting->sceneObjBoundsCullingSetting.useBoundsCulling);
    EXPECT_TRUE(setting->actorSetting.useActorLod);
    EXPECT_FALSE(setting->effect.useCulling || setting->effect.useDistanceCulling || setting->effect.useQualityLod ||
                 setting->effect.useAvageSizeCulling || setting->effect.useOrder);
    EXPECT_FALSE(setting->sceneSetting.useRendererProxy || setting->dynamicSortingOrderSetting.useDynaimcSortingOrder);
    // The effect tests depend on this default range: with an average size of 4, a distance of 35
    // gives them a threshold of 2.
    EXPECT_EQ(setting->effect.avageSizeCullingDitance, Engine::Vector2Int(30, 40));
    setting->MarkDirty();
    EXPECT_TRUE(setting->effect.isDirty && setting->actorSetting.isDirty &&
                setting->dynamicSortingOrderSetting.isDirty);
}

TEST_F(ModulesTest, TheNameRingIsReadAfreshAfterItWraps) {
    ObjectNameCache& names = ObjectNames::Instance();
    const auto first = Engine::GameObject::Create("first");
    EXPECT_EQ(names.GetObjectName(*first), "first");
    // A rename made on the object itself does not reach the cache, which goes on returning the
    // name it read first. SetObjectName does update it.
    first->SetName("renamed elsewhere");
    EXPECT_EQ(names.GetObjectName(*first), "first");
    names.SetObjectName(*first, "renamed here");
    EXPECT_EQ(names.GetObjectName(*first), "renamed here");
    first->SetName("renamed elsewhere");

    std::vector<Engine::Ref<Engine::GameObject>> others;
    // Starts at 1 because `first` already holds a slot: with the 8191 objects made here, 8192
    // slots are used and the ring is exactly full.
    for (int i = 1; i < ObjectNameCache::MAX_SLOT_SIZE; ++i) {
        others.push_back(Engine::GameObject::Create("other"));
        names.GetObjectName(*others.back());
    }
    EXPECT_EQ(names.CurrentSlot(), 0);  // The 8192nd filled the last slot and emptied the index.
    const auto next = Engine::GameObject::Create("next");
    EXPECT_EQ(names.GetObjectName(*next), "next");
    // The index was emptied by the wrap, so the name is read from the object again. "next" took
    // slot 0 and this read takes slot 1, which leaves the ring at 2.
    EXPECT_EQ(names.GetObjectName(*first), "renamed elsewhere");
    EXPECT_EQ(names.CurrentSlot(), 2);
    // The other cache is a separate ring.
    EXPECT_EQ(Game::ObjectNameMgr::Instance().CurrentSlot(), 0);
}

}  // namespace
}  // namespace SrpEngine::Modules
