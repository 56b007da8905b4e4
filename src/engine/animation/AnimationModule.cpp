/*
 * Registers the animation types, from clips and state machines to the animator, the legacy player
 * and bone cloth. Classes such as Animator give their names in their own Describe, while the names
 * of the enums and their values are spelled out here.
 */
#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BoneCloth.h"
#include "engine/object/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& types) {
    types.Add<AnimationEvent, ClipBone, AnimationClip, StateMachineBehaviour, AnimatorControllerParameter,
              AnimatorCondition, AnimatorStateTransition, AnimatorState, AnimatorControllerLayer,
              RuntimeAnimatorController, AnimatorController, AnimationClipOverride, AnimatorOverrideController,
              AnimatorStateInfo, Animator, AnimationState, Animation, BoneCloth>();
    // In Animator::Update, CullUpdateTransforms still steps the layers of an unseen object but
    // writes no pose, and CullCompletely leaves out both.
    types.AddEnum<AnimatorCullingMode>("Engine.AnimatorCullingMode",
                                       {{"AlwaysAnimate", AnimatorCullingMode::AlwaysAnimate},
                                        {"CullUpdateTransforms", AnimatorCullingMode::CullUpdateTransforms},
                                        {"CullCompletely", AnimatorCullingMode::CullCompletely}});
    // Animator keeps bools and triggers in the same kind of flag; the difference is that a taken
    // transition lowers a trigger.
    types.AddEnum<AnimatorControllerParameterType>("Engine.AnimatorControllerParameterType",
                                                   {{"Float", AnimatorControllerParameterType::Float},
                                                    {"Int", AnimatorControllerParameterType::Int},
                                                    {"Bool", AnimatorControllerParameterType::Bool},
                                                    {"Trigger", AnimatorControllerParameterType::Trigger}});
    // If and IfNot test a parameter's flag, and the other four compare its number with the
    // condition's threshold.
    types.AddEnum<AnimatorConditionMode>("Engine.AnimatorConditionMode",
                                         {{"If", AnimatorConditionMode::If},
                                          {"IfNot", AnimatorConditionMode::IfNot},
                                          {"Greater", AnimatorConditionMode::Greater},
                                          {"Less", AnimatorConditionMode::Less},
                                          {"Equals", AnimatorConditionMode::Equals},
                                          {"NotEqual", AnimatorConditionMode::NotEqual}});
}

}  // namespace Engine
