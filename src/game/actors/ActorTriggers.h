#pragma once

#include <list>
#include <string>
#include <vector>

#include "core/content/AssetID.h"
#include "core/signals/Signal.h"
#include "engine/animation/Animator.h"
#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

namespace Corvane {
class AnimatorEventDispatcher;
class EffectControl;
class Footprint;
class VerticalFog;
}  // namespace Corvane

namespace Game {

class ActorTriggers;
class CameraFollow;

/// Whoever tells the triggers which node their actor aims at.
class IActorTarget {
public:
    virtual Engine::Ref<Engine::Transform> Target() const = 0;

protected:
    ~IActorTarget() = default;
};

/// The trigger lists of ActorTriggers, in the order they are initialised.
enum class TriggerList { Effects, Halts, Sounds, CameraShakes, CameraFOVs, SceneFades, Footsteps };

/// A reaction to one named animation event of the actor, after an optional delay in game time.
class ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerBase>& type);

    ActorTriggerBase() = default;
    ActorTriggerBase(const ActorTriggerBase& other);
    ActorTriggerBase& operator=(const ActorTriggerBase& other);
    virtual ~ActorTriggerBase();

    bool Enalbed() const { return enabled; }
    void SetEnalbed(bool value) { enabled = value; }
    const std::string& EventName() const { return eventName; }
    float Delay() const { return delay; }
    ActorTriggers* GetActorTriggers() const { return actorTriggers; }
    /// The actor's object: that of the source node.
    Engine::GameObject* Actor() const;

    /// Binds the trigger to its owner and the dispatcher's node; `list` and `index` say where the owner keeps
    /// it. The owner listens to the dispatcher for it.
    void Init(ActorTriggers& owner, Corvane::AnimatorEventDispatcher& dispatcher, IActorTarget& targetProvider,
              TriggerList list, size_t index);
    /// The owner's per-frame call.
    virtual void Update();
    virtual void UpdateTrigger() {}
    virtual void OnEventTriggered(const Engine::Ref<Engine::Transform>& source,
                                  const Engine::Ref<Engine::Transform>& target,
                                  const Engine::AnimatorStateInfo& stateInfo) = 0;

    std::string eventName;
    float delay = 0.0f;
    bool enabled = true;

protected:
    friend class ActorTriggers;

    void OnAnimatorEvent(const Engine::AnimatorStateInfo& stateInfo);

    Engine::Ref<Engine::Transform> transform;  ///< The source: the node of the actor's event dispatcher.
    IActorTarget* target = nullptr;            ///< Asked only while the owner lives.
    ActorTriggers* actorTriggers = nullptr;
    Engine::Ref<ActorTriggers> owner;
    TriggerList list = TriggerList::Effects;
    size_t index = 0;
};

/// Spawns an effect from the pool at the caster, its target or a reference node, attached or placed.
class ActorTriggerEffect final : public ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerEffect>& type);

    const Corvane::AssetID& EffectAsset() const { return effectAsset; }
    bool PlayerAtTarget() const { return playAtTarget; }
    const Engine::Ref<Engine::Transform>& ReferenceNode() const { return referenceNode; }
    bool IsAttach() const { return isAttach; }
    bool IsRotation() const { return isRotation; }
    const std::string& StopEvent() const { return stopEvent; }
    /// The effects that are playing; each leaves when it finishes.
    const std::list<Engine::Ref<Corvane::EffectControl>>& Effects() const { return effects; }

    void OnEventTriggered(const Engine::Ref<Engine::Transform>& source, const Engine::Ref<Engine::Transform>& target,
                          const Engine::AnimatorStateInfo& stateInfo) override;
    /// Every playing effect fades out and goes back to the pool.
    void StopEffects();

    Corvane::AssetID effectAsset;
    bool playAtTarget = false;
    Engine::Ref<Engine::Transform> referenceNode;
    bool isAttach = false;
    bool isRotation = false;
    std::string stopEvent;

private:
    friend class ActorTriggers;

    static Engine::Routine Spawn(Engine::Ref<ActorTriggers> owner, size_t index, Engine::Ref<Engine::Transform> node,
                                 Engine::Ref<Engine::Transform> deliverer, float speed);
    void Place(Corvane::EffectControl& effect, Engine::Transform& node, Engine::Transform& deliverer) const;

    std::list<Engine::Ref<Corvane::EffectControl>> effects;
};

