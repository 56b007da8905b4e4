/*
 * Sets five pieces of the actor code against plainer ways of doing the same work: projectiles, a
 * scene tint, animation-event triggers, pooled skills and bone binding. Each benchmark creates a
 * World first, which holds the runtime and registers the types, and builds its objects after it,
 * so they are destroyed while the runtime still stands. Several objects are kept inactive while
 * their components are filled in and activated afterwards. Where allocations are reported, the
 * count is read after the set-up and covers the timed loop alone.
 */
#include <vector>

#include "assets/bundles/AssetManager.h"
#include "assets/bundles/BundlesModule.h"
#include "assets/pools/GameObjectPool.h"
#include "assets/pools/PoolsModule.h"
#include "assets/support/BundlePackage.h"
#include "core/content/ContentModule.h"
#include "core/scheduling/Scheduler.h"
#include "core/scheduling/SchedulingModule.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/content/ContentModule.h"
#include "engine/device/Application.h"
#include "engine/device/DeviceModule.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/object/TypeRegistry.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneModule.h"
#include "engine/scene/Transform.h"
#include "game/actors/ActorController.h"
#include "game/actors/ActorTriggers.h"
#include "game/actors/ActorsModule.h"
#include "game/actors/AnimatorEventDispatcher.h"
#include "game/actors/AttachObject.h"
#include "game/actors/BoneBinding.h"
#include "game/actors/Projectile.h"
#include "game/presentation/PresentationModule.h"
#include "game/presentation/effects/EffectControl.h"
#include "game/presentation/scene/CorvaneRenderer.h"
#include "render/environment/atmosphere/AtmosphereModule.h"
#include "render/environment/scene/EnvironmentSceneModule.h"
#include "render/environment/scene/SceneRenderers.h"
#include "support/SteadyFrames.h"

namespace Game {
namespace {

using Engine::Vector3;

/// A quiet runtime with the actor types.
struct World {
    World() {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterSceneTypes(types);
        Engine::RegisterContentTypes(types);
        Engine::RegisterDeviceTypes(types);
        Engine::RegisterGraphicsTypes(types);
        Engine::RegisterPhysicsTypes(types);
        Corvane::RegisterSchedulingTypes(types);
        Corvane::RegisterAssetPoolTypes(types);
        RegisterPresentationTypes(types);
        SrpEngine::RegisterAtmosphereTypes(types);
        SrpEngine::RegisterEnvironmentSceneTypes(types);
        RegisterActorTypes(types);
    }

    // A member with its own initialiser, so the runtime is up before the constructor's body asks
    // for the console and the type registry.
    Engine::Runtime runtime{{.frameStep = 0.02}};
};

// ---- Projectiles --------------------------------------------------------------------------------------------------

constexpr int kBodies = 1000;
constexpr int kLaunchers = 100;
constexpr int kFlights = 5;
constexpr float kFar = 1.0e6f;  // Nothing arrives while measured.

Engine::Curve Swerve() {
    return Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

/// Targets that drift each frame, so that every flight follows one.
class Drift final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Drift>& type) { type.Named("Bench.Drift").Base<Engine::Component>(); }

private:
    void OnUpdate() override { GetTransform().SetPosition(GetTransform().Position() + Vector3(0.01f, 0, 0)); }
};

// A thousand single projectiles and a hundred launchers of five flights, 1,500 flights in the air
// at once. The first 1,000 targets go to the bodies by index and the next 100 to the launchers, so
// all five flights of launcher i follow target 1,000 + i. FlatProjectiles relies on the same
// numbering.
struct Flights {
    Flights() {
        // World does not register the benchmark's own component, so it is added here, before the
        // first target needs it.
        Engine::Service<Engine::TypeRegistry>().Add<Drift>();
        const auto effectObject = Engine::GameObject::Create("trail");
        effectObject->SetActive(false);
        effectTemplate = effectObject->AddComponent<Corvane::EffectControl>();
        // Long enough that no trail ends while frames are timed. The object itself stays inactive
        // and serves as the template for the launchers' effects.
        effectTemplate->duration = 1e9f;
        for (int i = 0; i < kBodies + kLaunchers; ++i) {
            const auto target = Engine::GameObject::Create("target");
            target->GetTransform().SetPosition({static_cast<float>(i), 0, kFar});
            target->AddComponent<Drift>();
            targets.emplace_back(&target->GetTransform());
        }
        for (int i = 0; i < kBodies; ++i) {
            const auto body = Engine::GameObject::Create("body")->AddComponent<ProjectileSingle>();
            body->moveXCurve = Swerve();
            body->moveXMultiplier = 1.0f;
            body->moveYCurve = Swerve();
            body->moveYMultiplier = 0.5f;
            body->acceleration = 0.0f;
            body->Play(
                Engine::kOne, targets[static_cast<size_t>(i)], 0, [] {}, [] {});
            bodies.push_back(body);
        }
        for (int i = 0; i < kLaunchers; ++i) {
            const auto launcher = Engine::GameObject::Create("launcher")->AddComponent<ProjectileMulitiply>();
            for (int flight = 0; flight < kFlights; ++flight) {
                Corvane::ProjectileObject& record = launcher->projectileObjects.emplace_back();
                record.effectPrefab = effectTemplate;
                record.speedCurve = Swerve();
                record.moveXCurve = Swerve();
                record.moveYCurve = Swerve();
            }
            launcher->Play(
                Engine::kOne, targets[static_cast<size_t>(kBodies + i)], 0, [] {}, [] {});
            launchers.push_back(launcher);
        }
    }

