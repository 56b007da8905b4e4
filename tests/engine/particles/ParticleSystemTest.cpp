/*
 * Steps particle systems through fixed frames of 0.02 s and checks them in three ways: by particle
 * counts and data, by pixels read back from a small render target, and by the meshes left in the
 * object store. Still gives a silent system that emits only what a test asks for, and Dot builds
 * on it to place a single visible particle. Because frames have a fixed length, the expected
 * counts, ages and positions can be worked out by hand, and changing a number of stepped frames
 * changes what a test means.
 */
#include "../graphics/GraphicsTest.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/particles/ParticlesModule.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

using Testing::NearColor;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Checks the simulation alone through counts and particle data, without a camera.
class ParticleSystemTest : public Testing::GraphicsTest {
protected:
    ParticleSystemTest() { RegisterParticleTypes(types); }

    /// A system that emits nothing by itself until a test says so, with particles that stand still for 10 s.
    Ref<ParticleSystem> Still(const std::string& name = "sparks") {
        const auto object = GameObject::Create(name);
        auto system = object->AddComponent<ParticleSystem>();
        // A system plays by itself once awake, so it is stopped and emptied before its settings
        // change. With the shape off and a speed of 0, particles are born at the system's own
        // place and stay there.
        system->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        system->main.startSpeed = {.constant = 0.0f};
        system->main.startLifetime = {.constant = 10.0f};
        system->emission.rateOverTime = {.constant = 0.0f};
        system->shape.enabled = false;
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndInBursts) {
    auto system = Still();
    // Lives of 10 s outlast the test, so the particle count equals everything emitted so far. One
    // frame at 10 per second earns only 0.2 of a particle, which is carried over until it makes a
    // whole one.
    system->emission.rateOverTime = {.constant = 10.0f};
    // With two cycles 0.2 s apart, the second burst fires at 0.5 s and again at 0.7 s, 3 particles
    // each time.
    system->emission.bursts = {{.time = 0.0f, .count = {.constant = 5.0f}},
                               {.time = 0.5f, .count = {.constant = 3.0f}, .cycleCount = 2, .repeatInterval = 0.2f}};
    system->Play();
    runtime.StepFrame();
    EXPECT_EQ(system->ParticleCount(), 5);  // The first burst, and no whole particle of the rate yet.

    runtime.StepFrames(49);  // One second in all: 10 from the rate, 5 + 3 + 3 from the bursts.
    EXPECT_EQ(system->ParticleCount(), 21);
    EXPECT_TRUE(system->IsEmitting());
}

TEST_F(ParticleSystemTest, AOneShotSystemEndsWhenItsLastParticleDies) {
    auto system = Still();
    system->main.loop = false;
    system->main.duration = 0.5f;
    system->main.startLifetime = {.constant = 0.3f};
    system->emission.bursts = {{.time = 0.0f, .count = {.constant = 4.0f}}};
    system->Play();
    runtime.StepFrames(20);  // 0.4 s: the burst has died, but the cycle runs on.
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsPlaying());
    // Six more frames make 0.52 s, just past the duration of 0.5 s. Both conditions are now met:
    // the cycle is over and no particle is left.
    runtime.StepFrames(6);
    EXPECT_FALSE(system->IsAlive());
    EXPECT_TRUE(system->IsStopped());

