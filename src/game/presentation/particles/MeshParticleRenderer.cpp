/*
 * Animates one mesh over its life by writing its transform and a few shader properties.
 * SetSerializedData builds the optional modules from flag bits and numbered records; each module
 * is then a plain function of progress. OnUpdate feeds UpdateParticle, which gathers frame time
 * into steps, moves the clock through UpdateTime and, for a particle that is playing and shown,
 * calls UpdateProperty. The property writers compare with the values last written and mark the
 * shared block dirty, so the renderer gets it at most once per update. Starting, waiting and
 * stopping also switch the renderer's forced-off state.
 */
#include "game/presentation/particles/MeshParticleRenderer.h"

#include <cmath>

#include "core/logging/LogSystem.h"
#include "engine/base/Service.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/core/modules/RendererVisibles.h"
#include "render/core/util/ObjectPool.h"

namespace SrpEngine::Particle {
namespace {

// Compared with a squared length, so two vectors less than about 0.00001 apart count as the same.
constexpr float kSameBelow = 9.9999994e-11f;
constexpr float kFramesPerSecond = 60.0f;
using Reason = RendererVisibles::RenderingReason;

struct ShaderIds {
    int vertColor = Engine::PropertyId("_VertColor");
    int billboardScale = Engine::PropertyId("_BillboardScale");
    int uvAnimationSheet = Engine::PropertyId("_UVAnimationSheet");
    int uv0ZW = Engine::PropertyId("_UV0_ZW");
};

const ShaderIds& Ids() {
    return Engine::Service<ShaderIds>();
}

/// Property blocks shared by every mesh particle; a returned block is emptied.
struct BlockPool {
    ObjectPool<Engine::MaterialPropertyBlock> pool{[](Engine::MaterialPropertyBlock& block) { block.Clear(); }};
};

// The test is negated so that a NaN counts as different. The callers then pass the value on to
// Finite, which reports it and keeps it out of the block.
bool Differs(const Engine::Vector4& a, const Engine::Vector4& b) {
    const Engine::Vector4 between = a - b;
    return !(glm::dot(between, between) < kSameBelow);
}

// Shapes the course of a value without moving its end: progress 1 gives 1 for every exponent,
// while progress 0.5 with exponent 2 gives 0.25. A negative exponent is infinite at progress 0,
// which UpdateTrs catches before it reaches the transform.
float Power(float progress, float exponent) {
    return std::pow(progress, exponent);
}

// Drops the whole part and keeps the sign: 2.75 gives 0.75, and -0.25 stays -0.25.
float Fraction(float value) {
    return value - std::trunc(value);
}

}  // namespace

// Each value type is registered under a name of its own, while the stored field names id and value
// are the same in all six specialisations.
template <>
void ParticleValue<int>::Describe(Engine::TypeBuilder<ParticleValue<int>>& type) {
    type.Named("SrpEngine.Particle.ParticleIntValue");
    type.Stored<&ParticleValue::id>("id");
    type.Stored<&ParticleValue::value>("value");
}
template <>
void ParticleValue<float>::Describe(Engine::TypeBuilder<ParticleValue<float>>& type) {
    type.Named("SrpEngine.Particle.ParticleFloatValue");
    type.Stored<&ParticleValue::id>("id");
    type.Stored<&ParticleValue::value>("value");
}
template <>
void ParticleValue<Engine::Vector4>::Describe(Engine::TypeBuilder<ParticleValue<Engine::Vector4>>& type) {
    type.Named("SrpEngine.Particle.ParticleVector4Value");
    type.Stored<&ParticleValue::id>("id");
    type.Stored<&ParticleValue::value>("value");
}
template <>
void ParticleValue<Engine::Vector3Int>::Describe(Engine::TypeBuilder<ParticleValue<Engine::Vector3Int>>& type) {
    type.Named("SrpEngine.Particle.ParticleVector3IntValue");
    type.Stored<&ParticleValue::id>("id");
    type.Stored<&ParticleValue::value>("value");
}
template <>
void ParticleValue<Engine::Curve>::Describe(Engine::TypeBuilder<ParticleValue<Engine::Curve>>& type) {
    type.Named("SrpEngine.Particle.ParticleAnimCurveValue");
    type.Stored<&ParticleValue::id>("id");
    type.Stored<&ParticleValue::value>("value");
}
template <>
void ParticleValue<Engine::Gradient>::Describe(Engine::TypeBuilder<ParticleValue<Engine::Gradient>>& type) {
    type.Named("SrpEngine.Particle.ParticleGradientValue");
    type.Stored<&ParticleValue::id>("id");
    type.Stored<&ParticleValue::value>("value");
}

Engine::Color ColorGradient::GetColor(float progress) const {
    return enable ? gradient.Evaluate(progress) : Engine::Color{1, 1, 1, 1};
}

// The result is an offset that UpdateTrs adds to the start position, so a disabled module gives
// zero. Any type other than TargetDistance and Square takes the curve branch at the end.
Engine::Vector3 Move::GetTrsMove(float p) const {
    if (!enable) {
        return Engine::Vector3(0.0f);
    }
    if (type == MoveType::TargetDistance) {
        return {Power(p, moveAxesPow.x) * moveDistance.x, Power(p, moveAxesPow.y) * moveDistance.y,
                Power(p, moveAxesPow.z) * moveDistance.z};
    }
    if (type == MoveType::Square) {
        const float side = moveSquareDistance.x;
        const float half = side * 0.5f;
        // x is the side length and y the number of laps over the life. Each quarter of a lap walks
        // one side, from the corner (-half, half) along the top, down, back and up again. With
        // side 2 and one lap, p 0.125 gives (0, 1), the middle of the top side, and p 0.375 gives
        // (1, 0). A whole number of laps ends on the starting corner.
        const float f = Fraction(moveSquareDistance.y * p);
        Engine::Vector2 point;
        if (f <= 0.25f) {
            point = {4.0f * side * f - half, half};
        } else if (f <= 0.5f) {
            point = {half, side * (1.0f - 4.0f * (f - 0.25f)) - half};
        } else if (f <= 0.75f) {
            point = {side * (1.0f - 4.0f * (f - 0.5f)) - half, -half};
        } else {
            point = {-half, 4.0f * side * (f - 0.75f) - half};
        }
        // The direction names the axis that stays at 0: Y lays the square flat in x-z, X puts it
        // in y-z and Z in x-y. A number outside the enumerators also ends in x-y.
        switch (squareMoveDir) {
            case SquareMoveDir::Y:
                return {point.y, 0.0f, point.x};
            case SquareMoveDir::X:
                return {0.0f, point.x, point.y};
            case SquareMoveDir::Z:
                break;
        }
        return {point.x, point.y, 0.0f};
    }
    return {curveX.Evaluate(p, 0.0f) * curveDisScale.x, curveY.Evaluate(p, 0.0f) * curveDisScale.y,
            curveZ.Evaluate(p, 0.0f) * curveDisScale.z};
}

Engine::Vector3 Rotation::GetTrsRotation(float p) const {
    if (!enable) {
        return Engine::Vector3(0.0f);
    }
    // axesVelocity is the angle reached at the end of the life, not a rate: 90 with power 2 stands
    // at 22.5 halfway. Other types read the curves instead.
    if (type == ParticleRotationType::TargetEuler) {
        return {Power(p, axesVelocityPow.x) * axesVelocity.x, Power(p, axesVelocityPow.y) * axesVelocity.y,
                Power(p, axesVelocityPow.z) * axesVelocity.z};
    }
    return {curveX.Evaluate(p, 0.0f) * curveScale.x, curveY.Evaluate(p, 0.0f) * curveScale.y,
            curveZ.Evaluate(p, 0.0f) * curveScale.z};
}

// UpdateTrs multiplies the start scale by this result, so a disabled module has to give 1 and not
// 0. The offset is added after the power or curve: a target of 2 with power 1 and offset 1 grows
// from 1 to 3.
Engine::Vector3 Scale::GetTrsScale(float p) const {
    if (!enable) {
        return Engine::Vector3(1.0f);
    }
    if (type == ParticleScaleType::TargetScale) {
        return {Power(p, scaleAxesPow.x) * scaleTarget.x + scaleAxesOffset.x,
                Power(p, scaleAxesPow.y) * scaleTarget.y + scaleAxesOffset.y,
                Power(p, scaleAxesPow.z) * scaleTarget.z + scaleAxesOffset.z};
    }
    const float x = curveX.Evaluate(p, 1.0f) * curveScale.x + scaleAxesOffset.x;
    // All three axes take the finished x value, including the x offset; the y and z curves and
    // offsets are not read.
    if (enableFollowCurveX) {
        return Engine::Vector3(x);
    }
    return {x, curveY.Evaluate(p, 1.0f) * curveScale.y + scaleAxesOffset.y,
            curveZ.Evaluate(p, 1.0f) * curveScale.z + scaleAxesOffset.z};
}

// Gives the tile's offset in x and y and the tile counts in z and w; the disabled value is the
// whole texture as one tile. With 4 by 2 tiles, 8 frames and a curve value of 0.8, the frame is
// floor(0.8 * 7) = 5, which is row 1, column 1, and the result is (0.25, 0, 4, 2). Rows count from
// the top while the v offset counts from the bottom, so row 0 there has offset 0.5.
Engine::Vector4 UVAnimation::GetSheet(float p) const {
    if (!enable) {
        return {0, 0, 1, 1};
    }
    // Each count is raised to at least 1, since the tile counts are divisors below and the frame
    // count has 1 taken from it.
    const int across = std::max(tiles.x, 1);
    const int down = std::max(tiles.y, 1);
    const int frames = std::max(count, 1);
    // Subtracting the floor keeps t at 0 or above and below 1, even for negative cycles. With a
    // whole number of cycles t is back at 0 when p reaches 1.
    const float t = cycles * p - std::floor(cycles * p);
    const int frame = Engine::ToInt(std::floor(lifeCurve.Evaluate(t, t) * static_cast<float>(frames - 1)));
    const int tileRow = frame / across;
    const int tileColumn = frame - tileRow * across;
    return {static_cast<float>(tileColumn) / static_cast<float>(across),
            static_cast<float>(down - tileRow - 1) / static_cast<float>(down), static_cast<float>(across),
            static_cast<float>(down)};
}

Engine::Vector4 UV0ZWAnimation::GetUV(float p) const {
    if (!enable) {
        return Engine::Vector4(0.0f);
    }
    return {uvZCurve.Evaluate(p, 0.0f), uvWCurve.Evaluate(p, 0.0f), 0.0f, 0.0f};
}

// The modules and the running clocks are not stored. What is stored for the modules is the flag
// word and the record arrays, from which SetSerializedData builds them.
void MeshParticleRenderer::Describe(Engine::TypeBuilder<MeshParticleRenderer>& type) {
    type.Named("SrpEngine.Particle.MeshParticleRenderer").Base<Engine::Component>();
    type.Stored<&MeshParticleRenderer::color>("color");
    type.Stored<&MeshParticleRenderer::startLocalPos>("startLocalPos");
    type.Stored<&MeshParticleRenderer::startLocalEuler>("startLocalEuler");
    type.Stored<&MeshParticleRenderer::startLocalScale>("startLocalScale");
    type.Stored<&MeshParticleRenderer::isLocal>("isLocal");
    type.Stored<&MeshParticleRenderer::isLoop>("isLoop");
    type.Stored<&MeshParticleRenderer::enableFollowScale>("enableFollowScale");
    type.Stored<&MeshParticleRenderer::duration>("duration");
    type.Stored<&MeshParticleRenderer::startTime>("startTime");
    type.Stored<&MeshParticleRenderer::startDelay>("startDelay");
    type.Stored<&MeshParticleRenderer::enableBillBoard>("enableBillBoard");
    type.Stored<&MeshParticleRenderer::simulationSpeed>("simulationSpeed");
    type.Stored<&MeshParticleRenderer::forceInvisiblesUpdate>("forceInvisiblesUpdate");
    type.Stored<&MeshParticleRenderer::enableParticleFunc>("enableParticleFunc");
    type.Stored<&MeshParticleRenderer::intValueArray>("intValueArray");
    type.Stored<&MeshParticleRenderer::floatValueArray>("floatValueArray");
    type.Stored<&MeshParticleRenderer::vector4ValueArray>("vector4ValueArray");
    type.Stored<&MeshParticleRenderer::vertor3IntValueArray>("vertor3IntValueArray");
    type.Stored<&MeshParticleRenderer::animCurveValueArray>("animCurveValueArray");
    type.Stored<&MeshParticleRenderer::gradientValueArray>("gradientValueArray");
}

// Only the first bad value of a component is logged, as a value computed in each update would
// otherwise fill the log. Callers skip the write on false, so the last good value stays in place.
bool MeshParticleRenderer::Finite(const Engine::Vector4& value) {
    if (Engine::IsFinite(value)) {
        return true;
    }
    if (!std::exchange(warnedNotFinite, true)) {
        Corvane::LogSystem::GetLogger("MeshParticleRenderer")
            .LogError("[MeshParticleRenderer] A parameter of {0} is not a finite number and is left out", Name());
    }
    return false;
}

// Modules are created before the records are read, because a record whose module is missing is
// skipped. Resetting them first lets a second call start from defaults again. The hundreds of an
// id pick the module: 1xx move, 2xx rotation, 3xx scale, 4xx sheet animation, 5xx the UV0 pair,
// and the plain id 1 the colour gradient. When an id occurs twice in an array, the later record
// wins.
void MeshParticleRenderer::SetSerializedData() {
    using Bits = GPUParticlePropertyID;
    vertColor.reset();
    moveParticles.reset();
    rotationParticles.reset();
    scaleParticles.reset();
    uvAnimation.reset();
    uv0ZWAnimation.reset();
    if (enableParticleFunc & Bits::ENABLE_COLOR_GRADIENT) {
        vertColor.emplace();
    }
    if (enableParticleFunc & Bits::ENABLE_MOVE) {
        moveParticles.emplace().enable = true;
    }
    if (enableParticleFunc & Bits::ENABLE_ROTATION) {
        rotationParticles.emplace().enable = true;
    }
    if (enableParticleFunc & Bits::ENABLE_SCALE) {
        scaleParticles.emplace().enable = true;
    }
    if (enableParticleFunc & Bits::ENABLE_UVANIMATION) {
        uvAnimation.emplace().enable = true;
    }
    if (enableParticleFunc & Bits::ENABLE_UV0_ZW) {
        uv0ZWAnimation.emplace().enable = true;
    }
    for (const ParticleIntValue& record : intValueArray) {
        switch (record.id) {
            case 101:
                // The number is cast without a range check. The module functions test for the
                // other kinds and fall through to the curves, so an unknown type number means
                // curves.
                if (moveParticles)
                    moveParticles->type = static_cast<MoveType>(record.value);
                break;
            case 105:
                if (moveParticles)
                    moveParticles->squareMoveDir = static_cast<SquareMoveDir>(record.value);
                break;
            case 201:
                if (rotationParticles)
                    rotationParticles->type = static_cast<ParticleRotationType>(record.value);
                break;
            case 301:
                if (scaleParticles)
                    scaleParticles->type = static_cast<ParticleScaleType>(record.value);
                break;
            case 305:
                if (scaleParticles)
                    scaleParticles->enableFollowCurveX = record.value == 1;
                break;
            case 401:
                if (uvAnimation)
                    uvAnimation->count = record.value;
                break;
            default:
                break;
        }
    }
    for (const ParticleFloatValue& record : floatValueArray) {
        // Finite takes a vector, so the single number is spread over all four components.
        if (record.id == 402 && uvAnimation && Finite(Engine::Vector4(record.value))) {
            uvAnimation->cycles = record.value;
        }
    }
    for (const ParticleVector4Value& record : vector4ValueArray) {
        // One component that is not finite drops the whole record, even when it is the w that most
        // of these ids ignore; the module then keeps the value it had.
        if (!Finite(record.value)) {
            continue;
        }
        const Engine::Vector3 xyz(record.value);
        switch (record.id) {
            case 102:
                if (moveParticles)
                    moveParticles->moveAxesPow = xyz;
                break;
            case 103:
                if (moveParticles)
                    moveParticles->moveDistance = xyz;
                break;
            case 104:
                if (moveParticles)
                    moveParticles->moveSquareDistance = {record.value.x, record.value.y};
                break;
            case 109:
                if (moveParticles)
                    moveParticles->curveDisScale = xyz;
                break;
            case 202:
                if (rotationParticles)
                    rotationParticles->axesVelocityPow = xyz;
                break;
            case 203:
                if (rotationParticles)
                    rotationParticles->axesVelocity = xyz;
                break;
            case 207:
                if (rotationParticles)
                    rotationParticles->curveScale = xyz;
                break;
            case 309:
                if (scaleParticles)
                    scaleParticles->curveScale = xyz;
                break;
            case 310:
                if (scaleParticles)
                    scaleParticles->scaleAxesOffset = xyz;
                break;
            default:
                break;
        }
    }
    for (const ParticleVector3IntValue& record : vertor3IntValueArray) {
        if (record.id == 403 && uvAnimation) {
            uvAnimation->tiles = {record.value.x, record.value.y};
        }
    }
    for (const ParticleAnimCurveValue& record : animCurveValueArray) {
        // Stays null for an unknown id or a module that is not enabled, and the record is then
        // skipped.
        OptionalCurve* target = nullptr;
        switch (record.id) {
            case 106:
                target = moveParticles ? &moveParticles->curveX : nullptr;
                break;
            case 107:
                target = moveParticles ? &moveParticles->curveY : nullptr;
                break;
            case 108:
                target = moveParticles ? &moveParticles->curveZ : nullptr;
                break;
            case 204:
                target = rotationParticles ? &rotationParticles->curveX : nullptr;
                break;
            case 205:
                target = rotationParticles ? &rotationParticles->curveY : nullptr;
                break;
            case 206:
                target = rotationParticles ? &rotationParticles->curveZ : nullptr;
                break;
            case 306:
                target = scaleParticles ? &scaleParticles->curveX : nullptr;
                break;
            case 307:
                target = scaleParticles ? &scaleParticles->curveY : nullptr;
                break;
            case 308:
                target = scaleParticles ? &scaleParticles->curveZ : nullptr;
                break;
            case 404:
                target = uvAnimation ? &uvAnimation->lifeCurve : nullptr;
                break;
            case 501:
                target = uv0ZWAnimation ? &uv0ZWAnimation->uvZCurve : nullptr;
                break;
            case 502:
                target = uv0ZWAnimation ? &uv0ZWAnimation->uvWCurve : nullptr;
                break;
            default:
                break;
        }
        if (target) {
            target->curve = record.value;
        }
    }
    for (const ParticleGradientValue& record : gradientValueArray) {
        if (record.id == 1 && vertColor) {
            vertColor->gradient = record.value;
        }
    }
}

void MeshParticleRenderer::OnCreate() {
    SetSerializedData();
}

void MeshParticleRenderer::ForceOff(bool off) {
    RendererVisibles::SetForceRenderingOff(meshRenderer.Get(), off, Reason::MeshParticle);
}

// Each enabling restarts the particle. The renderer is looked up, and its shadow and probe
// settings are changed, only the first time. It is forced off before PlayParticle, which turns it
// on again when there is no start delay.
void MeshParticleRenderer::OnEnable() {
    particleType = ParticleType::Mesh;
    playState = ParticlePlayState::Stop;
    if (!std::exchange(rendererTaken, true)) {
        meshRenderer = GetGameObject().GetComponent<Engine::MeshRenderer>();
        if (meshRenderer) {
            meshRenderer->SetShadowCasting(Engine::ShadowCastingMode::Off);
            meshRenderer->SetReceiveShadows(false);
            meshRenderer->SetLightProbeUsage(Engine::LightProbeUsage::Off);
            instanceID = meshRenderer->InstanceId();
        }
    }
    ForceOff(true);
    PlayParticle();
}

// The block comes from a pool shared by all mesh particles, so it is handed back here instead of
// being dropped.
void MeshParticleRenderer::OnDestroy() {
    if (meshRenderer) {
        RendererVisibles::UnRegister(meshRenderer.Get());
    }
    if (propertyBlock) {
        Engine::Service<BlockPool>().pool.Release(std::move(propertyBlock));
    }
}

void MeshParticleRenderer::PlayParticle() {
    delayPassTime = 0.0f;
    simulationFrameRateTime = 0.0f;
    // A start time beyond the life wraps: 25 with duration 20 begins at 5. Without a positive
    // duration the clock begins at 0, as fmod by zero would give NaN.
    passTime = duration > 0.0f ? std::fmod(startTime, duration) : 0.0f;
    // Replaces any earlier speed, so a caller that wants another one has to set it after playing.
    simulationSpeed = 1.0f;
    // Without isLocal the start pose is read from the transform at each play; with it, the stored
    // start values are used as they are.
    if (!isLocal) {
        const Engine::Transform& transform = GetTransform();
        startLocalPos = transform.Position();
        startLocalEuler = transform.EulerAngles();
        startLocalScale = transform.LossyScale();
    }
    if (startDelay > 0.0f) {
        ForceOff(true);
        playState = ParticlePlayState::Waiting;
    } else {
        playState = ParticlePlayState::Playing;
        ForceOff(false);
    }
    // Runs for a waiting particle too, so the pose and shader values are already in place when the
    // delay ends and the renderer is shown.
    UpdateProperty();
}

void MeshParticleRenderer::PauseParticle() {
    // A second pause keeps the state to resume to.
    if (playState == ParticlePlayState::Pause) {
        return;
    }
    lastState = playState;
    playState = ParticlePlayState::Pause;
}

// Goes back to the state held at the pause, so a particle paused during its delay waits out the
// rest of it. Neither pause nor resume touches the forced-off state: a particle paused while
// playing stays drawn in its last pose.
void MeshParticleRenderer::ResumeParticle() {
    if (playState == ParticlePlayState::Pause) {
        playState = lastState;
    }
}

void MeshParticleRenderer::StopParticle() {
    playState = ParticlePlayState::Stop;
    ForceOff(true);
    passTime = 0.0f;
}

void MeshParticleRenderer::OnUpdate() {
    UpdateParticle(Engine::Time::DeltaTime());
}

// simulationSpeed sets how often a step runs, not how fast life passes, since each step receives
// all the time gathered. At speed 0.5 the limit is 1/30 second: with frames of 0.02 the first one
// only adds up, and the second runs a step of 0.04.
void MeshParticleRenderer::UpdateParticle(float deltaTime) {
    if (playState != ParticlePlayState::Waiting && playState != ParticlePlayState::Playing) {
        return;
    }
    // The negated comparison also replaces a NaN speed, which would otherwise pass an ordinary
    // less-than test.
    if (!(simulationSpeed > minSimulationSpeed)) {
        simulationSpeed = minSimulationSpeed;
    }
    simulationFrameRateTime += deltaTime;
    if (simulationFrameRateTime < 1.0f / (simulationSpeed * kFramesPerSecond)) {
        return;
    }
    UpdateTime(simulationFrameRateTime);
    simulationFrameRateTime = 0.0f;
    // UpdateTime may just have ended the life or the delay, so the state is tested again. A
    // one-shot that ends in this step is already hidden and gets no last write, while one whose
    // delay ends goes on to be written.
    if (playState != ParticlePlayState::Playing || !meshRenderer || meshRenderer->ForceRenderingOff()) {
        return;
    }
    // The clock has moved on already, so a particle that comes back into view continues at the
    // right point of its life; only the writes are saved while it is unseen.
    if (meshRenderer->IsVisible() || forceInvisiblesUpdate) {
        UpdateProperty();
    }
}

void MeshParticleRenderer::UpdateTime(float deltaTime) {
    if (playState == ParticlePlayState::Playing) {
        passTime += deltaTime;
        if (passTime >= duration) {
            // Wrapping keeps the time beyond the end: 1.9 plus 0.3 with duration 2 goes on at 0.2.
            // A duration of 0 or less stops here at the first step, looping or not.
            if (isLoop && duration > 0.0f) {
                passTime = std::fmod(passTime, duration);
            } else {
                passTime = duration;
                playState = ParticlePlayState::Stop;
                ForceOff(true);
            }
        }
        return;
    }
    if (playState == ParticlePlayState::Waiting) {
        delayPassTime += deltaTime;
        // Time beyond the delay is not passed on to the life clock, which still holds the start
        // time set by PlayParticle.
        if (startDelay <= delayPassTime) {
            playState = ParticlePlayState::Playing;
            ForceOff(false);
        }
    }
}

// The flag is cleared first, the three writers may raise it, and one hand-over covers all their
// changes. The transform is written directly and needs no hand-over.
void MeshParticleRenderer::UpdateProperty() {
    isPropertyBlockDirty = false;
    UpdateTrs();
    UpdateVertColor();
    UpdateUV();
    if (std::exchange(isPropertyBlockDirty, false) && meshRenderer && propertyBlock) {
        meshRenderer->SetPropertyBlock(*propertyBlock);
        ++handOvers;
    }
}

void MeshParticleRenderer::UpdateTrs() {
    const float p = Progress();
    const Engine::Vector3 r = rotationParticles ? rotationParticles->GetTrsRotation(p) : Engine::Vector3(0.0f);
    const Engine::Vector3 m = moveParticles ? moveParticles->GetTrsMove(p) : Engine::Vector3(0.0f);
    Engine::Vector3 s = scaleParticles ? scaleParticles->GetTrsScale(p) : Engine::Vector3(1.0f);
    s *= startLocalScale;
    const Engine::Vector3 position = startLocalPos + m;
    const Engine::Vector3 euler = startLocalEuler + r;
    // Position, angles and scale are all tested before the first write, so a bad value leaves the
    // whole old pose and never a mix of old and new.
    if (!Finite(Engine::Vector4(position, 0.0f)) || !Finite(Engine::Vector4(euler, 0.0f)) ||
        !Finite(Engine::Vector4(s, 0.0f))) {
        return;
    }
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(position);
    transform.SetLocalEulerAngles(euler);
    if (!enableFollowScale) {
        transform.SetLocalScale(s);
    }
    // Following the scale, the shown value also depends on the transform's LossyScale, which can
    // change while s does not, so the cached scale cannot rule out a write. Otherwise an unchanged
    // s writes nothing. The w component carries the renderer's instance id as a float.
    if (enableBillBoard && (s != blockLocalScale || enableFollowScale)) {
        Engine::Vector3 shown = s;
        if (enableFollowScale) {
            shown *= transform.LossyScale();
        }
        SetPropertyBlockVector(Ids().billboardScale, {shown, static_cast<float>(instanceID)});
        blockLocalScale = s;
    }
}

// The gradient is multiplied by the base colour channel by channel, so a gradient red of 0.5 on a
// base red of 0.8 shows 0.4. The cache changes only together with the block, so a refused value
// leaves both at the last good colour.
void MeshParticleRenderer::UpdateVertColor() {
    Engine::Color shown = color;
    if (vertColor && vertColor->enable) {
        const Engine::Color gradient = vertColor->GetColor(Progress());
        shown = {gradient.r * color.r, gradient.g * color.g, gradient.b * color.b, gradient.a * color.a};
    }
    if (Differs(shown.ToVector(), blockVertColor.ToVector()) && Finite(shown.ToVector())) {
        SetPropertyBlockColor(Ids().vertColor, shown);
        blockVertColor = shown;
    }
}

// A missing module uses the same neutral values that a disabled one returns. The sheet changes
// only when the frame number does, so the steps between two frames write nothing for it.
void MeshParticleRenderer::UpdateUV() {
    const float p = Progress();
    const Engine::Vector4 sheet = uvAnimation ? uvAnimation->GetSheet(p) : Engine::Vector4(0, 0, 1, 1);
    const Engine::Vector4 pair = uv0ZWAnimation ? uv0ZWAnimation->GetUV(p) : Engine::Vector4(0.0f);
    if (Differs(sheet, blockSheetData) && Finite(sheet)) {
        SetPropertyBlockVector(Ids().uvAnimationSheet, sheet);
        blockSheetData = sheet;
    }
    if (Differs(pair, blockUV0_ZW) && Finite(pair)) {
        SetPropertyBlockVector(Ids().uv0ZW, pair);
        blockUV0_ZW = pair;
    }
}

// The block is taken from the pool at the first write, so a particle whose values never leave the
// cached ones holds none. This only fills the block: UpdateProperty hands it over and clears the
// flag when it starts, so a write made outside it reaches the renderer with the next hand-over.
void MeshParticleRenderer::SetPropertyBlockVector(int nameID, const Engine::Vector4& value) {
    if (!propertyBlock) {
        propertyBlock = Engine::Service<BlockPool>().pool.Get();
    }
    propertyBlock->sheet.SetVector(nameID, value);
    isPropertyBlockDirty = true;
}

void MeshParticleRenderer::SetPropertyBlockColor(int nameID, const Engine::Color& value) {
    SetPropertyBlockVector(nameID, value.ToVector());
}

}  // namespace SrpEngine::Particle