    Engine::Ref<Corvane::EffectControl> effectTemplate;
    std::vector<Engine::Ref<Engine::Transform>> targets;
    std::vector<Engine::Ref<ProjectileSingle>> bodies;
    std::vector<Engine::Ref<ProjectileMulitiply>> launchers;
};

void Projectiles(benchmark::State& state) {
    World world;
    Flights flights;
    Bench::MeasureSteadyFrames(state, world.runtime);
}

/// The same flights as plain records: per flight, the target read, the step, both swerve curves, the speed curve
/// for the launchers' flights, and the node's position and facing written, with the targets drifting as above.
void FlatProjectiles(benchmark::State& state) {
    World world;
    Flights flights;
    world.runtime.StepFrame();  // The launchers' flights take off and spawn their effects.
    // What one flight needs each frame. start stays fixed to measure progress, line is the point
    // on the course without the swerve, and curved marks a launcher's flight, whose speed follows
    // the curve. The pointers are borrowed from the objects in flights, which outlives the vector.
    struct Flat {
        Engine::Transform* node;
        Engine::Transform* target;
        Vector3 start, line;
        float speed;
        bool curved;
    };
    std::vector<Flat> flat;
    for (size_t i = 0; i < flights.bodies.size(); ++i) {
        Engine::Transform& node = flights.bodies[i]->GetTransform();
        flat.push_back({&node, flights.targets[i].Get(), node.Position(), node.Position(), 5.0f, false});
    }
    for (size_t i = 0; i < flights.launchers.size(); ++i) {
        for (const Corvane::ProjectileObject& flight : flights.launchers[i]->projectileObjects) {
            Engine::Transform& node = flight.effect->GetTransform();
            flat.push_back({&node, flights.targets[kBodies + i].Get(), node.Position(), node.Position(), 5.0f, true});
        }
    }
    const Engine::Curve curve = Swerve();
    for (auto _ : state) {
        // The runtime is not stepped in this loop, so Drift does not run and the targets are moved
        // by hand, by the same 0.01 a frame.
        for (const auto& target : flights.targets) {
            target->SetPosition(target->Position() + Vector3(0.01f, 0, 0));
        }
        const float dt = Engine::Time::DeltaTime();
        for (Flat& f : flat) {
            const Vector3 aim = f.target->Position();
            const Vector3 d = aim - f.line;
            const float remaining = glm::length(d);
            const float total = glm::length(aim - f.start);
            // The share of the way done: with 10 from start to aim and 4 still to go, t = 1 - 4 /
            // 10 = 0.6. A flight that starts on its target gets 1 instead of a division by zero.
            const float t = total > 0.0f ? 1.0f - remaining / total : 1.0f;
            const Vector3 dir = Engine::Normalized(d);
            // A launcher's flight goes from 5 units a second at t = 0 to 10 at t = 1, a single one
            // stays at 5. With a step of 0.02 seconds that is 0.1 to 0.2 a frame, tiny against the
            // 1,000,000 to the target.
            const float speed = f.curved ? 5.0f + 5.0f * curve.Evaluate(t) : f.speed;
            // Only the straight progress is kept. If the swerve were added to line as well, it
            // would bend the next frame's direction and build up.
            f.line += dir * (speed * dt);
            const Vector3 side = glm::cross(dir, Engine::kUp);
            // The sideways offset is the curve's full value and the upward one half of it, like
            // the multipliers 1 and 0.5 of the bodies: a value of 0.5 gives 0.5 to the side and
            // 0.25 up.
            f.node->SetPosition(f.line + side * curve.Evaluate(t) + Engine::kUp * (0.5f * curve.Evaluate(t)));
            f.node->LookAt(aim);
        }
    }
}

const Bench::Goal kProjectiles("1,000 projectiles and 100 five-flight launchers on moving targets, a frame",
                               &Projectiles, &FlatProjectiles, 1.5);

// ---- The scene tint -----------------------------------------------------------------------------------------------

constexpr int kWrapped = 5000;

// A group of 5,000 wrapped renderers and a fade that is set going by a direct call to
// OnEventTriggered, without an animation event. Neither benchmark steps the runtime over this
// scene; each does its frame's work by itself, so the rest of a frame stays out of the figures.
struct TintedScene {
    TintedScene() {
        const auto group = Engine::GameObject::Create("scene");
        for (int i = 0; i < kWrapped; ++i) {
            const auto part = Engine::GameObject::Create("part", group->GetTransform());
            part->AddComponent<Engine::MeshRenderer>();
            wrappers.push_back(part->AddComponent<Corvane::CorvaneRenderer>());
        }
        group->AddComponent<SceneRenderers>();
        const auto model = Engine::GameObject::Create("actor");
        model->SetActive(false);
        triggers = model->AddComponent<ActorTriggers>();
        ActorTriggerSceneFade& fade = triggers->sceneFades.emplace_back();
        fade.eventName = "tint";
        fade.fadeIn = 1e9f;  // Fading in all along.
        model->SetActive(true);
        fade.OnEventTriggered(nullptr, nullptr, {});
    }