    // A looping one starts its cycle again, bursts and all.
    system->main.loop = true;
    system->Play();
    // After 0.52 s the burst from time 0 has died at 0.3 s, so the 4 particles can only come from
    // the burst of the second cycle at 0.5 s.
    runtime.StepFrames(26);
    EXPECT_EQ(system->ParticleCount(), 4);
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, PauseStopAndSimulateControlTheCycle) {
    auto system = Still();
    // 50 per second at 0.02 s a frame is exactly one particle per frame, so counts equal the
    // frames spent emitting.
    system->emission.rateOverTime = {.constant = 50.0f};
    system->Play();
    runtime.StepFrames(10);
    ASSERT_EQ(system->ParticleCount(), 10);

    system->Pause();
    runtime.StepFrames(10);
    EXPECT_EQ(system->ParticleCount(), 10);
    EXPECT_TRUE(system->IsPaused());

    // Stopping ends emission; what was there lives on.
    system->Play();
    // Without arguments Stop only ends emission; clearing the living particles has to be asked
    // for, as the later call does.
    system->Stop();
    runtime.StepFrames(10);
    EXPECT_EQ(system->ParticleCount(), 10);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);

    // Simulate runs from the start and leaves the system paused there.
    system->Simulate(0.5f);
    // 0.5 s at 50 per second gives 25, not 35, because the run starts from an empty system. The
    // call below passes false for the restart and adds another 25 to these.
    EXPECT_EQ(system->ParticleCount(), 25);
    EXPECT_NEAR(system->PlaybackTime(), 0.5f, 1e-4f);
    EXPECT_TRUE(system->IsPaused());
    system->Simulate(0.5f, true, false);
    EXPECT_EQ(system->ParticleCount(), 50);

    // A script that asks for an absurd run gets it in bounded steps; the particles stay within their limit.
    system->main.maxParticles = 100;
    system->Simulate(1e9f);
    EXPECT_EQ(system->ParticleCount(), 100);
}

TEST_F(ParticleSystemTest, ControlsReachChildSystemsOnlyWhenAsked) {
    auto parent = Still("parent");
    auto child = Still("child");
    child->GetTransform().SetParent(parent->GetTransform());
    for (const auto& system : {parent, child}) {
        system->emission.rateOverTime = {.constant = 50.0f};
    }
    // Passing false keeps the call to this system alone. Without arguments Play and Pause also
    // reach systems on child transforms, which is why the child starts counting only after the
    // second Play.
    parent->Play(false);
    runtime.StepFrames(5);
    EXPECT_EQ(parent->ParticleCount(), 5);
    EXPECT_EQ(child->ParticleCount(), 0);
    parent->Play();
    runtime.StepFrames(5);
    EXPECT_EQ(child->ParticleCount(), 5);
    parent->Pause();
    EXPECT_TRUE(child->IsPaused());
}

