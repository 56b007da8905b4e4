/*
 * Renders small scenes and reads back pixels and materials to check components that change what a
 * camera sees. Renderer wrappers swap in material variants for their keywords and queue, a culling
 * camera switches off wrappers outside its view, and a camera can bring its own lighting. In the
 * last two cases the change must hold for one camera alone and be undone before the next one
 * draws. Keyword sets and sphere bounds are tested directly, without rendering.
 */
#include "engine/graphics/RenderSettings.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/scene/CameraEnvLighting.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "game/presentation/scene/CullingCamera.h"
#include "game/presentation/scene/CullingManager.h"
#include "game/presentation/scene/GeometryUtilityHelper.h"
#include "render/core/PipelineTest.h"

namespace Testing {
namespace {

using Corvane::CorvaneRenderer;
using Corvane::ShaderKeywords;

/// Notes the moments of its camera's renderings.
class MomentNoter final : public Engine::Component, public Engine::CameraListener {
public:
    static void Describe(Engine::TypeBuilder<MomentNoter>& type) { type.Named("MomentNoter").Base<Component>(); }
    // The three callbacks append to one list, so a test can check their order as well as their
    // number.
    void OnCameraPreCull(Engine::Camera&) override { moments.push_back("cull"); }
    void OnCameraPreRender(Engine::Camera&) override { moments.push_back("render"); }
    void OnCameraPostRender(Engine::Camera&) override { moments.push_back("rendered"); }
    std::vector<std::string> moments;
};

class RendererWrapperTest : public PipelineTest {
protected:
    RendererWrapperTest() {
        Game::RegisterPresentationTypes(types);
        // Has to be registered before a test adds the component to a camera.
        types.Add<MomentNoter>();
        camera = AddCamera("MainCamera");
        source = Unlit({1, 1, 1, 1});
    }

    /// A quad at `position` whose wrapper draws `material`.
    Engine::Ref<CorvaneRenderer> Wrapped(const Engine::Vector3& position,
                                         const Engine::Ref<Engine::Material>& material) {
        // The quad itself starts out black, so a white pixel can come only from the material the
        // wrapper put in its place.
        const auto renderer = AddQuad(position, Unlit({0, 0, 0, 1}));
        return renderer->GetGameObject().AddComponent<CorvaneRenderer>(
            [&](CorvaneRenderer& wrapper) { wrapper.SetMaterials({material}); });
    }

    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Material> source;
};

TEST_F(RendererWrapperTest, WithoutQueueOrKeywordsTheEngineDrawsTheWrappersOwnMaterials) {
    const auto wrapper = Wrapped({0, 0, 0}, source);
    // With nothing to change, no variant is made and the renderer gets the very material that was
    // passed in.
    EXPECT_EQ(wrapper->EngineRenderer()->SharedMaterial(), source);
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Engine::Color{1, 1, 1, 1}));
}

TEST_F(RendererWrapperTest, WrappersAskingAlikeShareOneVariantMadeWhenACameraIsAboutToDrawThem) {
    const auto first = Wrapped({-0.5f, 0, 0}, source);
    const auto second = Wrapped({0.5f, 0, 0}, source);
    const auto hidden = Wrapped({0, 0, -20}, source);
    for (const auto& wrapper : {first, second, hidden}) {
        // The number is an index into the keyword set, and index 2 comes out as ENABLE_RIM on the
        // variant below.
        wrapper->SetKeyword(2);
        wrapper->SetRenderQueue(2100);
    }
    // Apply is not called here: the frame itself must make the variants, and only for wrappers
    // that a camera is about to draw.
    runtime.StepFrame();
    const auto variant = first->EngineRenderer()->SharedMaterial();
    EXPECT_NE(variant, source);
    // Equal source, keywords and queue must lead to one variant, not to one for each wrapper.
    EXPECT_EQ(second->EngineRenderer()->SharedMaterial(), variant);
    EXPECT_TRUE(variant->IsKeywordEnabled("ENABLE_RIM"));
    EXPECT_EQ(variant->RenderQueue(), 2100);
    // Behind the camera it was never about to be drawn.
    EXPECT_EQ(hidden->EngineRenderer()->SharedMaterial(), source);
}

