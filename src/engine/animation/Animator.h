#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class AnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

/// What a layer plays, as an animator reports it.
struct AnimatorStateInfo {
    static void Describe(TypeBuilder<AnimatorStateInfo>& type);

    /// The state's own name, or its layer's name and its own joined by ".".
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;

    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0.0f;   ///< 1 per length played; it goes on growing as a looping state plays on.
    float length = 0.0f;           ///< Seconds of one pass at the state's speed.
    float speed = 1.0f;            ///< The state's own speed.
    float speedMultiplier = 1.0f;  ///< The value of its speed parameter.
    bool loop = false;
};

/// Implemented by components that hear the events of the clips that their object's animator plays.
class AnimationEventListener {
public:
    virtual ~AnimationEventListener() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event, const AnimatorStateInfo& state) = 0;
};

/// Plays a controller's state machines on the transforms below its object: each layer plays a state, or
/// cross-fades between two, and the layers are blended by weight over the first. It steps once a frame, after the
/// updates and routines, by the scaled frame time.
class Animator final : public Component {
public:
    static void Describe(TypeBuilder<Animator>& type);

    /// The number that stands for a name of a parameter, state, layer or tag.
    static int StringToHash(std::string_view name);

    Animator();
    ~Animator() override;

    const Ref<RuntimeAnimatorController>& RuntimeController() const { return controller; }
    void SetRuntimeController(const Ref<RuntimeAnimatorController>& value);

    /// Whether it has machines to play. Enabling it again starts them afresh: parameters and states as at first.
    bool IsInitialized() const { return machines != nullptr; }

    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    float speed = 1.0f;  ///< Multiplies the frame time.

    /// Told before each step, while a culling mode is set, whether a camera drew one of the renderers at or below
    /// it in the last frame. While nobody sees it, CullUpdateTransforms moves the machines on without posing, and
    /// CullCompletely stops.
    void SetVisible(bool value) { visible = value; }

    // Parameters, by name or by hash. An unknown one, or one of another type, logs a warning and is left alone.
    float GetFloat(int id) const;
    void SetFloat(int id, float value);
    int GetInteger(int id) const;
    void SetInteger(int id, int value);
    bool GetBool(int id) const;
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    int ParameterCount() const;
    std::vector<AnimatorControllerParameter> Parameters() const;

    int LayerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// What a cross-fade leads to; all zero outside one.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    /// Switches at the next step to a state, by name or hash, at a normalised time; a layer of -1 is the first
    /// that has the state. The default time, minus infinity, keeps the time when the state plays already, else 0.
    void Play(int stateHash, int layer = -1, float normalizedTime = -kInfinity);
    void Play(std::string_view state, int layer = -1, float normalizedTime = -kInfinity) {
        Play(StringToHash(state), layer, normalizedTime);
    }

    /// Fades at the next step into a state over a duration in the current state's normalised time, or in seconds.
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedOffset = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float normalizedOffset = 0.0f);

    /// Steps the machines and poses now, by `deltaTime` seconds before `speed`.
    void Update(float deltaTime);

    /// Finds the transforms again, after the hierarchy changed.
    void Rebind();

    /// This animator's copies of the behaviours of type T, in the order of layers and states.
    template <class T>
    std::vector<std::shared_ptr<T>> GetBehaviours() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& layer : behaviours) {
            for (const auto& state : layer) {
                for (const auto& behaviour : state) {
                    if (auto match = std::dynamic_pointer_cast<T>(behaviour)) {
                        found.push_back(std::move(match));
                    }
                }
            }
        }
        return found;
    }

private:
    friend class AnimationWorld;

    struct Value {
        float number = 0.0f;
        int integer = 0;
        bool flag = false;
    };

    struct Playing {
        int state = -1;
        float time = 0.0f;  ///< Normalised.
        float before = 0.0f;
        bool fresh = true;  ///< Has not stepped yet: its events may fire at its very start.
    };

    struct Request {
        int state;
        float time;
        float fade;  ///< Below 0 for a switch.
        bool fixed;
    };

    struct LayerRun {
        Playing current;
        Playing next;
        bool fading = false;
        float fadeTime = 0.0f;
        float fadeLength = 0.0f;  ///< Seconds.
        float weight = 0.0f;
        std::optional<Request> request;
        bool entered = false;  ///< The first state has had its enter callbacks.
    };

    /// What a state's names come to, worked out when the machines are bound.
    struct StateKeys {
        int shortName;
        int fullPath;
        int tag;
        int speedParameter;  ///< Index of its float parameter, or -1.
    };

    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        uint8_t parts = 0;  ///< Bits for position, rotation and scale.
    };

    void OnEnable() override;
    void OnDisable() override;

    void Bind();
    void Unbind();

    /// The index of a parameter of that hash and type, or -1 with a warning.
    int ParameterOf(int id, AnimatorControllerParameterType type, bool triggerToo = false) const;
    int StateIndex(int layer, int hash) const;
    const AnimatorState& StateOf(int layer, int state) const;
    Ref<AnimationClip> ClipOf(int layer, int state) const;
    float LengthOf(int layer, int state) const;
    float SpeedOf(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, const Playing& playing) const;

    void StepLayer(int layer, float seconds);
    void TakeRequest(int layer);
    void Advance(int layer, Playing& playing, float seconds);
    bool Passes(const AnimatorStateTransition& transition, int layer) const;
    void ConsumeTriggers(const AnimatorStateTransition& transition);
    void ChooseTransition(int layer);
    void BeginFade(int layer, int state, float offset, float seconds);
    void FinishFade(int layer);
    /// Calls `call` on each behaviour of a state, and stops when a behaviour binds the machines again.
    template <class Call>
    void EachBehaviour(int layer, int state, Call&& call);
    void Enter(int layer, const Playing& playing);
    void Exit(int layer, const Playing& playing);
    void FireEvents(int layer, const Playing& playing);

    /// Bone slots of a clip's bones, found on first use.
    const std::vector<int>& SlotsOf(const AnimationClip& clip);
    void SampleInto(int layer, const Playing& playing, std::vector<Pose>& into);
    void PoseAndWrite();

    Ref<RuntimeAnimatorController> controller;
    const AnimatorController* machines = nullptr;
    std::vector<Value> values;
    std::unordered_map<int, int> parameterIndex;
    std::vector<LayerRun> layers;
    std::vector<std::vector<StateKeys>> keys;
    uint32_t bindings = 0;  ///< Counts Bind and Unbind.
    std::vector<std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>>> behaviours;
    std::vector<Ref<Transform>> bones;
    std::unordered_map<std::string, int> slotOfPath;
    std::unordered_map<int32_t, std::vector<int>> clipSlots;  ///< By the clip's instance id.
    std::vector<Pose> poses;
    std::vector<Pose> layerPoses;
    std::vector<Pose> fadePoses;
    bool visible = true;
    bool listed = false;
};

}  // namespace Engine