    std::vector<Engine::Ref<Corvane::CorvaneRenderer>> wrappers;
    Engine::Ref<ActorTriggers> triggers;
};

void Tint(benchmark::State& state) {
    World world;
    TintedScene scene;
    ActorTriggerSceneFade& fade = scene.triggers->sceneFades[0];
    fade.Update();  // Each wrapper's block is made on the first write.
    const uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        fade.Update();
    }
    state.counters["allocations per frame"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
}

// The bare writes behind a tint: the property names are turned into ids once, and each frame sets
// two colours in each wrapper's block, 10,000 writes for 5,000 wrappers.
void BareTint(benchmark::State& state) {
    World world;
    TintedScene scene;
    const int mainColor = Engine::Shader::PropertyToID("_MainColor");
    const int tintColor = Engine::Shader::PropertyToID("_TintColor");
    Engine::Vector4 colour{1, 1, 1, 1};
    for (auto _ : state) {
        colour.x *= 0.999f;
        for (const auto& wrapper : scene.wrappers) {
            Engine::MaterialPropertyBlock& block = *wrapper->PropertyBlock();
            block.sheet.SetVector(mainColor, colour);
            block.sheet.SetVector(tintColor, colour);
        }
    }
}

const Bench::Goal kTint("A scene tint's frame over 5,000 wrapped renderers", &Tint, &BareTint, 1.3);

// ---- Animation-event triggers ------------------------------------------------------------------------------------

constexpr int kActors = 200;
constexpr int kPerKind = 10;  // Halts, camera shakes and field-of-view triggers: 30 an actor.
constexpr int kEventsPerFrame = 10;

/// Actors whose triggers answer events "e0" to "e9", one of each kind to an event; the halts slow nothing, and
/// the camera reactions find no camera to look at, as in a scene that draws nothing.
struct Troupe {
    Troupe() {
        for (int actor = 0; actor < kActors; ++actor) {
            const auto model = Engine::GameObject::Create("actor");
            model->SetActive(false);
            const auto triggers = model->AddComponent<ActorTriggers>();
            for (int i = 0; i < kPerKind; ++i) {
                const std::string event = "e" + std::to_string(i);
                ActorTriggerHalt& halt = triggers->halts.emplace_back();
                halt.eventName = event;
                halt.haltTime = 0.1f;
                halt.slowDown = 1.0f;
                triggers->cameraShakes.emplace_back().eventName = event;
                triggers->cameraFOVs.emplace_back().eventName = event;
            }
            model->SetActive(true);
            // No line here adds a dispatcher, so it is looked up only after the model has been
            // activated with its triggers.
            dispatchers.push_back(model->GetComponent<Corvane::AnimatorEventDispatcher>());
            actors.push_back(triggers);
        }
        for (int i = 0; i < kPerKind; ++i) {
            events.push_back("e" + std::to_string(i));
        }
    }

