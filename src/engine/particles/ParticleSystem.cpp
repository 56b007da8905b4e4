/*
 * Simulates particle effects as a component and describes their settings to documents and scripts.
 * Each frame OnUpdate hands the scaled frame time to Advance, which uses up the start delay, lets
 * Step age and move the living particles, and then walks through the emission cycle. EmitDue works
 * out how many particles a stretch of that cycle owes, and Spawn draws their starting values.
 * Restart must have prepared the clock, delay and burst counters before a run, which Play and
 * Simulate see to. Positions and velocities are kept in world or local space, as
 * main.simulationSpace says, and version goes up when the particles may have changed.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Engine {
namespace {

// Downward acceleration at a gravityModifier of 1.
constexpr float kFall = 9.81f;
/// Beyond this a template asks for more particles than anything can draw.
constexpr int kParticleLimit = 1 << 17;
/// The shortest cycle, so that a zero duration cannot spin the emission loop.
constexpr float kShortestCycle = 1e-3f;
/// Simulate splits longer runs into this many larger steps.
constexpr int kMostSimulateSteps = 10000;

// Turns NaN and infinities into 0, so that a bad setting cannot spread through the sums or reach a
// cast to int.
float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

/// A count drawn from a curve: rounded, and within what the system can hold.
int CountOf(float value, int room) {
    // Halves round up: 2.5 gives 3, and 7.6 with room for 5 gives 5. The clamp comes before the
    // cast because converting a float that int cannot hold is undefined. A negative room counts as
    // 0.
    return static_cast<int>(Clamp(std::floor(Finite(value) + 0.5f), 0.0f, static_cast<float>(std::max(room, 0))));
}

}  // namespace

// The quoted names are the keys that documents use, so renaming one makes documents with the old
// key fail to load. The same goes for the other Describe functions here.
void MinMaxCurve::Describe(TypeBuilder<MinMaxCurve>& type) {
    type.Named("Engine.ParticleSystem.MinMaxCurve");
    type.Constructor<>();
    type.Static("New", [](float value) { return MinMaxCurve{.constant = value}; });
    type.Stored<&MinMaxCurve::mode>("mode").Scripted();
    type.Stored<&MinMaxCurve::constant>("constant").Scripted();
    type.Stored<&MinMaxCurve::constantMin>("constantMin").Scripted();
    type.Stored<&MinMaxCurve::constantMax>("constantMax").Scripted();
    type.Stored<&MinMaxCurve::curveMultiplier>("curveMultiplier").Scripted();
    type.Stored<&MinMaxCurve::curve>("curve").Scripted();
    type.Stored<&MinMaxCurve::curveMin>("curveMin").Scripted();
    type.Method<&MinMaxCurve::Evaluate>("Evaluate");
}

// `t` is the place along the curve and `pick` the place between the two bounds, so a caller that
// keeps its pick stays on one blend as t moves. With constants 2 and 6, a pick of 0.25 gives 3.
// The multiplier scales the curves but not the constants.
float MinMaxCurve::Evaluate(float t, float pick) const {
    switch (mode) {
        case Mode::Curve:
            return curve.Evaluate(t) * curveMultiplier;
        case Mode::TwoCurves:
            return Lerp(curveMin.Evaluate(t), curve.Evaluate(t), pick) * curveMultiplier;
        case Mode::TwoConstants:
            return Lerp(constantMin, constantMax, pick);
        case Mode::Constant:
            break;
    }
    return constant;
}

void MinMaxGradient::Describe(TypeBuilder<MinMaxGradient>& type) {
    type.Named("Engine.ParticleSystem.MinMaxGradient");
    type.Constructor<>();
    type.Static("New", [](const Color& value) { return MinMaxGradient{.color = value}; });
    type.Stored<&MinMaxGradient::mode>("mode").Scripted();
    type.Stored<&MinMaxGradient::color>("color").Scripted();
    type.Stored<&MinMaxGradient::colorMin>("colorMin").Scripted();
    type.Stored<&MinMaxGradient::colorMax>("colorMax").Scripted();
    type.Stored<&MinMaxGradient::gradient>("gradient").Scripted();
    type.Stored<&MinMaxGradient::gradientMin>("gradientMin").Scripted();
    type.Method<&MinMaxGradient::Evaluate>("Evaluate");
}

// A single gradient ignores `pick` and two colors ignore `t`; two gradients use both. Any other
// mode ends at the plain color.
Color MinMaxGradient::Evaluate(float t, float pick) const {
    switch (mode) {
        case Mode::Gradient:
            return gradient.Evaluate(t);
        case Mode::TwoColors:
            return Lerp(colorMin, colorMax, pick);
        case Mode::TwoGradients:
            return Lerp(gradientMin.Evaluate(t), gradient.Evaluate(t), pick);
        case Mode::Color:
            break;
    }
    return color;
}

void ParticleMainModule::Describe(TypeBuilder<ParticleMainModule>& type) {
    type.Named("Engine.ParticleSystem.MainModule");
    type.Constructor<>();
    type.Stored<&ParticleMainModule::duration>("duration").Scripted();
    type.Stored<&ParticleMainModule::loop>("loop").Scripted();
    type.Stored<&ParticleMainModule::startDelay>("startDelay").Scripted();
    type.Stored<&ParticleMainModule::startLifetime>("startLifetime").Scripted();
    type.Stored<&ParticleMainModule::startSpeed>("startSpeed").Scripted();
    type.Stored<&ParticleMainModule::startSize>("startSize").Scripted();
    type.Stored<&ParticleMainModule::startRotation>("startRotation").Scripted();
    type.Stored<&ParticleMainModule::startColor>("startColor").Scripted();
    type.Stored<&ParticleMainModule::gravityModifier>("gravityModifier").Scripted();
    type.Stored<&ParticleMainModule::simulationSpace>("simulationSpace").Scripted();
    type.Stored<&ParticleMainModule::simulationSpeed>("simulationSpeed").Scripted();
    type.Stored<&ParticleMainModule::useUnscaledTime>("useUnscaledTime").Scripted();
    type.Stored<&ParticleMainModule::playOnAwake>("playOnAwake").Scripted();
    type.Stored<&ParticleMainModule::maxParticles>("maxParticles").Scripted();
    type.Stored<&ParticleMainModule::cullingMode>("cullingMode").Scripted();
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& type) {
    type.Named("Engine.ParticleSystem.Burst");
    type.Constructor<>();
    // The count becomes the constant of a MinMaxCurve; the fields not named here keep their
    // defaults.
    type.Static("New",
                [](float time, float count) { return ParticleBurst{.time = time, .count = {.constant = count}}; });
    type.Stored<&ParticleBurst::time>("time").Scripted();
    type.Stored<&ParticleBurst::count>("count").Scripted();
    type.Stored<&ParticleBurst::cycleCount>("cycleCount").Scripted();
    type.Stored<&ParticleBurst::repeatInterval>("repeatInterval").Scripted();
    type.Stored<&ParticleBurst::probability>("probability").Scripted();
}

void ParticleEmissionModule::Describe(TypeBuilder<ParticleEmissionModule>& type) {
    type.Named("Engine.ParticleSystem.EmissionModule");
    type.Constructor<>();
    type.Stored<&ParticleEmissionModule::enabled>("enabled").Scripted();
    type.Stored<&ParticleEmissionModule::rateOverTime>("rateOverTime").Scripted();
    type.Stored<&ParticleEmissionModule::bursts>("bursts").Scripted();
}

void ParticleShapeModule::Describe(TypeBuilder<ParticleShapeModule>& type) {
    type.Named("Engine.ParticleSystem.ShapeModule");
    type.Constructor<>();
    type.Stored<&ParticleShapeModule::enabled>("enabled").Scripted();
    type.Stored<&ParticleShapeModule::shapeType>("shapeType").Scripted();
    type.Stored<&ParticleShapeModule::radius>("radius").Scripted();
    type.Stored<&ParticleShapeModule::angle>("angle").Scripted();
    type.Stored<&ParticleShapeModule::arc>("arc").Scripted();
    type.Stored<&ParticleShapeModule::scale>("scale").Scripted();
    type.Stored<&ParticleShapeModule::position>("position").Scripted();
    type.Stored<&ParticleShapeModule::randomDirectionAmount>("randomDirectionAmount").Scripted();
}

void ParticleVelocityOverLifetimeModule::Describe(TypeBuilder<ParticleVelocityOverLifetimeModule>& type) {
    type.Named("Engine.ParticleSystem.VelocityOverLifetimeModule");
    type.Constructor<>();
    type.Stored<&ParticleVelocityOverLifetimeModule::enabled>("enabled").Scripted();
    type.Stored<&ParticleVelocityOverLifetimeModule::x>("x").Scripted();
    type.Stored<&ParticleVelocityOverLifetimeModule::y>("y").Scripted();
    type.Stored<&ParticleVelocityOverLifetimeModule::z>("z").Scripted();
    type.Stored<&ParticleVelocityOverLifetimeModule::space>("space").Scripted();
}

void ParticleColorOverLifetimeModule::Describe(TypeBuilder<ParticleColorOverLifetimeModule>& type) {
    type.Named("Engine.ParticleSystem.ColorOverLifetimeModule");
    type.Constructor<>();
    type.Stored<&ParticleColorOverLifetimeModule::enabled>("enabled").Scripted();
    type.Stored<&ParticleColorOverLifetimeModule::color>("color").Scripted();
}

void ParticleSizeOverLifetimeModule::Describe(TypeBuilder<ParticleSizeOverLifetimeModule>& type) {
    type.Named("Engine.ParticleSystem.SizeOverLifetimeModule");
    type.Constructor<>();
    type.Stored<&ParticleSizeOverLifetimeModule::enabled>("enabled").Scripted();
    type.Stored<&ParticleSizeOverLifetimeModule::size>("size").Scripted();
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Named("Engine.ParticleSystem").Base<Component>();
    type.Stored<&ParticleSystem::randomSeed>("randomSeed").Scripted();
    type.Stored<&ParticleSystem::useAutoRandomSeed>("useAutoRandomSeed").Scripted();
    type.Stored<&ParticleSystem::main>("main").Scripted();
    type.Stored<&ParticleSystem::emission>("emission").Scripted();
    type.Stored<&ParticleSystem::shape>("shape").Scripted();
    type.Stored<&ParticleSystem::velocityOverLifetime>("velocityOverLifetime").Scripted();
    type.Stored<&ParticleSystem::colorOverLifetime>("colorOverLifetime").Scripted();
    type.Stored<&ParticleSystem::sizeOverLifetime>("sizeOverLifetime").Scripted();
    // Defaults fill the last parameters, so a script may call Simulate with the seconds alone,
    // while Emit needs its count.
    type.Method<&ParticleSystem::Play>("Play").Defaults(true);
    type.Method<&ParticleSystem::Pause>("Pause").Defaults(true);
    type.Method<&ParticleSystem::Stop>("Stop").Defaults(true, ParticleSystemStopBehavior::StopEmitting);
    type.Method<&ParticleSystem::Simulate>("Simulate").Defaults(true, true, true);
    type.Method<&ParticleSystem::Clear>("Clear").Defaults(true);
    type.Method<&ParticleSystem::Emit>("Emit");
    type.Method<&ParticleSystem::IsAlive>("IsAlive");
    type.Property<&ParticleSystem::IsPlaying>("isPlaying");
    type.Property<&ParticleSystem::IsPaused>("isPaused");
    type.Property<&ParticleSystem::IsStopped>("isStopped");
    type.Property<&ParticleSystem::IsEmitting>("isEmitting");
    type.Property<&ParticleSystem::PlaybackTime>("time");
    type.Property<&ParticleSystem::ParticleCount>("particleCount");
}

// Runs the action on this system alone, or on the systems found from this game object down,
// inactive ones included. The cast relies on the type passed to the search.
template <class Action>
void ParticleSystem::ForEachSystem(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    GetGameObject().ForEachInChildren(TypeOf<ParticleSystem>(), Inactive::Include,
                                      [&](Component& system) { action(static_cast<ParticleSystem&>(system)); });
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& system) {
        // Only a stopped system starts over; a paused one goes on from where it was. Restart keeps
        // the particles, so those left from an earlier run live on beside the new ones.
        if (system.state == State::Stopped) {
            system.Restart();
        }
        system.state = State::Playing;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& system) {
        // A stopped system whose last particles are still fading can be paused too. One with
        // nothing to show stays stopped, so that a later Play restarts it.
        if (system.state == State::Playing || !system.particles.empty()) {
            system.state = State::Paused;
        }
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& system) {
        // Living particles stay unless the behavior clears them. OnUpdate keeps advancing a
        // stopped system until they are gone, and with emitting off no new ones follow.
        system.state = State::Stopped;
        system.emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            system.particles.clear();
            ++system.version;
        }
    });
}

// Runs the effect ahead by the given time and leaves it paused there, even if it ended on the way.
// The seconds go to Advance as they are, without main.simulationSpeed.
void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart, bool fixedTimeStep) {
    seconds = std::max(Finite(seconds), 0.0f);
    ForEachSystem(withChildren, [&](ParticleSystem& system) {
        // A stopped system has no run to continue, so it starts over even when restart is false.
        if (restart || system.state == State::Stopped) {
            system.particles.clear();
            system.Restart();
        }
        system.state = State::Playing;
        float step = fixedTimeStep ? Time::FixedDeltaTime() : seconds;
        // Keeps the step count bounded. With a fixed step of 0.02, 500 seconds would take 25000
        // steps; the step grows to 0.05 and 10000 do. The last step is cut to what is left.
        step = std::max(step, seconds / static_cast<float>(kMostSimulateSteps));
        for (float left = seconds; left > 0.0f; left -= step) {
            system.Advance(std::min(step, left));
        }
        system.state = State::Paused;
    });
}

// Leaves the state and the cycle alone, so a playing system goes on emitting.
void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& system) {
        system.particles.clear();
        ++system.version;
    });
}

// Works in any state: particles added to a stopped system make OnUpdate advance it again. With a
// limit of 100 and 95 alive, a count of 20 spawns at most 5; a negative count spawns none.
void ParticleSystem::Emit(int count) {
    // Spawn places particles in the system's local space. This matrix takes them to world space,
    // or changes nothing when the simulation is local.
    const Matrix4x4 toSimulation =
        main.simulationSpace == ParticleSystemSimulationSpace::World ? GetTransform().LocalToWorld() : Matrix4x4(1.0f);
    const int room = std::clamp(main.maxParticles, 0, kParticleLimit) - ParticleCount();
    for (int i = std::min(count, room); i > 0; --i) {
        Spawn(toSimulation);
    }
    ++version;
}

void ParticleSystem::OnCreate() {
    random = Random(useAutoRandomSeed ? Random::Shared().Next() : randomSeed);
}

void ParticleSystem::OnEnable() {
    // playOnAwake counts for the first enabling only; enabling the component again does not start
    // a stopped system. Play(false) leaves child systems to their own settings.
    if (!started && main.playOnAwake) {
        Play(false);
    }
    started = true;
}

void ParticleSystem::OnUpdate() {
    // A stopped system with living particles still runs, so that they can age and vanish.
    if (state == State::Paused || (state == State::Stopped && particles.empty())) {
        return;
    }
    const float delta = main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A negative simulationSpeed stands still instead of running backwards.
    Advance(std::max(Finite(delta * main.simulationSpeed), 0.0f));
}

// Prepares a new run but leaves state and old particles to the caller.
void ParticleSystem::Restart() {
    // Seeding comes before the delay is drawn, so a fixed seed gives the same sequence from the
    // first draw of each run.
    if (!useAutoRandomSeed) {
        random = Random(randomSeed);
    }
    time = 0.0f;
    emissionDebt = 0.0f;
    emitting = true;
    delayLeft = std::max(Finite(main.startDelay.Evaluate(0.0f, random.Value())), 0.0f);
    burstCycles.assign(emission.bursts.size(), 0);
    particles.reserve(static_cast<size_t>(std::clamp(main.maxParticles, 0, kParticleLimit)));
    ++version;
}

void ParticleSystem::Advance(float seconds) {
    // Nothing moves or ages while the delay lasts. The step that ends it passes on the rest: with
    // 0.1 left, a step of 0.25 advances the effect by 0.15.
    if (delayLeft > 0.0f) {
        delayLeft -= seconds;
        if (delayLeft > 0.0f) {
            return;
        }
        seconds = -delayLeft;
        delayLeft = 0.0f;
    }
    // Old particles move before new ones are emitted, so a new particle keeps its starting
    // position and full lifetime until the next call.
    Step(seconds);
    const float duration = std::max(main.duration, kShortestCycle);
    // With a duration of 2, a step of 9 becomes 1 + 2 = 3, which ends at the same point of the
    // cycle.
    if (main.loop && seconds > duration) {
        // A step of many cycles emits as the last two would: the ones before end at the same phase, and what they
        // emitted would have aged for as long as the step anyway.
        seconds = std::fmod(seconds, duration) + duration;
    }
    // Each pass covers the stretch up to the end of the cycle. With a duration of 2, a step of 1
    // from time 1.5 emits for 1.5 to 2, wraps, and emits for 0 to 0.5.
    while (emitting && seconds > 0.0f) {
        const float span = std::min(seconds, duration - time);
        if (emission.enabled) {
            EmitDue(time, time + span);
        }
        // The clock moves after EmitDue, because Spawn reads it to evaluate the start values.
        time += span;
        seconds -= span;
        if (time < duration) {
            break;
        }
        if (main.loop) {
            time = 0.0f;
            // Without this reset, bursts with a cycle count would fire in the first loop only.
            std::fill(burstCycles.begin(), burstCycles.end(), 0);
        } else {
            time = duration;
            emitting = false;
        }
    }
    // A run ends once emission is over and the last particle is gone; the next Play then restarts
    // it. A paused or already stopped state is left as it is.
    if (!emitting && particles.empty() && state == State::Playing) {
        state = State::Stopped;
    }
    ++version;
}

void ParticleSystem::Step(float seconds) {
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Quaternion rotation = GetTransform().Rotation();
    Vector3 gravity(0.0f, -kFall * main.gravityModifier, 0.0f);
    // Gravity points down in the world, so a local simulation needs it turned by the inverse
    // rotation, which for a unit quaternion is the conjugate.
    if (!world) {
        gravity = glm::conjugate(rotation) * gravity;
    }
    const bool extraVelocity = velocityOverLifetime.enabled;
    const bool extraInWorld = velocityOverLifetime.space == ParticleSystemSimulationSpace::World;
    for (size_t i = 0; i < particles.size();) {
        Particle& particle = particles[i];
        particle.remainingLifetime -= seconds;
        if (particle.remainingLifetime <= 0.0f) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put because the particle moved here has not been
            // stepped yet.
            particle = particles.back();
            particles.pop_back();
            continue;
        }
        particle.velocity += gravity * seconds;
        // The extra velocity goes into a copy. Added to the particle's own velocity, it would pile
        // up step after step.
        Vector3 velocity = particle.velocity;
        if (extraVelocity) {
            const float age = particle.NormalizedAge();
            Vector3 extra(velocityOverLifetime.x.Evaluate(age, particle.pick),
                          velocityOverLifetime.y.Evaluate(age, particle.pick),
                          velocityOverLifetime.z.Evaluate(age, particle.pick));
            // Turns the extra velocity only when its space differs from the simulation's: by the
            // rotation from local to world, by its inverse the other way.
            if (extraInWorld != world) {
                extra = world ? rotation * extra : glm::conjugate(rotation) * extra;
            }
            velocity += extra;
        }
        particle.position += velocity * seconds;
        ++i;
    }
}

void ParticleSystem::EmitDue(float from, float to) {
    const float duration = std::max(main.duration, kShortestCycle);
    const int limit = std::clamp(main.maxParticles, 0, kParticleLimit);
    const float rate = std::max(Finite(emission.rateOverTime.Evaluate(from / duration, random.Value())), 0.0f);
    // Fractions of a particle carry over between calls. At a rate of 10 and 60 frames a second
    // each frame adds about 0.167, so one particle comes out every sixth frame. The cap keeps a
    // huge rate from building up a backlog.
    emissionDebt = std::min(emissionDebt + rate * (to - from), static_cast<float>(limit));
    // A whole particle that float steps fall short of by a hair still comes out in its frame.
    int count = static_cast<int>(emissionDebt + 1e-4f);
    // The small allowance above can round up to a particle not quite owed, which would leave the
    // debt just below zero.
    emissionDebt = std::max(emissionDebt - static_cast<float>(count), 0.0f);

    // The list of bursts can change during a run; added entries start with no cycles fired.
    burstCycles.resize(emission.bursts.size(), 0);
    for (size_t index = 0; index < emission.bursts.size(); ++index) {
        const ParticleBurst& burst = emission.bursts[index];
        const float interval = std::max(burst.repeatInterval, kShortestCycle);
        int& fired = burstCycles[index];
        // A cycleCount of 0 or less repeats until the cycle ends. When the count reaches the
        // limit, the remaining bursts are not marked as fired and can still come in a later call
        // of the same cycle.
        while ((burst.cycleCount <= 0 || fired < burst.cycleCount) && count < limit) {
            // A burst at 0.5 with an interval of 0.25 fires at 0.5, 0.75, 1.0 and so on.
            const float at = burst.time + static_cast<float>(fired) * interval;
            // The end of the stretch is left out, so a burst exactly on it waits for the next one
            // and does not fire twice.
            if (at >= to || at >= duration) {
                break;
            }
            // Counted before the draw, so a burst that fails its probability still uses up a
            // cycle.
            ++fired;
            if (burst.probability >= 1.0f || random.Value() < burst.probability) {
                count += CountOf(burst.count.Evaluate(at / duration, random.Value()), limit - count);
            }
        }
    }

    const Matrix4x4 toSimulation =
        main.simulationSpace == ParticleSystemSimulationSpace::World ? GetTransform().LocalToWorld() : Matrix4x4(1.0f);
    // Particles beyond the free room are dropped for good, as the debt has already been reduced by
    // them.
    for (int i = std::min(count, limit - ParticleCount()); i > 0; --i) {
        Spawn(toSimulation);
    }
}

// Draws one particle in the system's local space and converts it with the given matrix. Without a
// shape it starts at the origin and heads forward. The order of the random draws matters: changing
// it changes what a fixed seed produces.
void ParticleSystem::Spawn(const Matrix4x4& toSimulation) {
    const float phase = time / std::max(main.duration, kShortestCycle);
    Vector3 position(0.0f);
    Vector3 direction = kForward;
    if (shape.enabled) {
        // Picks an angle within the arc: an arc of 180 and a draw of 0.5 give 90 degrees, so the
        // ring points along y.
        const float around = glm::radians(Clamp(shape.arc, 0.0f, 360.0f)) * random.Value();
        const Vector3 ring(std::cos(around), std::sin(around), 0.0f);
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere:
                direction = random.OnUnitSphere();
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) {
                    // Folds the back half of the sphere onto the front.
                    direction.z = std::abs(direction.z);
                }
                // The cube root spreads particles evenly through the volume: half the radius holds
                // an eighth of it, and a draw of 0.125 gives 0.5.
                position = direction * shape.radius * std::cbrt(random.Value());
                break;
            case ParticleSystemShapeType::Box:
                // The scale is the box's size, with draws running from -0.5 to 0.5 around the
                // center. That is why the box is left out of the scaling below.
                position = (Vector3(random.Value(), random.Value(), random.Value()) - 0.5f) * shape.scale;
                break;
            case ParticleSystemShapeType::Circle:
                // The square root spreads particles evenly over the area: a draw of 0.25 lands at
                // half the radius.
                position = ring * shape.radius * std::sqrt(random.Value());
                direction = ring;
                break;
            case ParticleSystemShapeType::SingleSidedEdge:
                position = Vector3(shape.radius * (2.0f * random.Value() - 1.0f), 0.0f, 0.0f);
                direction = kUp;
                break;
            case ParticleSystemShapeType::Cone: {
                // Out from a disc of the radius, leaning towards the cone's wall the further out a particle starts.
                const float out = std::sqrt(random.Value());
                position = ring * shape.radius * out;
                // With an angle of 30, a particle halfway out leans 15 degrees. With no radius all
                // start at one point, so a separate draw spreads the directions.
                const float lean = glm::radians(Clamp(shape.angle, 0.0f, 90.0f)) *
                                   (shape.radius > 0.0f ? out : std::sqrt(random.Value()));
                direction = Vector3(ring.x * std::sin(lean), ring.y * std::sin(lean), std::cos(lean));
                break;
            }
        }
        if (shape.shapeType != ParticleSystemShapeType::Box) {
            position *= shape.scale;
        }
        // Added after the scaling, so the offset itself is not scaled.
        position += shape.position;
        if (shape.randomDirectionAmount > 0.0f) {
            direction = Normalized(Lerp(direction, random.OnUnitSphere(), shape.randomDirectionAmount));
        }
    }

    Particle particle;
    particle.position = MultiplyPoint(toSimulation, position);
    // Normalized after the transform, so the object's scale does not change the speed.
    particle.velocity =
        Normalized(MultiplyVector(toSimulation, direction)) * Finite(main.startSpeed.Evaluate(phase, random.Value()));
    particle.startLifetime = std::max(Finite(main.startLifetime.Evaluate(phase, random.Value())), 0.0f);
    particle.remainingLifetime = particle.startLifetime;
    particle.startSize = Finite(main.startSize.Evaluate(phase, random.Value()));
    particle.rotation = Finite(main.startRotation.Evaluate(phase, random.Value()));
    particle.startColor = main.startColor.Evaluate(phase, random.Value());
    // Kept for life, so the particle holds its place between the two bounds of the velocity curves
    // in Step.
    particle.pick = random.Value();
    // A lifetime that is zero, negative or not finite ends up as 0, and the particle is never
    // stored.
    if (particle.startLifetime > 0.0f) {
        particles.push_back(particle);
    }
}

}  // namespace Engine
