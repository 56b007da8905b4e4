#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace SrpEngine::Particle {

enum class ParticlePlayState { Stop = 0, Waiting = 1, Playing = 2, Pause = 3 };
enum class ParticleType { Mesh = 0, LoopMesh = 1, Particle = 2 };
enum class ParticleScaleType { TargetScale = 0, Curve = 1 };
enum class ParticleRotationType { TargetEuler = 0, Curve = 1 };
enum class ColorGradientType { life = 0 };
enum class MoveType { TargetDistance = 0, Square = 1, Curve = 2 };
enum class SquareMoveDir { Z = 0, Y = 1, X = 2 };

/// The module switch bits of a parameter block.
struct GPUParticlePropertyID {
    static constexpr int ENABLE_COLOR_GRADIENT = 1;
    static constexpr int ENABLE_MOVE = 2;
    static constexpr int ENABLE_ROTATION = 4;
    static constexpr int ENABLE_SCALE = 8;
    static constexpr int ENABLE_UVANIMATION = 16;
    static constexpr int ENABLE_UV0_ZW = 32;
};

template <class T>
struct ParticleValue {
    static void Describe(Engine::TypeBuilder<ParticleValue>& type);
    int id = 0;
    T value{};
};
using ParticleIntValue = ParticleValue<int>;
using ParticleFloatValue = ParticleValue<float>;
using ParticleVector4Value = ParticleValue<Engine::Vector4>;
using ParticleVector3IntValue = ParticleValue<Engine::Vector3Int>;
using ParticleAnimCurveValue = ParticleValue<Engine::Curve>;
using ParticleGradientValue = ParticleValue<Engine::Gradient>;

/// A curve that a block may leave out, read as its axis's neutral value then.
struct OptionalCurve {
    std::optional<Engine::Curve> curve;
    float Evaluate(float t, float neutral) const { return curve ? curve->Evaluate(t) : neutral; }
};

struct ColorGradient {
    bool enable = true;
    ColorGradientType type = ColorGradientType::life;
    Engine::Gradient gradient;
    Engine::Color GetColor(float progress) const;
};

struct Move {
    bool enable = false;
    MoveType type = MoveType::Curve;
    Engine::Vector3 moveDistance{0.0f};
    Engine::Vector3 moveAxesPow{1.0f};
    Engine::Vector2 moveSquareDistance{0.0f};
    SquareMoveDir squareMoveDir = SquareMoveDir::Z;
    OptionalCurve curveX, curveY, curveZ;
    Engine::Vector3 curveDisScale{0.0f};
    Engine::Vector3 GetTrsMove(float progress) const;
};

struct Rotation {
    bool enable = false;
    ParticleRotationType type = ParticleRotationType::TargetEuler;
    Engine::Vector3 axesVelocity{0.0f};
    Engine::Vector3 axesVelocityPow{1.0f};
    OptionalCurve curveX, curveY, curveZ;
    Engine::Vector3 curveScale{1.0f};
    Engine::Vector3 GetTrsRotation(float progress) const;
};

struct Scale {
    bool enable = false;
    ParticleScaleType type = ParticleScaleType::Curve;
    Engine::Vector3 scaleTarget{1.0f};
    Engine::Vector4 scaleAxesPow{1.0f};
    Engine::Vector3 scaleAxesOffset{0.0f};
    bool enableFollowCurveX = true;
    OptionalCurve curveX, curveY, curveZ;
    Engine::Vector3 curveScale{1.0f};
    Engine::Vector3 GetTrsScale(float progress) const;
};

struct UVAnimation {
    Engine::Vector2Int tiles{1, 1};
    OptionalCurve lifeCurve;
    int count = 1;
    float cycles = 1.0f;
    bool enable = false;
    /// The tile's offset, rows counted from the top, and the tile counts; tiles and counts below 1 count as 1.
    Engine::Vector4 GetSheet(float progress) const;
};

