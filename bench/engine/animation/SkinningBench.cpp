/*
 * Times turning one second of looping motion into skinning matrices for 100 figures of 60 bones.
 * One side builds a clip, a controller and real transform hierarchies, then updates each animator
 * and reads its bones' world matrices; the other does the same sampling and chaining over flat
 * arrays. Both take their keys and inverse bind matrices from one shared `Motion`, and both depend
 * on a parent's index being lower than its children's.
 */
#include <array>
#include <cmath>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/Animator.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "support/Goal.h"

namespace {

using namespace Engine;

constexpr int kAnimators = 100;
constexpr int kBones = 60;
// 31 keys bound 30 intervals, so at 30 frames a second the clip lasts exactly one second.
constexpr int kFrames = 31;
constexpr float kStep = 1.0f / 60.0f;

// A binary tree laid out by index: bones 1 and 2 hang from 0, bone 5 from 2, bone 59 from 29.
// Every parent comes before its children, so one pass in index order always finds the parent
// ready.
int ParentOf(int bone) {
    return bone == 0 ? -1 : (bone - 1) / 2;
}

/// One second of motion for a tree of 60 bones, each turning and moving a little.
struct Motion {
    Motion() {
        for (int bone = 0; bone < kBones; ++bone) {
            for (int frame = 0; frame < kFrames; ++frame) {
                // The phase makes one full turn over the clip, so the last key matches the first
                // up to rounding and the loop closes without a jump. Adding the bone's index puts
                // neighbouring bones out of step.
                const float phase = static_cast<float>(frame) / (kFrames - 1) * 2.0f * kPi + static_cast<float>(bone);
                positions[bone][frame] = {0.1f * std::sin(phase), 0.3f, 0.05f * std::cos(phase)};
                rotations[bone][frame] = AngleAxis(20.0f * std::sin(phase), Normalized(Vector3(1, 0.5f, 0.2f)));
            }
            // The offset repeats every seven bones: bone 9 gives 9 % 7 = 2, so -0.6 on the y axis.
            inverseBind[bone] = MakeTRS({0, -0.3f * static_cast<float>(bone % 7), 0}, kNoRotation, kOne);
        }
    }

    std::array<std::array<Vector3, kFrames>, kBones> positions;
    std::array<std::array<Quaternion, kFrames>, kBones> rotations;
    std::array<Matrix4x4, kBones> inverseBind;
};

const Motion& TheMotion() {
    // Both benchmarks call this ahead of their loops, so building the keys is not timed.
    static const Motion motion;
    return motion;
}

/// Animators on their own skeletons, stepped and then read as skinning matrices.
void Ours(benchmark::State& state) {
    const Motion& motion = TheMotion();
    Runtime runtime({.frameStep = 0.02});
    RegisterAnimationTypes(Service<TypeRegistry>());
    const auto clip = Create<AnimationClip>();
    clip->frameRate = kFrames - 1;
    clip->loop = true;
    std::vector<std::string> paths(kBones);
    for (int bone = 0; bone < kBones; ++bone) {
        const int parent = ParentOf(bone);
        // The path lists the names from the first bone down, so bone 5 is "b0/b2/b5". These names
        // must agree with the objects created for each skeleton below, where bone 0 sits directly
        // under the figure.
        paths[bone] = (parent < 0 ? "" : paths[parent] + "/") + "b" + std::to_string(bone);
        ClipBone& curve = clip->bones.emplace_back();
        curve.path = paths[bone];
        curve.positions.assign(motion.positions[bone].begin(), motion.positions[bone].end());
        curve.rotations.assign(motion.rotations[bone].begin(), motion.rotations[bone].end());
    }
    const auto controller = Create<AnimatorController>();
    controller->layers.emplace_back().states.emplace_back().motion = clip;

    std::vector<Ref<Animator>> animators;
    std::vector<std::array<Transform*, kBones>> skeletons(kAnimators);
    for (int a = 0; a < kAnimators; ++a) {
        const auto root = GameObject::Create("figure");
        for (int bone = 0; bone < kBones; ++bone) {
            const int parent = ParentOf(bone);
            // The parent's slot was filled earlier in this same loop, as its index is lower.
            Transform& above = parent < 0 ? root->GetTransform() : *skeletons[a][parent];
            skeletons[a][bone] = &GameObject::Create("b" + std::to_string(bone), above)->GetTransform();
        }
        animators.push_back(root->AddComponent<Animator>([&](Animator& it) { it.SetRuntimeController(controller); }));
    }
    std::vector<Matrix4x4> skinning(static_cast<size_t>(kAnimators) * kBones);
    for (auto _ : state) {
        for (int a = 0; a < kAnimators; ++a) {
            // Each animator is advanced directly by a sixtieth of a second; the runtime itself is
            // not stepped in the timed loop.
            animators[a]->Update(kStep);
            for (int bone = 0; bone < kBones; ++bone) {
                // One row of 60 per animator: bone 5 of animator 2 lands at 125. Reading the world
                // matrix here makes the cost of chaining transforms part of the timing.
                skinning[static_cast<size_t>(a * kBones + bone)] =
                    skeletons[a][bone]->LocalToWorld() * motion.inverseBind[bone];
            }
        }
    }
    benchmark::DoNotOptimize(skinning.data());
}

/// One flat loop: sample each bone between two frames, chain it to its parent, apply the bind pose.
void Baseline(benchmark::State& state) {
    const Motion& motion = TheMotion();
    std::vector<float> times(kAnimators, 0.0f);
    // One skeleton's worth, reused for each animator: every entry is rewritten before a child
    // reads it.
    std::vector<Matrix4x4> world(kBones);
    std::vector<Matrix4x4> skinning(static_cast<size_t>(kAnimators) * kBones);
    for (auto _ : state) {
        for (int a = 0; a < kAnimators; ++a) {
            float& time = times[a];
            time = std::fmod(time + kStep, 1.0f);
            const float frame = time * (kFrames - 1);
            // A time of 0.55 gives frame 16.5, so keys 16 and 17 are blended with t = 0.5. The cap
            // at 29 keeps `first + 1` on the last key even if rounding brings the frame up to 30.
            const int first = std::min(static_cast<int>(frame), kFrames - 2);
            const float t = frame - static_cast<float>(first);
            for (int bone = 0; bone < kBones; ++bone) {
                const Vector3 position =
                    LerpUnclamped(motion.positions[bone][first], motion.positions[bone][first + 1], t);
                const Quaternion rotation = Slerp(motion.rotations[bone][first], motion.rotations[bone][first + 1], t);
                const Matrix4x4 local = MakeTRS(position, rotation, kOne);
                const int parent = ParentOf(bone);
                world[bone] = parent < 0 ? local : world[parent] * local;
                skinning[static_cast<size_t>(a * kBones + bone)] = world[bone] * motion.inverseBind[bone];
            }
        }
    }
    // Makes the results count as used, so that the compiler cannot drop the work.
    benchmark::DoNotOptimize(skinning.data());
}

const Bench::Goal kSkinning("100 animators of 60 bones to skinning matrices", &Ours, &Baseline, 2.0);

}  // namespace
