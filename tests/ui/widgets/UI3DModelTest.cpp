/*
 * Tests how a panel takes over the renderers of 3D objects placed under it, and how it gives them
 * back. A figure is parented under the panel, gets its parts and is then announced with
 * OnAddGameobject; from there the tests read layers, sorting orders, materials, culling modes and
 * clip rectangles off the engine objects. Some results are expected within the call itself, while
 * late effects and departed renderers are noticed only as frames are stepped. All mesh parts share
 * one material with queue 2000, the baseline against which changes and their undoing are measured.
 */
#include "core/layers/GameLayers.h"
#include "core/scheduling/Scheduler.h"
#include "engine/animation/Animator.h"
#include "engine/content/Resources.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/effects/GameObjectAttach.h"
#include "game/presentation/materials/MaterialMgr.h"
#include "game/presentation/materials/OptimizeShaderKeywordAsset.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/modules/SRPEffect.h"
#include "render/world/WorldModule.h"
#include "render/world/culling/SRPActor.h"
#include "support/EngineTest.h"
#include "ui/widgets/WidgetsModule.h"
#include "ui/widgets/embedded/UI3DModel.h"
#include "ui/widgets/orders/OverrideOrderGroupMgr.h"

namespace Game {
namespace {

using Engine::GameObject;
using Engine::Ref;

// The screen's canvas sorts at 100, and the orders expected of the renderers start right above it,
// at 101.
class UI3DModelTest : public Testing::EngineTest {
protected:
    UI3DModelTest() {
        Engine::RegisterUiTypes(types);
        SrpEngine::RegisterRenderCoreTypes(types);
        SrpEngine::RegisterWorldTypes(types);
        RegisterPresentationTypes(types);
        RegisterUiWidgetsTypes(types);
        // The asset is loaded before a panel exists, and the member keeps a reference to it for
        // the length of the test.
        keywords = Engine::Resources::Load<OptimizeShaderKeywordAsset>("presentation/OptimizeShaderKeywordAsset");
        Corvane::Scheduler::CheckInstance();
        OverrideOrderGroupMgr::Instance().OnGameStartup();
        screen = GameObject::Create("screen");
        screen->AddComponent<Engine::Canvas>()->SetSortingOrder(100);
        screen->AddComponent<Engine::CanvasScaler>();
        // Every mesh part gets this same material, so a panel that changed it in place instead of
        // working on a copy would alter all of them; the first test checks that its queue is still
        // 2000.
        opaque = Engine::Create<Engine::Material>(Engine::Shader::Find("QVSRP/Standard/QVRole_Pbr"));
        opaque->SetRenderQueue(2000);
    }

    // The RectTransform has to be added before the cast, which is valid only once the object's
    // transform is one.
    Ref<UI3DModel> Panel(const char* name, const Ref<GameObject>& parent) {
        const auto node = GameObject::Create(name, &parent->GetTransform());
        static_cast<Engine::RectTransform&>(node->AddComponent<Engine::RectTransform>()->GetTransform())
            .SetSizeDelta({100, 100});
        return node->AddComponent<UI3DModel>();
    }