    std::vector<Engine::Ref<Corvane::AnimatorEventDispatcher>> dispatchers;
    std::vector<Engine::Ref<ActorTriggers>> actors;
    std::vector<std::string> events;
    // Runs on across frames and picks both the actor and the event: dispatch 207 goes to actor 207
    // % 200 = 7 with event 207 % 10 = 7, "e7". Ten dispatches a frame reach ten actors in a row,
    // so after 20 frames all 200 have had one.
    size_t next = 0;
};

void Triggers(benchmark::State& state) {
    World world;
    Troupe troupe;
    const Engine::AnimatorStateInfo info;
    const uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        for (int event = 0; event < kEventsPerFrame; ++event) {
            const size_t at = troupe.next++;
            troupe.dispatchers[at % kActors]->DispatchEvent(troupe.events[at % kPerKind], "", info);
        }
        // Stepping inside the timed loop charges the per-frame work of all 200 actors to the
        // figure, on top of the ten events.
        world.runtime.StepFrame();
    }
    state.counters["allocations per frame"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
}

/// The same flags and reactions as flat records: every trigger's enabled flag and halt count-down a frame, and per
/// event its three reactions (the halt's time scale, the shake's and the field of view's camera look-ups).
void FlatTriggers(benchmark::State& state) {
    World world;
    struct Flag {
        bool enabled = true;
        float leftTime = -1.0f;
    };
    // Thirty flags an actor, 6,000 in all, laid out actor by actor. The first ten of each block
    // are the halts; the other twenty keep leftTime at -1 and cost the count-down loop only a
    // test.
    std::vector<Flag> flags(static_cast<size_t>(kActors * kPerKind * 3));
    Engine::Ref<Engine::Camera> camera;
    size_t next = 0;
    for (auto _ : state) {
        for (int event = 0; event < kEventsPerFrame; ++event) {
            const size_t at = next++;
            // For dispatch 207, actor 7 has its block at 7 * 30 = 210 and event 7 makes it flag
            // 217.
            Flag& halt = flags[(at % kActors) * kPerKind * 3 + at % kPerKind];
            if (halt.enabled) {
                halt.leftTime = 0.1f;
                Engine::Time::SetTimeScale(1.0f);
            }
            camera = Engine::Camera::Main();
            benchmark::DoNotOptimize(camera && camera->GetGameObject().ActiveInHierarchy());
            camera = Engine::Camera::Main();
            benchmark::DoNotOptimize(camera && camera->IsActiveAndEnabled());
        }
        const float dt = Engine::Time::UnscaledDeltaTime() + 0.02f;
        for (Flag& flag : flags) {
            // A halt of 0.1 loses at least 0.02 a frame, so it ends within a few frames, long
            // before the same actor's next event 20 frames later. Setting -1 puts the flag back to
            // rest, so the time scale is restored once for each halt.
            if (flag.leftTime > 0.0f) {
                flag.leftTime -= dt;
                if (flag.leftTime <= 0.0f) {
                    Engine::Time::SetTimeScale(1.0f);
                    flag.leftTime = -1.0f;
                }
            }
        }
        world.runtime.StepFrame();  // Both sides pay for a frame of the runtime; this one has no actors.
    }
}

const Bench::Goal kTriggers("200 actors of 30 triggers with 10 events, a frame", &Triggers, &FlatTriggers, 1.5);

// ---- Pooled skills ------------------------------------------------------------------------------------------------

constexpr int kSkillsPerFrame = 50;
constexpr int kSpawnsPerSkill = 6;  // The projectile, the hurt effect, three hits and the be-hurt effect.

/// A package of a projectile that arrives at once and an effect that finishes at once, served from the pool.
struct SkillPackage {
    // The steps build on each other: the folders exist before Application is pointed at them, and
    // the package is written before its manifest is loaded. The load needs frames to get on, which
    // is why the world is passed in.
    explicit SkillPackage(World& world) {
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Corvane::RegisterCoreContentTypes(types);
        Corvane::RegisterAssetBundleTypes(types);
        std::filesystem::create_directories(folder / "package");
        std::filesystem::create_directories(folder / "data");
        Engine::Application::SetFolders(folder / "package", folder / "data");
        // The bundle and prefab names have to match the AssetIDs that the two pool benchmarks ask
        // for. A duration and a fadeout of 0 let a spark finish at once, so that effects do not
        // pile up from frame to frame.
        bundles.Add("skills", {{"bolt.prefab", R"({"name": "Bolt", "components": [{"type": "ProjectileSingle"}]})"},
                               {"spark.prefab", R"({"name": "Spark", "components": [
                                   {"type": "Corvane.EffectControl", "duration": 0, "fadeout": 0}]})"}});
        bundles.WritePackage(folder / "package", {"skills"});
        Corvane::Scheduler::Instance();
        const auto wait = Corvane::AssetManager::LoadLocalManifest("AssetBundle");
        // At most 1,000 frames, 20 seconds of engine time at 0.02 a step, so a load that hangs
        // ends in the error below and not in an endless loop.
        for (int frame = 0; frame < 1000 && wait->KeepWaiting(); ++frame) {
            world.runtime.StepFrame();
        }
        // A failed load and one that is still waiting both stop the benchmark here; going on would
        // time spawns from a package that is not open.
        if (!wait->Error.empty() || wait->KeepWaiting()) {
            Engine::Throw("the skills' package did not open: {}", wait->Error);
        }
    }

