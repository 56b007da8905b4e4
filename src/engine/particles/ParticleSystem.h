#pragma once

#include <vector>

#include "engine/base/Curve.h"
#include "engine/base/Random.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A number that a particle system draws: a constant, a curve over time, or a random pick between two of either.
/// The time runs from 0 to 1 over a particle's life or the system's duration; the pick is a number in [0, 1).
struct MinMaxCurve {
    static void Describe(TypeBuilder<MinMaxCurve>& type);

    enum class Mode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

    float Evaluate(float time, float pick = 0.0f) const;

    Mode mode = Mode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    float curveMultiplier = 1.0f;
    Curve curve;
    Curve curveMin;
};

/// A colour that a particle system draws, in the same four ways as `MinMaxCurve`.
struct MinMaxGradient {
    static void Describe(TypeBuilder<MinMaxGradient>& type);

    enum class Mode { Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3 };

    Color Evaluate(float time, float pick = 0.0f) const;

    Mode mode = Mode::Color;
    Color color = kWhite;
    Color colorMin = kWhite;
    Color colorMax = kWhite;
    Gradient gradient;
    Gradient gradientMin;
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
/// What the system does while none of its renderers is seen. The system itself simulates in every mode; the mode
/// tells whoever hides its renderers whether to pause it with them.
enum class ParticleSystemCullingMode { Automatic = 0, PauseAndCatchup = 1, Pause = 2, AlwaysSimulate = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Circle = 10, SingleSidedEdge = 12 };

/// The values that every particle starts with, and how the system runs through its duration.
struct ParticleMainModule {
    static void Describe(TypeBuilder<ParticleMainModule>& type);

    float duration = 5.0f;  ///< Seconds of one emission cycle.
    bool loop = true;
    MinMaxCurve startDelay;
    MinMaxCurve startLifetime{.constant = 5.0f};
    MinMaxCurve startSpeed{.constant = 5.0f};
    MinMaxCurve startSize{.constant = 1.0f};
    MinMaxCurve startRotation;  ///< Radians, turning the billboard in the view plane.
    MinMaxGradient startColor;
    float gravityModifier = 0.0f;  ///< Times the fall of 9.81 metres per second squared.
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemCullingMode cullingMode = ParticleSystemCullingMode::Automatic;
};

/// Particles emitted at once, at a time of the cycle, maybe repeated.
struct ParticleBurst {
    static void Describe(TypeBuilder<ParticleBurst>& type);

    float time = 0.0f;
    MinMaxCurve count{.constant = 30.0f};
    int cycleCount = 1;  ///< 0 repeats for the rest of the cycle.
    float repeatInterval = 0.01f;
    float probability = 1.0f;
};

struct ParticleEmissionModule {
    static void Describe(TypeBuilder<ParticleEmissionModule>& type);

    bool enabled = true;
    MinMaxCurve rateOverTime{.constant = 10.0f};  ///< Particles a second, over the cycle.
    std::vector<ParticleBurst> bursts;
};

/// Where particles are born and which way they fly, in the system's space.
struct ParticleShapeModule {
    static void Describe(TypeBuilder<ParticleShapeModule>& type);

    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  ///< The cone's half angle, in degrees.
    float arc = 360.0f;   ///< Degrees of a circle, cone or sphere around Z that emit.
    Vector3 scale{1.0f};  ///< The box's size; stretches the other shapes.
    Vector3 position{0.0f};
    float randomDirectionAmount = 0.0f;  ///< 0 follows the shape, 1 flies anywhere.
};

struct ParticleVelocityOverLifetimeModule {
    static void Describe(TypeBuilder<ParticleVelocityOverLifetimeModule>& type);

    bool enabled = false;
    MinMaxCurve x;
    MinMaxCurve y;
    MinMaxCurve z;
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
};

struct ParticleColorOverLifetimeModule {
    static void Describe(TypeBuilder<ParticleColorOverLifetimeModule>& type);

    bool enabled = false;
    MinMaxGradient color;  ///< Multiplies the start colour.
};

struct ParticleSizeOverLifetimeModule {
    static void Describe(TypeBuilder<ParticleSizeOverLifetimeModule>& type);

    bool enabled = false;
    MinMaxCurve size{.constant = 1.0f};  ///< Multiplies the start size.
};

/// One live particle, in the system's simulation space.
struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float remainingLifetime = 0.0f;
    float startLifetime = 1.0f;
    float startSize = 1.0f;
    float rotation = 0.0f;
    Color startColor = kWhite;
    float pick = 0.0f;  ///< The particle's own pick for the random modes over its life.

    /// From 0 at birth to 1 at death.
    float NormalizedAge() const { return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

/// Emits, moves and ages particles on the CPU each frame; a `ParticleSystemRenderer` on the same object draws them.
/// The particles live in a flat array of `maxParticles` made once, so a running system allocates nothing.
class ParticleSystem final : public Component {
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    /// Starts, or resumes after a pause. A stopped system starts its cycle afresh.
    void Play(bool withChildren = true);
    /// Freezes the particles and the cycle where they are.
    void Pause(bool withChildren = true);
    /// Ends emission; the particles live out their lives, or go at once with `StopEmittingAndClear`.
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Runs `seconds` of simulation now, from the start when `restart`, in fixed steps when `fixedTimeStep`, and
    /// leaves the system paused there.
    void Simulate(float seconds, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Emits particles now, whether playing or not.
    void Emit(int count);

    bool IsPlaying() const { return state == State::Playing; }
    bool IsPaused() const { return state == State::Paused; }
    bool IsStopped() const { return state == State::Stopped && particles.empty(); }
    bool IsEmitting() const { return state == State::Playing && emitting; }
    /// Whether it still has particles or will emit some.
    bool IsAlive() const { return !particles.empty() || IsEmitting(); }
    /// Seconds into the current cycle.
    float PlaybackTime() const { return time; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// Counts the steps that changed the particles, for the renderer to rebuild only then.
    uint64_t Version() const { return version; }

    uint32_t randomSeed = 0;  ///< With `useAutoRandomSeed` off, the same seed gives the same particles.
    bool useAutoRandomSeed = true;
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleVelocityOverLifetimeModule velocityOverLifetime;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;

private:
    enum class State { Stopped, Playing, Paused };

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    template <class Action>
    void ForEachSystem(bool withChildren, Action action);
    void Restart();
    void Step(float seconds);
    void Advance(float seconds);
    void EmitDue(float from, float to);
    void Spawn(const Matrix4x4& toSimulation);

    std::vector<Particle> particles;
    std::vector<int> burstCycles;  ///< Repeats of each burst fired in this cycle.
    Random random;
    State state = State::Stopped;
    bool emitting = false;
    bool started = false;
    float time = 0.0f;
    float delayLeft = 0.0f;
    float emissionDebt = 0.0f;
    uint64_t version = 0;
};

}  // namespace Engine