TEST_F(ParticleSystemTest, ParticlesMoveByTheirSpeedGravityAndVelocityOverLife) {
    auto system = Still();
    system->main.startSpeed = {.constant = 2.0f};  // Along +Z, with the shape off.
    system->main.gravityModifier = 1.0f;
    // In world space a particle's position includes the place where the system stood at its birth,
    // so x runs from 10 and gains 3 in one second.
    system->main.simulationSpace = ParticleSystemSimulationSpace::World;
    system->velocityOverLifetime.enabled = true;
    system->velocityOverLifetime.x = {.constant = 3.0f};
    system->GetTransform().SetPosition({10, 0, 0});
    system->Play();
    system->Emit(1);
    runtime.StepFrames(50);
    ASSERT_EQ(system->ParticleCount(), 1);
    const Vector3 position = system->Particles()[0].position;
    EXPECT_NEAR(position.x, 13.0f, 1e-3f);
    EXPECT_NEAR(position.z, 2.0f, 1e-3f);
    // Fall under 9.81 m/s² for a second, in steps that take the new speed: 9.81 * (1 + 1/50) / 2.
    EXPECT_NEAR(position.y, -9.81f * 0.51f, 1e-3f);

    // A world-space particle stays where it is when the system moves; a local one goes along.
    system->GetTransform().SetPosition({20, 0, 0});
    runtime.StepFrame();
    // One more frame takes x from 13 to about 13.06. Had the particle followed the system's move
    // of 10, it would be past 23.
    EXPECT_LT(system->Particles()[0].position.x, 14.0f);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticlesWithinThemselves) {
    // Pairs a shape with the test that its particles must pass. The checks capture nothing, so
    // plain function pointers can hold them. Limits of 2.0001 leave room for rounding at the
    // radius of 2.
    struct Case {
        ParticleSystemShapeType shape;
        bool (*inside)(const Particle&);
    };
    const Case cases[] = {
        {ParticleSystemShapeType::Sphere, [](const Particle& p) { return glm::length(p.position) <= 2.0001f; }},
        {ParticleSystemShapeType::Hemisphere,
         [](const Particle& p) {
             // Only the half towards +Z may be filled, and particles must not set off back through
             // the flat side.
             return glm::length(p.position) <= 2.0001f && p.position.z >= 0 && p.velocity.z >= 0;
         }},
        {ParticleSystemShapeType::Box,
         [](const Particle& p) {
             // The limits are half of the scale {3, 1, 1} that the loop sets for the box.
             return std::abs(p.position.x) <= 1.5f && std::abs(p.position.y) <= 0.5f && std::abs(p.position.z) <= 0.5f;
         }},
        {ParticleSystemShapeType::Circle,
         [](const Particle& p) {
             return p.position.z == 0 && glm::length(p.position) <= 2.0001f && p.velocity.z == 0;
         }},
        {ParticleSystemShapeType::SingleSidedEdge,
         [](const Particle& p) { return std::abs(p.position.x) <= 2.0f && p.position.y == 0 && p.velocity.y > 0.99f; }},
        // Out of a disc of radius 2, no more than 30 degrees off the axis.
        {ParticleSystemShapeType::Cone,
         [](const Particle& p) {
             // The start speed is 1, so velocity.z is the cosine of the angle to the axis; 0.5236
             // is 30 degrees in radians, which makes the least allowed value about 0.866.
             return p.position.z == 0 && glm::length(p.position) <= 2.0001f &&
                    p.velocity.z >= std::cos(0.5236f) - 1e-4f;
         }},
    };
    for (const Case& test : cases) {
        // A new system for each shape, so no particles carry over from the case before.
        auto system = Still();
        system->shape.enabled = true;
        system->shape.shapeType = test.shape;
        system->shape.radius = 2.0f;
        system->shape.angle = 30.0f;
        system->shape.scale = {3, 1, 1};
        // The stretched scale is for the box only; the others keep a scale of 1, so that the
        // radius alone bounds them.
        if (test.shape != ParticleSystemShapeType::Box) {
            system->shape.scale = Vector3(1.0f);
        }
        system->main.startSpeed = {.constant = 1.0f};
        // No frame is stepped after this, so the checks see the places and velocities that the
        // particles were born with.
        system->Emit(200);
        // Holds the greatest distance from the centre. Even the box, with corners about 1.66 away,
        // has room beyond the limit of 1 used below.
        float spread = 0.0f;
        for (const Particle& particle : system->Particles()) {
            EXPECT_TRUE(test.inside(particle)) << static_cast<int>(test.shape);
            spread = std::max(spread, glm::length(particle.position));
        }
        // They fill the shape rather than sitting at its centre.
        EXPECT_GT(spread, 1.0f) << static_cast<int>(test.shape);
    }
}

TEST_F(ParticleSystemTest, TemplatesAuthorEveryModule) {
    const auto root = Spawn(R"({
        "name": "sparks",
        "components": [{"type": "Engine.ParticleSystem",
            "main": {"duration": 2, "loop": false, "startLifetime": {"constant": 3}, "startSpeed": {"constant": 0},
                     "startColor": {"color": [1, 0, 0, 1]}, "simulationSpace": 1, "maxParticles": 50},
            "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "count": {"constant": 12}}]},
            "shape": {"shapeType": 5, "scale": [2, 2, 2]},
            "sizeOverLifetime": {"enabled": true, "size": {"mode": 3, "constantMin": 1, "constantMax": 2}}}]
    })");
    // Enums are written as numbers in the template; the checks below make sure that they arrive as
    // the intended values.
    const auto system = root->GetComponent<ParticleSystem>();
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->main.loop);
    EXPECT_EQ(system->main.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(system->sizeOverLifetime.size.mode, MinMaxCurve::Mode::TwoConstants);
    runtime.StepFrame();  // It plays on awake.
    ASSERT_EQ(system->ParticleCount(), 12);
    // A start speed of 0 keeps the particles at their birth places, within half of the shape's
    // scale of 2.
    for (const Particle& particle : system->Particles()) {
        EXPECT_EQ(particle.startColor, (Color{1, 0, 0, 1}));
        EXPECT_LE(std::abs(particle.position.x), 1.0f);
    }
}

// Draws into a 32x32 target from 5 units away. A 90-degree view is 10 units high at that distance,
// so one unit covers 3.2 pixels; the pixel positions in these tests follow from that.
class ParticleDrawingTest : public ParticleSystemTest {
protected:
    ParticleDrawingTest() {
        target = Create<RenderTexture>(32, 32, 24);
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = kBlack;
        camera->fieldOfView = 90.0f;
        camera->GetTransform().SetPosition({0, 0, -5});
    }

