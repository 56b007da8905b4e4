/*
 * Follows one effect from being registered with the bounds culling, through being culled and shown
 * again, to giving up its slot. The fixture builds the effect with one child renderer and a single
 * culling rule. The test then moves the shared culling position and runs the module's camera-end
 * step, after which the outcome shows in the renderer's forced-off flag.
 */
#include "../../../engine/graphics/GraphicsTest.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/scene/Transform.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/SRPEffect.h"
#include "render/core/pipeline/Cameras.h"
#include "render/core/pipeline/PipelineContext.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/world/culling/BoundsCullings.h"

namespace Testing {
namespace {

using SrpEngine::Modules::BoundsCullings;
using SrpEngine::Modules::SRPEffect;

/// An effect of one particle renderer at the origin, culled by the real bounds culling of the world.
class EffectCullingTest : public GraphicsTest {
protected:
    EffectCullingTest() {
        Engine::RegisterParticleTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        // With jobs run inside the scheduling call, the outcome doesn't depend on when a worker
        // thread gets to them.
        Engine::Service<Engine::Jobs>().runInline = true;
        asset = Engine::Create<SrpEngine::WexRenderPipelineAsset>();
        asset->modulesSetting = Engine::Create<SrpEngine::Modules::ModulesSetting>();
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        context.modulesSetting = asset->modulesSetting.Get();
        context.isMainCamera = true;
        asset->modulesSetting->effect.useCulling = true;
        // The near distance of 30 lies between the two distances that the test uses, 10 and 1000.
        asset->modulesSetting->effect.cullings = {{.assetMask = 1, .cullingNear = 30.0f, .screenSizeCulling = 0.1f}};

        const auto root = Engine::GameObject::Create("fx");
        // The root stays inactive until the renderer list is filled, so the effect is never
        // activated with an empty list.
        root->SetActive(false);
        effect = root->AddComponent<SRPEffect>();
        const auto child = Engine::GameObject::Create("part");
        child->GetTransform().SetParent(root->GetTransform());
        child->AddComponent<Engine::ParticleSystem>();
        renderer = child->AddComponent<Engine::MeshRenderer>();
        effect->cullingRendererList.push_back({Engine::Ref<Engine::Renderer>(renderer.Get()), 1.0f});
        root->SetActive(true);
    }

    // Each round runs the step on the same context. The culling position must be set beforehand,
    // as nothing here moves it.
    void EndMainCamera(int times) {
        for (int time = 0; time < times; ++time) {
            cullings.Execute(SrpEngine::ProcessStep::CamerRenderEnd, context);
        }
    }

    // The module is a single shared instance that outlives the fixture. The exact counts in the
    // test hold only if no earlier test in the process left entries or free slots behind.
    BoundsCullings& cullings = BoundsCullings::Instance();
    Engine::Ref<SrpEngine::WexRenderPipelineAsset> asset;
    SrpEngine::PipelineContext context{nullptr};
    Engine::Ref<SRPEffect> effect;
    Engine::Ref<Engine::MeshRenderer> renderer;
};

TEST_F(EffectCullingTest, AnEffectFarBeyondItsNearDistanceStopsDrawingAndDrawsAgainUpClose) {
    // The effect must end up with exactly one entry, so registering it twice would fail the next
    // check.
    effect->TryEnableCulling(asset->modulesSetting->effect);
    ASSERT_EQ(cullings.CullingInfos().size(), 1u);

    SrpEngine::Cameras::SetCameraCullingPosition({0, 0, 1000}, true);
    EndMainCamera(3);
    EXPECT_TRUE(renderer->ForceRenderingOff());

    SrpEngine::Cameras::SetCameraCullingPosition({0, 0, 10}, true);
    EndMainCamera(3);
    EXPECT_FALSE(renderer->ForceRenderingOff());

    // Destroyed, the effect gives its slot back.
    Engine::DestroyImmediate(effect->GetGameObject());
    EXPECT_EQ(cullings.FreeSlotIndices().size(), 1u);
}

}  // namespace
}  // namespace Testing