    Testing::TempFolder folder;
    Testing::BundlePackage bundles;
};

// Plays 50 skills a frame through ActorController, each as a projectile, a hurt and a be-hurt
// show. With three hits to a hurt that makes 6 spawns a skill and 300 a frame, the number BarePool
// asks of the pool directly.
void PooledSkills(benchmark::State& state) {
    World world;
    SkillPackage package(world);
    const Corvane::AssetID bolt("skills", "bolt.prefab");
    const Corvane::AssetID spark("skills", "spark.prefab");
    const auto model = Engine::GameObject::Create("attacker");
    model->SetActive(false);
    const auto controller = model->AddComponent<ActorController>();
    // Everything up to SetActive(true) is set while the model is inactive, so the controller wakes
    // with its skill data in place. The action name ties the entries to the calls in play, which
    // pass the same "skill".
    controller->projectiles = {{.Action = "skill", .Projectile = bolt}};
    HurtData hurt;
    hurt.Action = "skill";
    hurt.HurtEffect = spark;
    hurt.HitEffect = spark;
    hurt.HitCount = 3;
    hurt.HurtPosition = HurtPositionEnum::HurtPoint;
    controller->hurts = {hurt};
    controller->beHurtEffecct = spark;
    model->SetActive(true);
    const auto target = Engine::GameObject::Create("target");
    const Engine::Ref<Engine::Transform> root(&target->GetTransform());
    const auto play = [&] {
        for (int skill = 0; skill < kSkillsPerFrame; ++skill) {
            // The same transform at both ends leaves the bolt no distance to cover, so flights do
            // not gather over the frames.
            controller->PlayProjectile("skill", root, root, [] {});
            controller->PlayHurtShow("skill", root, root, [] {});
            controller->PlayBeHurt();
        }
    };
    for (int frame = 0; frame < 30; ++frame) {  // Fills the pool's caches.
        play();
        world.runtime.StepFrame();
    }
    const uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        play();
        world.runtime.StepFrame();
    }
    state.counters["allocations per skill"] = static_cast<double>(Bench::AllocationCount() - allocations) /
                                              static_cast<double>(state.iterations() * kSkillsPerFrame);
}

/// The same spawns and frees, each through the pool's yieldable spawn by identity and a finish a frame later.
void BarePool(benchmark::State& state) {
    World world;
    SkillPackage package(world);
    const Corvane::AssetID bolt("skills", "bolt.prefab");
    const Corvane::AssetID spark("skills", "spark.prefab");
    Corvane::GameObjectPool& pool = Corvane::GameObjectPool::Instance();
    std::vector<std::shared_ptr<Corvane::WaitSpawnGameObject>> waiting;
    std::vector<Engine::Ref<Engine::GameObject>> spawned;
    // One frame in four steps: free what the previous call collected, collect the spawns that are
    // ready, ask for 300 new ones, step the runtime. Freeing comes first so that those instances
    // are back with the pool before the new requests, and each one is held from one call to the
    // next.
    const auto frame = [&] {
        for (const Engine::Ref<Engine::GameObject>& instance : spawned) {
            pool.Free(instance);
        }
        spawned.clear();
        // A spawn that is still waiting is kept for a later frame. erase returns the element after
        // the removed one, so the iterator is advanced by hand only where the element stays.
        for (auto wait = waiting.begin(); wait != waiting.end();) {
            if ((*wait)->KeepWaiting()) {
                ++wait;
                continue;
            }
            spawned.push_back((*wait)->Instance());
            wait = waiting.erase(wait);
        }
        for (int skill = 0; skill < kSkillsPerFrame; ++skill) {
            waiting.push_back(pool.SpawnAsset(bolt));
            // Counts from 1 because the bolt is the first of the six spawns, which leaves five
            // sparks: the hurt, three hits and the be-hurt.
            for (int effect = 1; effect < kSpawnsPerSkill; ++effect) {
                waiting.push_back(pool.SpawnAsset(spark));
            }
        }
        world.runtime.StepFrame();
    };
    for (int warm = 0; warm < 30; ++warm) {
        frame();
    }
    const uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocations per skill"] = static_cast<double>(Bench::AllocationCount() - allocations) /
                                              static_cast<double>(state.iterations() * kSkillsPerFrame);
}