    Ref<Engine::MeshRenderer> Part(const char* name, const Ref<GameObject>& parent, int order) {
        const auto renderer = GameObject::Create(name, &parent->GetTransform())->AddComponent<Engine::MeshRenderer>();
        renderer->SetSharedMaterial(opaque);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // Unlike the mesh parts, each particle renderer gets a material of its own.
    Ref<Engine::ParticleSystemRenderer> Sparks(const char* name, const Ref<GameObject>& parent, int order) {
        const auto object = GameObject::Create(name, &parent->GetTransform());
        object->AddComponent<Engine::ParticleSystem>();
        const auto renderer = object->AddComponent<Engine::ParticleSystemRenderer>();
        renderer->SetSharedMaterial(Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Particles")));
        renderer->SetSortingOrder(order);
        return renderer;
    }

    /// A figure made beside the screen and announced under the panel, as the scripts do.
    Ref<GameObject> Figure(const char* name, const Ref<UI3DModel>& panel) {
        const auto figure = GameObject::Create(name);
        figure->GetTransform().SetParent(&panel->GetTransform(), false);
        return figure;
    }

    Ref<OptimizeShaderKeywordAsset> keywords;
    Ref<GameObject> screen;
    Ref<Engine::Material> opaque;
};

TEST_F(UI3DModelTest, ParticleRenderersSortAfterMeshesAndTheDepthClearerTakesTheBandsTop) {
    // The object starts inactive and without an overriding order, so the checks below prove that
    // SetOverrideOrder itself switches it on and lifts it to 159, the upper end of the band.
    const auto clear = GameObject::Create("UIClearZDepth", &screen->GetTransform());
    clear->AddComponent<Engine::Canvas>();
    clear->SetActive(false);
    const auto panel = Panel("panel", screen);
    const auto figure = Figure("hero", panel);
    const auto body = Part("body", figure, 0);
    const auto sword = Part("sword", figure, 2);
    const auto glow = Sparks("glow", figure, 0);
    panel->OnAddGameobject(figure);
    // The value is passed by reference and starts at -1, so the 2 read afterwards must have been
    // written by the call.
    int increment = -1;
    // Orders are packed from 101 up: body (0) gets 101 and sword (2) gets 102, which closes the
    // gap between them. The particles get 103 although their own order is 0, the same as the
    // body's. The increment of 2 is the distance from 101 to that last order.
    panel->SetOverrideOrder(101, 60, 159, increment);
    EXPECT_EQ(increment, 2);
    EXPECT_EQ(body->SortingOrder(), 101);
    EXPECT_EQ(sword->SortingOrder(), 102);
    EXPECT_EQ(glow->SortingOrder(), 103);
    EXPECT_TRUE(clear->ActiveSelf());
    EXPECT_TRUE(clear->GetComponent<Engine::Canvas>()->OverrideSorting());
    EXPECT_EQ(clear->GetComponent<Engine::Canvas>()->SortingOrder(), 159);

    // Meshes and particles go to different layers, even within one figure.
    EXPECT_EQ(body->GetGameObject().Layer(), GameLayers::UI3D());
    EXPECT_EQ(glow->GetGameObject().Layer(), GameLayers::UI3DEffect());
    // The copies draw among the transparent ones; the shared material is untouched.
    ASSERT_NE(body->SharedMaterial(), opaque);
    EXPECT_EQ(body->SharedMaterial()->RenderQueue(), 3000);
    EXPECT_EQ(opaque->RenderQueue(), 2000);

    // The pass orders them the same way.
    runtime.StepFrame();
    EXPECT_EQ(body->SortingOrder(), 101);
    EXPECT_EQ(glow->SortingOrder(), 103);
}

TEST_F(UI3DModelTest, RemovingAFigureGivesBackLayersCullingModesQueuesAndEngineFlags) {
    const auto panel = Panel("panel", screen);
    const auto first = Figure("hero", panel);
    const auto second = Figure("mount", panel);
    const auto body = Part("body", first, 0);
    // The saddle is never read directly. It counts through RecordedRenderers, which must be back
    // at 0 at the end.
    Part("saddle", second, 0);
    const auto heroAnimator = first->AddComponent<Engine::Animator>();
    // The two animators start with different modes, so giving both back one fixed value would
    // fail. Each figure's own mode has to be remembered while AlwaysAnimate is in force.
    heroAnimator->cullingMode = Engine::AnimatorCullingMode::CullCompletely;
    const auto mountAnimator = second->AddComponent<Engine::Animator>();
    mountAnimator->cullingMode = Engine::AnimatorCullingMode::CullUpdateTransforms;
    const auto actor = first->AddComponent<SrpEngine::Modules::SRPActor>();
    const auto effect = second->AddComponent<SrpEngine::Modules::SRPEffect>();
    panel->OnAddGameobject(first);
    panel->OnAddGameobject(second);
    EXPECT_EQ(heroAnimator->cullingMode, Engine::AnimatorCullingMode::AlwaysAnimate);
    EXPECT_EQ(mountAnimator->cullingMode, Engine::AnimatorCullingMode::AlwaysAnimate);
    EXPECT_TRUE(actor->ForceUseHighMesh());

    // The figures leave one at a time, in the order they came, so what was remembered for the
    // second must survive the removal of the first.
    panel->OnRemoveGameObject(first);
    panel->OnRemoveGameObject(second);
    EXPECT_EQ(heroAnimator->cullingMode, Engine::AnimatorCullingMode::CullCompletely);
    EXPECT_EQ(mountAnimator->cullingMode, Engine::AnimatorCullingMode::CullUpdateTransforms);
    EXPECT_FALSE(actor->ForceUseHighMesh());
    EXPECT_EQ(body->GetGameObject().Layer(), GameLayers::Default());
    EXPECT_EQ(body->SharedMaterial()->RenderQueue(), 2000);
    EXPECT_EQ(panel->RecordedRenderers(), 0u);
    (void)effect;
}

TEST_F(UI3DModelTest, AnAttachmentThatLoadsItsEffectLaterIsAdoptedWithinATenthOfASecond) {
    const auto panel = Panel("panel", screen);
    const auto figure = Figure("hero", panel);
    Part("body", figure, 0);
    // The attachment has nothing under it yet when the figure is announced, so the panel can only
    // record it and look again later.
    const auto point = GameObject::Create("hand", &figure->GetTransform())->AddComponent<GameObjectAttach>();
    panel->OnAddGameobject(figure);
    runtime.StepFrame();
    EXPECT_EQ(panel->RecordedAttachments(), 1u);

    // The sparks are created straight under the attachment and not announced. The panel has to
    // find them by its own checking, after which the attachment is no longer recorded.
    const auto sparks = Sparks("sparks", Ref<GameObject>(&point->GetGameObject()), 0);
    runtime.StepFrames(6);  // 0.12 s.
    EXPECT_EQ(sparks->GetGameObject().Layer(), GameLayers::UI3DEffect());
    EXPECT_EQ(panel->RecordedAttachments(), 0u);
    EXPECT_EQ(sparks->SortingOrder(), 102);  // After the body, ordered by the pass.
}

TEST_F(UI3DModelTest, RenderersLeavingAModelGoBackOrAreHandedOver) {
    const auto panel = Panel("panel", screen);
    const auto other = Panel("other", screen);
    const auto figure = Figure("hero", panel);
    const auto sword = Part("sword", figure, 0);
    const auto shield = Part("shield", figure, 0);
    panel->OnAddGameobject(figure);
    ASSERT_EQ(panel->RecordedRenderers(), 2u);

    // Without this run-up the single frame stepped after each move could fall before the first
    // check.
    runtime.StepFrames(6);  // The checks start a tenth of a second into the run, then go every frame.
    // The sword moves out from under every panel, and neither OnRemoveGameObject nor
    // OnAddGameobject is called. The panel has to notice the new parent by itself and restore the
    // layer and the queue.
    sword->GetTransform().SetParent(&screen->GetTransform());
    runtime.StepFrame();
    EXPECT_EQ(sword->GetGameObject().Layer(), GameLayers::Default());
    EXPECT_EQ(sword->SharedMaterial()->RenderQueue(), 2000);

    // The new parent is another panel, so this renderer changes owner instead of going back to its
    // original state, and the first panel drops its record.
    shield->GetTransform().SetParent(&other->GetTransform());
    runtime.StepFrame();
    EXPECT_EQ(panel->RecordedRenderers(), 1u);  // The sword stays recorded, the shield is the other's.
}

TEST_F(UI3DModelTest, AnOverrideLayerHoldsForEveryRendererAndMustBeALayer) {
    const auto panel = Panel("panel", screen);
    const auto figure = Figure("hero", panel);
    const auto body = Part("body", figure, 0);
    const auto glow = Sparks("glow", figure, 0);
    panel->OnAddGameobject(figure);
    // One mesh and one particle renderer are used because their usual layers differ; the override
    // must replace both.
    panel->SetOverrideLayer(5);
    EXPECT_EQ(body->GetGameObject().Layer(), 5);
    EXPECT_EQ(glow->GetGameObject().Layer(), 5);
    // Layers run from 0 to 31, so 32 is the first value outside. The call goes through Lua so that
    // the refusal can be read as an error message naming the method.
    EXPECT_THAT(LuaError("Engine.GameObject.Find('screen/panel'):GetComponent(UI3DModel):SetOverrideLayer(32)"),
                testing::HasSubstr("SetOverrideLayer"));
    // A refused call must leave the earlier override in place.
    EXPECT_EQ(panel->OverrideLayer(), 5);
    // -1 lifts the override, and the particles return to the layer for their kind, not to the
    // default one.
    panel->SetOverrideLayer(-1);
    EXPECT_EQ(glow->GetGameObject().Layer(), GameLayers::UI3DEffect());
}

TEST_F(UI3DModelTest, AClippingPanelCutsTheFigureAtTheMasksWorldRectangle) {
    // The mask is 60 by 80 and the panel inside it 100 by 100, so a clip rectangle wrongly taken
    // from the panel would show in the numbers.
    const auto view = GameObject::Create("view", &screen->GetTransform());
    static_cast<Engine::RectTransform&>(view->AddComponent<Engine::RectTransform>()->GetTransform())
        .SetSizeDelta({60, 80});
    view->AddComponent<Engine::RectMask2D>();
    const auto panel = Panel("panel", view);
    panel->SetIsSupportClip(true);
    const auto figure = Figure("hero", panel);
    const auto body = Part("body", figure, 0);
    panel->OnAddGameobject(figure);
    runtime.StepFrame();
    const Engine::Vector3 centre = screen->GetTransform().Position();
    // The vector holds the lowest x and y, then the highest. Half of 60 and half of 80 on each
    // side of the screen's centre give the 30 and 40.
    const Engine::Vector4 expected(centre.x - 30, centre.y - 40, centre.x + 30, centre.y + 40);
    EXPECT_EQ(panel->CurClipRect(), expected);
    EXPECT_EQ(body->SharedMaterial()->GetVector("_ClipRect"), expected);
    // Only this one bit is tested, so other bits in the value may be set without failing the
    // check.
    EXPECT_EQ(body->SharedMaterial()->GetInt("_PostEffectType") & 64, 64);

    // Disabled, everything goes back.
    panel->SetEnabled(false);
    EXPECT_EQ(panel->CurClipRect(), Engine::Vector4(0.0f));
    EXPECT_EQ(body->GetGameObject().Layer(), GameLayers::Default());
    EXPECT_FALSE(body->SharedMaterial()->IsKeywordEnabled(OptimizeShaderKeywordAsset::kPostEffectKeyword));
}

}  // namespace
}  // namespace Game