    /// One particle of the colour and size where the system stands, drawn by the particle shader.
    Ref<ParticleSystem> Dot(const Vector3& position, const Color& color, float size) {
        auto system = Still();
        system->GetTransform().SetPosition(position);
        system->main.startColor = {.color = color};
        system->main.startSize = {.constant = size};
        auto renderer = system->GetGameObject().AddComponent<ParticleSystemRenderer>();
        renderer->SetSharedMaterial(Create<Material>(Shader::Find("Corvane/Particles")));
        system->Play();
        // The rate is 0 and there are no bursts, so this is the only particle in the picture.
        system->Emit(1);
        return system;
    }

    Ref<Texture2D> Frame() {
        runtime.StepFrame();
        // The target is bound again after the step so that the read takes the camera's picture and
        // not whatever was bound last.
        Graphics::SetRenderTarget(target);
        return ReadBack();
    }

    Ref<RenderTexture> target;
    Ref<Camera> camera;
};

TEST_F(ParticleDrawingTest, BillboardsFaceTheCameraFromAnySide) {
    // Size 5 at 5 units with a 90-degree view: half the picture's width.
    Dot({0, 0, 0}, kRed, 5.0f);
    auto picture = Frame();
    EXPECT_THAT(picture->GetPixel(16, 16), NearColor(kRed));
    EXPECT_THAT(picture->GetPixel(10, 16), NearColor(kRed));
    EXPECT_THAT(picture->GetPixel(4, 16), NearColor(kBlack));
    EXPECT_THAT(picture->GetPixel(16, 4), NearColor(kBlack));

    // From the side the quad would be an edge; as a billboard it is the same square.
    camera->GetTransform().SetPosition({-5, 0, 0});
    camera->GetTransform().SetEulerAngles({0, 90, 0});
    picture = Frame();
    EXPECT_THAT(picture->GetPixel(10, 16), NearColor(kRed));
    EXPECT_THAT(picture->GetPixel(4, 16), NearColor(kBlack));
}

TEST_F(ParticleDrawingTest, SizeAndColourFollowTheParticlesAge) {
    auto system = Dot({0, 0, 0}, kWhite, 5.0f);
    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.size = {.mode = MinMaxCurve::Mode::Curve, .curve = Curve::Linear(0, 1, 1, 0)};
    system->colorOverLifetime.enabled = true;
    // Two equal colours leave no room for a random pick, and the white start colour lets the blue
    // come through unchanged.
    system->colorOverLifetime.color = {.mode = MinMaxGradient::Mode::TwoColors, .colorMin = kBlue, .colorMax = kBlue};
    // Frame steps once more, which makes 250 frames or 5 s. The curve then gives 0.5, so the
    // square is 2.5 units or 8 pixels wide, from 12 to 20: pixel 12 is lit and pixel 9 is not.
    runtime.StepFrames(249);  // Halfway through its 10 seconds: half the size.
    const auto picture = Frame();
    EXPECT_THAT(picture->GetPixel(16, 16), NearColor(kBlue));
    EXPECT_THAT(picture->GetPixel(12, 16), NearColor(kBlue));
    EXPECT_THAT(picture->GetPixel(9, 16), NearColor(kBlack));
}

TEST_F(ParticleDrawingTest, TransparentParticlesDrawFarToNear) {
    const Color halfRed{1, 0, 0, 0.5f};
    const Color halfGreen{0, 1, 0, 0.5f};
    // Made near first, so that only sorting puts the far one first.
    Dot({0, 0, 0}, halfGreen, 4.0f);
    Dot({0, 0, 3}, halfRed, 8.0f);
    // Half red over black gives 0.5 red, and half green over that gives (0.25, 0.5, 0). The wrong
    // order would give (0.5, 0.25, 0). Alpha is set to 1 to keep it out of the comparison.
    EXPECT_THAT(Frame()->GetPixel(16, 16).WithAlpha(1), NearColor(Color{0.25f, 0.5f, 0, 1}));
}