const Bench::Goal kPooledSkills("50 pooled skills a frame: projectile, hurt, three hits and be-hurt", &PooledSkills,
                                &BarePool, 2.0);

// ---- Binding a part -----------------------------------------------------------------------------------------------

constexpr int kPartBones = 60;

// A body with 60 bones and a part that brings 60 of its own under the same names. The index list
// pairs the part's bone i with the skeleton's bone i, and equal names give the same pairs, so both
// ways of binding have the same matches to make.
struct Skeleton {
    Skeleton() {
        const auto body = Engine::GameObject::Create("body");
        body->SetActive(false);
        skeleton = body->AddComponent<BindBones>();
        Engine::Transform* parent = &body->GetTransform();
        for (int i = 0; i < kPartBones; ++i) {
            const auto bone = Engine::GameObject::Create("bone" + std::to_string(i), Engine::Ref(parent));
            skeleton->allBones.emplace_back(&bone->GetTransform());
            // Every sixth bone ends a chain: after bone 5 the parent goes back to the body, so
            // bone 6 hangs from the body again. The 60 bones form ten chains of six.
            parent = (i % 6 == 5) ? &body->GetTransform() : &bone->GetTransform();
        }
        skin = body->AddComponent<AttachSkin>();
        body->SetActive(true);
        const auto object = Engine::GameObject::Create("part");
        object->SetActive(false);
        renderer = object->AddComponent<Engine::SkinnedMeshRenderer>();
        std::vector<Engine::Ref<Engine::Transform>> own;
        for (int i = 0; i < kPartBones; ++i) {
            own.emplace_back(
                &Engine::GameObject::Create("bone" + std::to_string(i), Engine::Ref(&object->GetTransform()))
                     ->GetTransform());
        }
        renderer->SetBones(own);
        part = object->AddComponent<Bones>();
        part->bonesIndex = Engine::Create<BonesIndex>();
        for (int i = 0; i < kPartBones; ++i) {
            part->bonesIndex->m_Indexes.push_back(i);
        }
        recorded = object->AddComponent<AttachSkinObject>();
        object->SetActive(true);
    }

    Engine::Ref<BindBones> skeleton;
    Engine::Ref<AttachSkin> skin;
    Engine::Ref<Engine::SkinnedMeshRenderer> renderer;
    Engine::Ref<Bones> part;
    Engine::Ref<AttachSkinObject> recorded;
};

void BindByIndex(benchmark::State& state) {
    World world;
    Skeleton rig;
    // One round before the count is read, so anything the first bind sets up just once is not
    // counted.
    rig.part->BindBones(rig.skeleton);
    rig.part->UnBindBones();
    const uint64_t allocations = Bench::AllocationCount();
    for (auto _ : state) {
        rig.part->BindBones(rig.skeleton);
        // Undoing the bind in the same iteration hands the next one an unbound part again.
        rig.part->UnBindBones();
    }
    state.counters["allocations per bind"] =
        static_cast<double>(Bench::AllocationCount() - allocations) / static_cast<double>(state.iterations());
}

// The same round trip through AttachSkin, which takes the part's whole object where Bones takes
// the skeleton. ClearMeshes ends each iteration so that the next AttachMesh starts afresh.
void BindByName(benchmark::State& state) {
    World world;
    Skeleton rig;
    const Engine::Ref<Engine::GameObject> object(&rig.renderer->GetGameObject());
    for (auto _ : state) {
        rig.skin->AttachMesh(object);
        rig.skin->ClearMeshes(object);
    }
}

const Bench::Goal kBinding("Binding a 60-bone part to its skeleton and back", &BindByIndex, &BindByName, 0.5);

}  // namespace
}  // namespace Game