/// Plays a sound at the actor: always for the player's own character, for others only while at most one such
/// sound plays.
class ActorTriggerSound final : public ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerSound>& type);

    const Corvane::AssetID& AudioAsset() const { return audioAsset; }
    /// Sounds of non-main actors that play now, across all actors.
    static int CurSoundCount();

    void OnEventTriggered(const Engine::Ref<Engine::Transform>& source, const Engine::Ref<Engine::Transform>& target,
                          const Engine::AnimatorStateInfo& stateInfo) override;

    Corvane::AssetID audioAsset;
};

/// A step: its sound, a dust effect at the foot and a footprint on the walkable ground below it.
class ActorTriggerFootstep final : public ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerFootstep>& type);

    const Engine::Ref<Engine::Transform>& FootNode() const { return footNode; }
    const Engine::Ref<Corvane::Footprint>& FootPrint() const { return footprint; }
    const Engine::Ref<Corvane::EffectControl>& FootStepDust() const { return footsetpDust; }
    const Corvane::AssetID& AudioAsset() const { return audioAsset; }

    void OnEventTriggered(const Engine::Ref<Engine::Transform>& source, const Engine::Ref<Engine::Transform>& target,
                          const Engine::AnimatorStateInfo& stateInfo) override;

    Engine::Ref<Engine::Transform> footNode;
    Engine::Ref<Corvane::Footprint> footprint;
    Engine::Ref<Corvane::EffectControl> footsetpDust;
    Corvane::AssetID audioAsset;
};

/// Slows the whole game's time for a while of unscaled time. The time scale is one global value: the latest halt
/// sets it, and any halt that runs out puts it back to 1.
class ActorTriggerHalt final : public ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerHalt>& type);

    float HaltTime() const { return haltTime; }
    float SlowDown() const { return slowDown; }
    float LeftTime() const { return leftTime; }

    /// A begun halt counts down whether or not the trigger is still enabled.
    void Update() override;
    void OnEventTriggered(const Engine::Ref<Engine::Transform>& source, const Engine::Ref<Engine::Transform>& target,
                          const Engine::AnimatorStateInfo& stateInfo) override;
    /// Time scale 1, and no halt running.
    void Reset();

    float haltTime = 0.0f;  ///< Unscaled seconds.
    float slowDown = 0.0f;  ///< The time scale while halting.
    float leftTime = -1.0f;
};

/// Tints every wrapped renderer of the scene and the main camera's vertical fog: fade in, hold, fade out. One tint
/// at a time across all actors.
class ActorTriggerSceneFade final : public ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerSceneFade>& type);

    static constexpr int kMainColorBit = 0;  ///< ENABLE_MAIN_COLOR: map and actor shaders.
    static constexpr int kTintColorBit = 1;  ///< ENABLE_TINT_COLOR: effect shaders.

    const Engine::Color& Color() const { return color; }
    float FadeIn() const { return fadeIn; }
    float Hold() const { return hold; }
    float FadeOut() const { return fadeOut; }
    /// A tint of some actor is running.
    static bool IsFading();
    bool IsRunning() const { return fadeInTime >= 0.0f || holdTime >= 0.0f || fadeOutTime >= 0.0f; }

    /// A begun tint runs to its end whether or not the trigger is still enabled.
    void Update() override;
    void OnEventTriggered(const Engine::Ref<Engine::Transform>& source, const Engine::Ref<Engine::Transform>& target,
                          const Engine::AnimatorStateInfo& stateInfo) override;
    /// Ends a running tint at once: the scene and the fog get their own colours back.
    void Abort();

    Engine::Color color{0.0f, 0.0f, 0.0f, 0.5f};
    float fadeIn = 0.5f;
    float hold = 1.5f;
    float fadeOut = 0.5f;
    float fadeInTime = -1.0f;
    float holdTime = -1.0f;
    float fadeOutTime = -1.0f;
    Engine::Color fadeColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Ref<Corvane::VerticalFog> verticalFog;
    Engine::Color verticalFogColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void TintOn();
    void TintOff();
    void ApplyColor() const;
};

/// Reacts to its event by looking at the main camera only: the shake itself is not part of the game.
class ActorTriggerCameraShake final : public ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerCameraShake>& type);

    float Duration() const { return duration; }
    const Engine::Vector3& Intensity() const { return intensity; }
    const Engine::Curve& Damper() const { return damper; }

    void OnEventTriggered(const Engine::Ref<Engine::Transform>& source, const Engine::Ref<Engine::Transform>& target,
                          const Engine::AnimatorStateInfo& stateInfo) override;

    float duration = 0.25f;
    Engine::Vector3 intensity{0.0f, 0.25f, 0.25f};
    Engine::Curve damper = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
};

