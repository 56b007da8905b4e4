#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace Corvane {

/// Sets a fixed group of parameters on an animator once it is ready.
class AnimatorParameterGroup final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnimatorParameterGroup>& type);

    /// One value, addressed by the hash of its name.
    struct Parameter {
        static void Describe(Engine::TypeBuilder<Parameter>& type);

        std::string Name;
        int32_t ID = 0;
        Engine::AnimatorControllerParameterType ParameterType = Engine::AnimatorControllerParameterType::Float;
        bool BooleanValue = false;
        int32_t IntegerValue = 0;
        float FloatValue = 0.0f;
    };

    const Engine::Ref<Engine::Animator>& GetAnimator() const { return animator; }

    /// A trigger is fired when its BooleanValue is set and reset when it is not.
    void SetParameters();

    Engine::Ref<Engine::Animator> animator;
    bool activeOnInitialize = true;
    std::vector<Parameter> parameters;

private:
    void OnStart() override;
};

/// Copies parameters from another animator to the one on its object every frame.
class AnimatorSynchronizer final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnimatorSynchronizer>& type);

    const Engine::Ref<Engine::Animator>& Source() const { return source; }
    void SetSource(const Engine::Ref<Engine::Animator>& value) { source = value; }

    Engine::Ref<Engine::Animator> source;
    std::vector<std::string> booleanParams;
    std::vector<std::string> integerParams;
    std::vector<std::string> floatParams;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Ref<Engine::Animator> animator;
    std::vector<int32_t> booleanParamKeys;
    std::vector<int32_t> integerParamKeys;
    std::vector<int32_t> floatParamKeys;
};

/// Resets triggers when its state begins and when it ends.
class AnimatorResetBehaviour final : public Engine::StateMachineBehaviour {
public:
    static void Describe(Engine::TypeBuilder<AnimatorResetBehaviour>& type);

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

    std::vector<std::string> enterResets;
    std::vector<std::string> exitResets;

private:
    std::vector<int32_t> enterResetKeys;
    std::vector<int32_t> exitResetKeys;
    bool enterHashed = false;
    bool exitHashed = false;
};

/// Keeps an animator's parameters and current states over a deactivation of its object, which would reset them.
/// Triggers are not kept.
class PreserveAnimatorOnDisable final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PreserveAnimatorOnDisable>& type);

private:
    struct AnimParam {
        Engine::AnimatorControllerParameterType Type;
        int32_t NameHash;
        double Data;  ///< Holds every integer value exactly, as a float could not.
    };

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::Animator> animator;
    std::vector<AnimParam> parameters;
    std::vector<int32_t> layerState;
};

/// Marks an animator for the authoring tools.
class AnimatorOptimizer final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AnimatorOptimizer>& type);
};

}  // namespace Corvane
