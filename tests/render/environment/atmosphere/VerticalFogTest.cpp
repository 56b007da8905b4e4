/*
 * Drives VerticalFog on the main camera through AreaAtmosphere volumes and checks what the shaders
 * would see. Entering a volume puts it on the fog's stack and blends colour and density toward its
 * values over its transmit time; leaving blends back to whatever lies beneath. FogProbe samples
 * the global shader state while a camera draws, since the keyword is off again once the frame
 * ends. The same fixture also serves tests of the scene renderer groups and of cameras that borrow
 * a fog. Frames last 0.02 s.
 */
#include "engine/base/Time.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "render/core/PipelineTest.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/atmosphere/VerticalFog.h"
#include "render/environment/scene/EnvironmentSceneModule.h"
#include "render/environment/scene/SceneRenderers.h"

namespace Testing {
namespace {

using Corvane::AreaAtmosphere;
using Corvane::VerticalFog;
using Engine::Color;

/// Notes, as its camera begins to draw, whether the vertical fog is on and with which colour.
class FogProbe final : public Engine::Component, public Engine::CameraListener {
public:
    static void Describe(Engine::TypeBuilder<FogProbe>& type) { type.Named("FogProbe").Base<Component>(); }
    void OnCameraPreRender(Engine::Camera&) override {
        // Adds one entry each time this camera draws, so the length of the list also tells how
        // often it drew.
        seen.push_back(Engine::Shader::IsKeywordEnabled(VerticalFog::kKeyword));
        colour = Engine::Shader::GetGlobalColor("_VerticalFogColor");
    }
    std::vector<bool> seen;
    Color colour;
};

class VerticalFogTest : public PipelineTest {
protected:
    VerticalFogTest() {
        Engine::RegisterPhysicsTypes(types);
        Game::RegisterPresentationTypes(types);
        SrpEngine::RegisterAtmosphereTypes(types);
        SrpEngine::RegisterEnvironmentSceneTypes(types);
        types.Add<FogProbe>();
        camera = AddCamera("MainCamera");
        fog = camera->GetGameObject().AddComponent<VerticalFog>();
        // The fixture sets the colour alone; density stays at the component's own 0.5, which the
        // blend back has to reach again.
        fog->color = kScene;
        visitor = Engine::GameObject::Create("visitor")->AddComponent<Engine::BoxCollider>();
    }

    Engine::Ref<AreaAtmosphere> Volume(const Color& colour, float seconds) {
        const auto volume = Engine::GameObject::Create("mist")->AddComponent<AreaAtmosphere>([&](AreaAtmosphere& a) {
            a.vfogColor = colour;
            a.transmitTime = seconds;
            a.vfogDensity = 2.0f;
        });
        runtime.StepFrame();  // Started: it has found the main camera's fog.
        return volume;
    }

    // Calls the trigger callback directly through the listener interface, so no colliders have to
    // overlap. The same visitor stands for every arrival.
    void Enter(AreaAtmosphere& volume) { static_cast<Engine::TriggerListener&>(volume).OnTriggerEnter(*visitor); }
    void Leave(AreaAtmosphere& volume) { static_cast<Engine::TriggerListener&>(volume).OnTriggerExit(*visitor); }

    // Ignores alpha and allows for rounding in mid-blend; finished blends are compared exactly.
    static bool Near(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
    }

    static constexpr Color kScene{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr Color kMist{0.8f, 0.6f, 0.2f, 1.0f};
    static constexpr Color kDeep{0.0f, 0.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<VerticalFog> fog;
    Engine::Ref<Engine::BoxCollider> visitor;
};

TEST_F(VerticalFogTest, IsOnOnlyWhileItsCameraDrawsWithItsColourAndParameters) {
    const auto probe = camera->GetGameObject().AddComponent<FogProbe>();
    const auto other = AddCamera("Untagged", 1.0f);
    const auto otherProbe = other->GetGameObject().AddComponent<FogProbe>();
    fog->density = 0.7f;
    runtime.StepFrame();
    EXPECT_EQ(probe->seen, std::vector<bool>{true});
    EXPECT_EQ(probe->colour, kScene);
    // The first component is the density set above; the parameters can still be read after the
    // frame, unlike the keyword's on state.
    EXPECT_EQ(Engine::Shader::GetGlobalVector("_VerticalFogParam"), Engine::Vector4(0.7f, 0.0f, -5.0f, 0.0f));
    EXPECT_EQ(otherProbe->seen, std::vector<bool>{false});
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled(VerticalFog::kKeyword));
    fog->SetEnabled(false);
    runtime.StepFrame();
    // The list carries over from the first frame: true then, false now that the component is
    // disabled.
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

TEST_F(VerticalFogTest, AVolumeBlendsInOverItsTimeAndBackWhenTheLastVisitorLeaves) {
    const auto mist = Volume(kMist, 0.5f);
    Enter(*mist);
    Enter(*mist);  // A second visitor adds no entry.
    EXPECT_EQ(fog->Stack().size(), 1u);
    // 0.26 / 0.5 = 0.52, so red is 0.2 + 0.6 * 0.52 = 0.512 and green 0.2 + 0.4 * 0.52 = 0.408;
    // blue is the same in both colours.
    runtime.StepFrames(13);                                      // 0.26 s
    EXPECT_TRUE(Near(fog->color, Color(0.512f, 0.408f, 0.2f)));  // 52 % of the way.
    // Now 0.52 s have passed, more than the 0.5 s, and the blend must stop exactly on its target
    // instead of overshooting.
    runtime.StepFrames(13);
    EXPECT_EQ(fog->color, kMist);
    EXPECT_EQ(fog->density, 2.0f);
    // Two arrivals need two departures: the first must leave the volume on the stack.
    Leave(*mist);
    EXPECT_EQ(fog->Stack().size(), 1u);
    Leave(*mist);
    EXPECT_TRUE(fog->Stack().empty());
    runtime.StepFrames(26);
    EXPECT_EQ(fog->color, kScene);
    EXPECT_EQ(fog->density, 0.5f);
}

TEST_F(VerticalFogTest, AfterNestedVolumesTheScenesOwnFogComesBack) {
    const auto outer = Volume(kMist, 0.2f);
    const auto inner = Volume(kDeep, 0.2f);
    Enter(*outer);
    // 12 frames are 0.24 s, enough to finish a blend of 0.2 s before each comparison.
    runtime.StepFrames(12);
    Enter(*inner);
    runtime.StepFrames(12);
    EXPECT_EQ(fog->color, kDeep);
    // The colour goes back to the outer volume's first, and to the scene's after that one is left
    // too. The scene's values must therefore survive the second entry, made while the fog already
    // showed kMist.
    Leave(*inner);
    runtime.StepFrames(12);
    EXPECT_EQ(fog->color, kMist);
    Leave(*outer);
    runtime.StepFrames(12);
    EXPECT_EQ(fog->color, kScene);
}

TEST_F(VerticalFogTest, AnInstantVolumeLandsEvenInAFrozenFrameAndADestroyedOneLeavesTheStack) {
    const auto flash = Volume(kMist, 0.0f);
    // At time scale 0 no scaled time passes, so a blend that waited for it would never end; a
    // transmit time of 0 has to land within the frame.
    Engine::Time::SetTimeScale(0.0f);
    Enter(*flash);
    runtime.StepFrame();
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(fog->color, kMist);
    EXPECT_EQ(fog->transmitLeftTime, -1.0f);

    const auto mist = Volume(kDeep, 0.2f);
    Enter(*mist);
    // Destroyed with its visitor still inside and without a call to Leave; its entry must go all
    // the same, which leaves the one of flash.
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&mist->GetGameObject()));
    EXPECT_EQ(fog->Stack().size(), 1u);
    Leave(*flash);
    runtime.StepFrames(12);
    EXPECT_EQ(fog->color, kScene);