TEST_F(RendererWrapperTest, AWrapperAsksForANewVariantOnceItsOwnDiedOrItsKeywordsQueueOrMaterialsChanged) {
    const auto wrapper = Wrapped({0, 0, 0}, source);
    wrapper->SetKeyword(2);
    // Makes the variant at once, without waiting for a camera.
    wrapper->Apply();
    const auto variant = wrapper->EngineRenderer()->SharedMaterial();
    ASSERT_NE(variant, source);

    // The variant is destroyed from outside and is gone after the frame step. The wrapper has to
    // notice the dead reference, though its own settings did not change.
    Engine::Destroy(variant);
    runtime.StepFrame();
    ASSERT_FALSE(variant);
    wrapper->Apply();
    const auto remade = wrapper->EngineRenderer()->SharedMaterial();
    ASSERT_TRUE(remade);
    EXPECT_NE(remade, variant);
    EXPECT_TRUE(remade->IsKeywordEnabled("ENABLE_RIM"));

    wrapper->SetRenderQueue(2200);
    wrapper->Apply();
    EXPECT_EQ(wrapper->EngineRenderer()->SharedMaterial()->RenderQueue(), 2200);
    // Zero is a keyword index like the others and does not clear the set; it switches on
    // ENABLE_MAIN_COLOR.
    wrapper->SetKeyword(0);
    wrapper->Apply();
    EXPECT_TRUE(wrapper->EngineRenderer()->SharedMaterial()->IsKeywordEnabled("ENABLE_MAIN_COLOR"));

    const auto other = Unlit({0, 1, 0, 1});
    wrapper->SetMaterials({other});
    wrapper->Apply();
    const auto swapped = wrapper->EngineRenderer()->SharedMaterial();
    EXPECT_NE(swapped, remade);
    // The colour shows that the new variant was derived from the new source and not from the
    // earlier white one.
    EXPECT_EQ(swapped->GetColor("_Color"), other->GetColor("_Color"));
}

TEST_F(RendererWrapperTest, KeywordIndicesOutsideTheSetAreRefusedWithoutAChange) {
    ShaderKeywords keywords;
    keywords.SetKeyword(0);
    EXPECT_TRUE(keywords.HasKeyword(0));
    // Valid indices run from 0 to 31, one for each bit. Both refused calls must leave the mask at
    // 1, the bit of index 0.
    EXPECT_THROW(keywords.SetKeyword(32), Engine::Error);
    EXPECT_THROW(keywords.HasKeyword(-1), Engine::Error);
    EXPECT_EQ(keywords.keywords, 1u);
    std::vector<int> set;
    keywords.SetKeyword(31);
    keywords.SetKeyword(5);
    // Indices come in ascending order, not in the order they were set: 31 went in before 5.
    keywords.ForEach([&](int index) { set.push_back(index); });
    EXPECT_EQ(set, (std::vector<int>{0, 5, 31}));

    const auto wrapper = Wrapped({0, 0, 0}, source);
    Lua().SetGlobal("wrapper", Engine::Ref<Engine::Object>(wrapper.Get()));
    // A bad index from a script must reach it as a Lua error that names the method, and must leave
    // the wrapper's set empty.
    EXPECT_THAT(LuaError("wrapper:SetKeyword(40)"), testing::HasSubstr("SetKeyword"));
    EXPECT_TRUE(wrapper->Keywords().IsEmpty());
}