TEST_F(ParticleDrawingTest, MeshParticlesDrawTheirMeshAndPauseHoldsThePicture) {
    auto system = Dot({0, 0, 0}, kGreen, 2.0f);
    auto quad = Create<Mesh>();
    quad->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    auto renderer = system->GetGameObject().GetComponent<ParticleSystemRenderer>();
    renderer->renderMode = ParticleSystemRenderMode::Mesh;
    renderer->mesh = quad;
    system->Emit(1);  // The rebuild waits for a change.
    auto picture = Frame();
    // A 2x2 quad scaled by size 2 spans 4 units: from pixel 16 - 6.4 to 16 + 6.4.
    EXPECT_THAT(picture->GetPixel(16, 16), NearColor(kGreen));
    EXPECT_THAT(picture->GetPixel(11, 16), NearColor(kGreen));
    EXPECT_THAT(picture->GetPixel(8, 16), NearColor(kBlack));

    // Frames that change nothing rebuild nothing, and particles that come and go keep the GPU buffers.
    const uint32_t vertexArray = renderer->DrawnMesh()->VertexArray();
    system->Pause();
    Frame();
    system->Emit(1);
    Frame();
    EXPECT_EQ(renderer->DrawnMesh()->VertexArray(), vertexArray);
}

TEST_F(ParticleDrawingTest, ScriptsAuthorAndControlASystem) {
    // The script takes a module out, changes it and assigns it back whole, for `main` as well as
    // for `emission`.
    RunLua(R"(
        local object = Engine.GameObject("smoke")
        local system = object:AddComponent(Engine.ParticleSystem)
        system:Stop(true, 0)
        local main = system.main
        main.startLifetime = Engine.ParticleSystem.MinMaxCurve.New(3)
        main.loop = false
        system.main = main
        local emission = system.emission
        emission.rateOverTime = Engine.ParticleSystem.MinMaxCurve.New(0)
        emission.bursts = {Engine.ParticleSystem.Burst.New(0, 7)}
        system.emission = emission
        object:AddComponent(Engine.ParticleSystemRenderer).sharedMaterial =
            Engine.Material(Engine.Shader.Find("Corvane/Particles"))
        system:Play()
        smoke = system
    )");
    // The burst at time 0 fires in the first frame, and with a rate of 0 its 7 particles are all
    // there are.
    runtime.StepFrame();
    EXPECT_EQ(RunLua("return smoke.particleCount"), "7");
    // Ten seconds outlast the lives of 3 s and nothing loops, so no particle is left, while
    // Simulate still leaves the system paused.
    EXPECT_EQ(RunLua("smoke:Simulate(10) return tostring(smoke.isPaused) .. ' ' .. tostring(smoke:IsAlive())"),
              "true false");
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Looks at who owns the generated meshes, so it needs neither the camera nor the target of the
// drawing tests.
class ParticleMeshTest : public Testing::GraphicsTest {
protected:
    ParticleMeshTest() { RegisterParticleTypes(types); }
};

TEST_F(ParticleMeshTest, TheMeshesThatParticlesAndTrailsDrawGoWithTheirRenderers) {
    const auto object = GameObject::Create("sparks");
    object->AddComponent<ParticleSystem>()->Emit(3);
    const auto particles = object->AddComponent<ParticleSystemRenderer>();
    const auto trail = GameObject::Create("trail")->AddComponent<TrailRenderer>();
    // The meshes must exist before they are counted, and this frame lets both renderers build
    // theirs.
    runtime.StepFrame();
    // This reference does not keep the mesh alive: it tests false once the mesh is destroyed,
    // which the check after the last frame relies on.
    const Ref<Mesh> particleMesh(particles->DrawnMesh());
    ASSERT_TRUE(particleMesh);
    // Other meshes may be in the store too, so the test compares counts before and after. The
    // difference of 2 is one mesh for the particles and one for the trail.
    const size_t meshes = Service<ObjectStore>().FindAll(TypeOf<Mesh>()).size();
    Destroy(object);
    Destroy(Ref<GameObject>(&trail->GetGameObject()));
    // The destroyed objects are given a frame to go, and their renderers must take the meshes with
    // them.
    runtime.StepFrame();
    EXPECT_FALSE(particleMesh);
    EXPECT_EQ(Service<ObjectStore>().FindAll(TypeOf<Mesh>()).size(), meshes - 2);
}

}  // namespace
}  // namespace Engine