    // The fog itself goes while a volume is occupied: leaving later touches nothing.
    Enter(*flash);
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&fog->GetGameObject()));
    Leave(*flash);
    // No expectation follows: the check is that the exit callback and this frame run through.
    runtime.StepFrame();
}

TEST_F(VerticalFogTest, SceneRendererGroupsListInOrderAndKeepTheirRenderersFromTheFirstRead) {
    const auto first = Engine::GameObject::Create("first");
    const auto part = Engine::GameObject::Create("part", first->GetTransform());
    // An inactive child whose renderer must still be found by the group on its parent.
    part->SetActive(false);
    part->AddComponent<Engine::MeshRenderer>();
    const auto wrapper = part->AddComponent<Corvane::CorvaneRenderer>();
    const auto group = first->AddComponent<Game::SceneRenderers>();
    const auto second = Engine::GameObject::Create("second")->AddComponent<Game::SceneRenderers>();
    EXPECT_EQ(Game::SceneRenderers::Instances(), (Game::SceneRenderers::List{group.Get(), second.Get()}));
    ASSERT_EQ(group->Renderers().size(), 1u);
    EXPECT_EQ(group->Renderers()[0], wrapper);

    const auto later = Engine::GameObject::Create("later", first->GetTransform());
    later->AddComponent<Engine::MeshRenderer>();
    later->AddComponent<Corvane::CorvaneRenderer>();
    EXPECT_EQ(group->Renderers().size(), 1u);

    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(first.Get()));
    EXPECT_EQ(Game::SceneRenderers::Instances(), (Game::SceneRenderers::List{second.Get()}));
    // Empties the static list while second is still alive. Destroying second later must cope with
    // its absence from the list and leave third in place.
    Game::SceneRenderers::OnGameStop();
    EXPECT_TRUE(Game::SceneRenderers::Instances().empty());
    const auto third = Engine::GameObject::Create("third")->AddComponent<Game::SceneRenderers>();
    Engine::DestroyImmediate(Engine::Ref<Engine::Object>(&second->GetGameObject()));
    EXPECT_EQ(Game::SceneRenderers::Instances(), (Game::SceneRenderers::List{third.Get()}));
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(VerticalFogTest, AnotherCameraDrawsWithTheScenesOnlyFogAndWithNoneWhenThereAreTwo) {
    fog->color = kMist;
    const auto other = AddCamera("Untagged", 1.0f);
    const auto attach = other->GetGameObject().AddComponent<Corvane::VerticalFogAttach>();
    const auto probe = other->GetGameObject().AddComponent<FogProbe>();
    runtime.StepFrame();
    EXPECT_EQ(attach->Fog(), fog);
    EXPECT_EQ(probe->seen, std::vector<bool>{true});
    EXPECT_EQ(probe->colour, kMist);
    EXPECT_FALSE(Engine::Shader::IsKeywordEnabled(VerticalFog::kKeyword));

    // A second VerticalFog makes the choice ambiguous: an attachment added now finds none, and its
    // camera draws with the keyword off.
    AddCamera("Untagged", 2.0f)->GetGameObject().AddComponent<VerticalFog>();
    const auto third = AddCamera("Untagged", 3.0f);
    const auto lost = third->GetGameObject().AddComponent<Corvane::VerticalFogAttach>();
    const auto lostProbe = third->GetGameObject().AddComponent<FogProbe>();
    runtime.StepFrame();
    EXPECT_FALSE(lost->Fog());
    EXPECT_EQ(TakeLogs("Single VerticalFog Expected! Multi In"), 2);
    EXPECT_EQ(lostProbe->seen, std::vector<bool>{false});
}

}  // namespace
}  // namespace Testing