TEST_F(RendererWrapperTest, AWrapperOutOfViewIsOffForTheCullingCameraOnlyAndBackAfterIt) {
    // Only this camera culls; the second one sees the same scene without culling and serves as the
    // comparison.
    camera->GetGameObject().AddComponent<Corvane::CullingCamera>();
    const auto noter = camera->GetGameObject().AddComponent<MomentNoter>();
    const auto other = AddCamera("MainCamera", 1.0f);
    const auto wrapper = Wrapped({0, 0, 0}, source);
    wrapper->SetCustomBounds({{{0, 0, -50}, {1, 1, 1}}, {{0, 0, 0}, {1, 1, 1}}});
    // Replaces the first pair of boxes, one of which was in view. Now one lies behind the camera
    // and the other far to the side, so neither is seen. The count of 1 below shows that setting
    // bounds twice registers the wrapper once.
    wrapper->SetCustomBounds({{{0, 0, -50}, {1, 1, 1}}, {{30, 0, 0}, {1, 1, 1}}});
    auto& manager = Corvane::CullingManager::Instance();
    EXPECT_EQ(manager.RegisteredCount(), 1u);
    const auto off = Wrapped({0.5f, 0, 0}, source);
    off->SetCustomBounds({{{0, 0, -50}, {1, 1, 1}}});
    // Already off before culling, so restoring the culled wrappers after the camera must not
    // switch this one on.
    off->EngineRenderer()->SetEnabled(false);

    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Engine::Color{0, 0, 0, 1}));
    EXPECT_THAT(Pixel(other->TargetTexture(), 8, 8), NearColor(Engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(wrapper->EngineRenderer()->Enabled());
    EXPECT_FALSE(off->EngineRenderer()->Enabled());
    // The list of culled wrappers has to be empty again once the camera is done, or they would
    // stay off for later cameras.
    EXPECT_EQ(manager.CulledCount(), 0u);
    // Each moment is noted once although two cameras rendered in this frame, so a listener hears
    // only from the camera on its own object.
    EXPECT_EQ(noter->moments, (std::vector<std::string>{"cull", "render", "rendered"}));

    wrapper->ClearCustomBounds();
    // The one still registered is the disabled wrapper; without bounds the first is no longer
    // culled and shows again in the next frame.
    EXPECT_EQ(manager.RegisteredCount(), 1u);
    runtime.StepFrame();
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Engine::Color{1, 1, 1, 1}));
}

TEST_F(RendererWrapperTest, ACameraWithItsOwnLightingSeesItAloneAndTheNextCameraTheScenes) {
    Engine::RenderSettings& scene = Engine::Service<Engine::RenderSettings>();
    scene.ambientMode = Engine::AmbientMode::Flat;
    scene.ambientSkyColor = {1, 1, 1, 1};
    scene.fog = true;
    // Fog is on so that its flag can be checked after the frame, while the zero density keeps it
    // from colouring the pixels.
    scene.fogDensity = 0.0f;
    const auto lit = Engine::Create<Engine::Material>(Engine::Shader::Find("Corvane/Lit"));
    lit->SetFloat("_Smoothness", 0.0f);
    AddQuad({0, 0, 0}, lit);
    camera->GetGameObject().AddComponent<Corvane::CameraEnvLighting>();
    const auto other = AddCamera("MainCamera", 1.0f);
    runtime.StepFrame();
    // The component's own settings replace the white ambient light, and with no other light in the
    // scene the quad comes out black.
    EXPECT_THAT(Pixel(camera->TargetTexture(), 8, 8), NearColor(Engine::Color{0, 0, 0, 1}));
    EXPECT_GT(Pixel(other->TargetTexture(), 8, 8).r, 0.5f);
    // The scene's settings must read as before once the frame is over, since both cameras work on
    // this one shared object.
    EXPECT_TRUE(scene.fog);
    EXPECT_EQ(scene.ambientMode, Engine::AmbientMode::Flat);
    EXPECT_EQ(scene.ambientSkyColor, (Engine::Color{1, 1, 1, 1}));
}

TEST(SphereBoundsTest, TouchesSpheresAndBoxesWithinItsRadius) {
    const Corvane::SphereBounds unit({0, 0, 0}, 1.0f);
    // Touching counts as meeting: the centres are 2 apart and the radii add up to 2. At 2.01 there
    // is a gap.
    EXPECT_TRUE(unit.Intersects(Corvane::SphereBounds({2, 0, 0}, 1.0f)));
    EXPECT_FALSE(unit.Intersects(Corvane::SphereBounds({2.01f, 0, 0}, 1.0f)));
    const Engine::Bounds box{{0, 0, 0}, {1, 1, 1}};
    // The second vector of the box is half its size, so its face lies at x = 1. From 2 that is a
    // distance of 1, just within the radius; from 2.5 it is 1.5 and too far.
    EXPECT_TRUE(Corvane::SphereBounds({2, 0, 0}, 1.0f).Intersects(box));
    EXPECT_FALSE(Corvane::SphereBounds({2.5f, 0, 0}, 1.0f).Intersects(box));
    // A centre inside the box is at distance zero, so even a small radius is enough.
    EXPECT_TRUE(Corvane::SphereBounds({0.5f, 0, 0}, 0.1f).Intersects(box));
}

}  // namespace
}  // namespace Testing