/// Reacts to its event by finding the main camera's follow camera; the field of view does not change.
class ActorTriggerCameraFOV final : public ActorTriggerBase {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggerCameraFOV>& type);

    float FiledOfView() const { return filedOfView; }
    float Duration() const { return duration; }

    void OnEventTriggered(const Engine::Ref<Engine::Transform>& source, const Engine::Ref<Engine::Transform>& target,
                          const Engine::AnimatorStateInfo& stateInfo) override;

    float filedOfView = -5.0f;
    float duration = 0.5f;
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<CameraFollow> cameraFollow;
    float fadeTime = 0.0f;
};

/// Turns the named animation events of the actor's animator into presentation (effects, sounds, footsteps, slow
/// motion, scene tints) with no script involved. Scripts reach it through ActorController.
class ActorTriggers final : public Engine::Component, public IActorTarget {
public:
    static void Describe(Engine::TypeBuilder<ActorTriggers>& type);

    const std::vector<ActorTriggerEffect>& Effects() const { return effects; }
    const std::vector<ActorTriggerHalt>& Halts() const { return halts; }
    const std::vector<ActorTriggerSound>& Sounds() const { return sounds; }
    const std::vector<ActorTriggerCameraShake>& CameraShakes() const { return cameraShakes; }
    const std::vector<ActorTriggerCameraFOV>& CameraFOVs() const { return cameraFOVs; }
    const std::vector<ActorTriggerSceneFade>& SceneFades() const { return sceneFades; }
    const std::vector<ActorTriggerFootstep>& FootSteps() const { return footsteps; }

    Engine::Ref<Engine::Transform> Target() const override { return target; }
    void SetTarget(const Engine::Ref<Engine::Transform>& node) { target = node; }

    bool EnableEffect() const { return enableEffect; }
    void SetEnableEffect(bool value);
    bool EnableHalt() const { return enableHalt; }
    void SetEnableHalt(bool value);
    bool EnableCameraShake() const { return enableCameraShake; }
    void SetEnableCameraShake(bool value);
    bool EnableCameraFOV() const { return enableCamera; }
    void SetEnableCameraFOV(bool value);
    bool EnableSceneFade() const { return enableSceneFade; }
    void SetEnableSceneFade(bool value);
    bool EnableFootsteps() const { return enableFootsteps; }
    void SetEnableFootsteps(bool value);

    void StopEffects();
    /// The trigger at `index` of `list`, or none.
    ActorTriggerBase* Find(TriggerList list, size_t index);

    std::vector<ActorTriggerEffect> effects;
    std::vector<ActorTriggerHalt> halts;
    std::vector<ActorTriggerSound> sounds;
    std::vector<ActorTriggerCameraShake> cameraShakes;
    std::vector<ActorTriggerCameraFOV> cameraFOVs;
    std::vector<ActorTriggerSceneFade> sceneFades;
    std::vector<ActorTriggerFootstep> footsteps;
    bool enableEffect = true;
    bool enableHalt = true;
    bool enableCameraShake = true;
    bool enableCamera = true;
    bool enableSceneFade = true;
    bool enableFootsteps = true;
    Engine::Ref<Engine::Transform> target;

private:
    friend class ActorTriggerHalt;
    friend class ActorTriggerSceneFade;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Joins the actors stepped each frame, while a halt or a tint of it runs.
    void MarkBusy();
    static void StepBusy();
    void Step();
    bool HasWork() const;

    /// Where one event name leads: the triggers listening for it (an effect's stop event stops that effect), in
    /// the order of the lists, behind one listener on the dispatcher.
    struct TriggerRoute {
        TriggerList list;
        uint32_t index;
        bool stop;
    };
    struct EventRoutes {
        std::string eventName;
        std::vector<TriggerRoute> triggers;
        Corvane::SignalHandle handle;
    };

    void OnRoutedEvent(const Engine::Ref<ActorTriggers>& self, size_t slot, const Engine::AnimatorStateInfo& stateInfo);

    std::vector<EventRoutes> eventRoutes;
    bool busy = false;

    template <class Trigger>
    static void SetGroup(bool& flag, bool value, std::vector<Trigger>& triggers);
};

}  // namespace Game