struct UV0ZWAnimation {
    bool enable = false;
    OptionalCurve uvZCurve, uvWCurve;
    Engine::Vector4 GetUV(float progress) const;
};

/// Animates one mesh as a single particle: over its life it moves, turns and scales its own object by a few modules
/// built from a tagged parameter block, and hands colour, billboard scale and texture-sheet data to its renderer's
/// shader through a property block that it rewrites only when a value changed.
class MeshParticleRenderer final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MeshParticleRenderer>& type);

    static constexpr float minSimulationSpeed = 1.0f / 60.0f;

    void SetSerializedData();
    void PlayParticle();
    void PauseParticle();
    void ResumeParticle();
    void StopParticle();
    void UpdateParticle(float deltaTime);
    void UpdateTime(float deltaTime);
    void UpdateProperty();
    void UpdateTrs();
    void UpdateVertColor();
    void UpdateUV();
    void SetPropertyBlockVector(int nameID, const Engine::Vector4& value);
    void SetPropertyBlockColor(int nameID, const Engine::Color& value);

    ParticlePlayState GetPlayState() const { return playState; }
    const Engine::Ref<Engine::MeshRenderer>& GetMeshRenderer() const { return meshRenderer; }
    /// Through the life from 0 to 1; 1 for a life of no length.
    float Progress() const { return duration > 0.0f ? passTime / duration : 1.0f; }
    float PassTime() const { return passTime; }
    /// Hand-overs of the property block so far.
    uint64_t BlockHandOvers() const { return handOvers; }

    const std::optional<Move>& MoveModule() const { return moveParticles; }
    const std::optional<UVAnimation>& UVAnimationModule() const { return uvAnimation; }

    Engine::Color color{1, 1, 1, 1};
    Engine::Vector3 startLocalPos{0.0f};
    Engine::Vector3 startLocalEuler{0.0f};
    Engine::Vector3 startLocalScale{1.0f};
    bool isLocal = false;
    bool isLoop = false;
    bool enableFollowScale = false;
    float duration = 20.0f;
    float startTime = 0.0f;
    float startDelay = 0.0f;
    float delayPassTime = 0.0f;
    float passTime = 0.0f;
    bool enableBillBoard = false;
    float simulationSpeed = 1.0f;
    bool forceInvisiblesUpdate = false;
    int enableParticleFunc = 0;
    std::vector<ParticleIntValue> intValueArray;
    std::vector<ParticleFloatValue> floatValueArray;
    std::vector<ParticleVector4Value> vector4ValueArray;
    std::vector<ParticleVector3IntValue> vertor3IntValueArray;
    std::vector<ParticleAnimCurveValue> animCurveValueArray;
    std::vector<ParticleGradientValue> gradientValueArray;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void ForceOff(bool off);
    /// A value from a block that is not finite is refused once, with one log line.
    bool Finite(const Engine::Vector4& value);

    int instanceID = 0;
    ParticleType particleType = ParticleType::Mesh;
    ParticlePlayState playState = ParticlePlayState::Stop;
    ParticlePlayState lastState = ParticlePlayState::Stop;
    std::optional<ColorGradient> vertColor;
    std::optional<Move> moveParticles;
    std::optional<Rotation> rotationParticles;
    std::optional<Scale> scaleParticles;
    std::optional<UVAnimation> uvAnimation;
    std::optional<UV0ZWAnimation> uv0ZWAnimation;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    bool rendererTaken = false;
    std::shared_ptr<Engine::MaterialPropertyBlock> propertyBlock;
    bool isPropertyBlockDirty = false;
    float simulationFrameRateTime = 0.0f;
    Engine::Vector3 blockLocalScale{0.0f};
    Engine::Vector4 blockSheetData{0.0f};
    Engine::Vector4 blockUV0_ZW{-1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Color blockVertColor{0, 0, 0, 1};
    bool warnedNotFinite = false;
    uint64_t handOvers = 0;
};

}  // namespace SrpEngine::Particle
