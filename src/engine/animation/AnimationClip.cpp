/*
 * Samples bone poses stored at a fixed frame rate and describes clips, their bones and their
 * events to the type system. Length follows from the longest list of samples and the rate, and
 * Sample turns a time in seconds into two neighbouring frames and a blend weight. Wrapping the
 * time of a looping clip is left to the caller.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/object/TypeBuilder.h"

namespace Engine {

void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& type) {
    type.Named("Engine.AnimationEvent");
    type.Constructor<>();
    type.Stored<&AnimationEvent::time>("time").Scripted();
    type.Stored<&AnimationEvent::functionName>("functionName").Scripted();
    type.Stored<&AnimationEvent::stringParameter>("stringParameter").Scripted();
    type.Stored<&AnimationEvent::floatParameter>("floatParameter").Scripted();
    type.Stored<&AnimationEvent::intParameter>("intParameter").Scripted();
}

void ClipBone::Describe(TypeBuilder<ClipBone>& type) {
    type.Named("Engine.AnimationClipBone");
    type.Stored<&ClipBone::path>("path");
    type.Stored<&ClipBone::positions>("positions");
    type.Stored<&ClipBone::rotations>("rotations");
    type.Stored<&ClipBone::scales>("scales");
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Named("Engine.AnimationClip").Base<Asset>();
    type.Stored<&AnimationClip::frameRate>("frameRate");
    type.Stored<&AnimationClip::loop>("loop");
    type.Stored<&AnimationClip::bones>("bones");
    type.Stored<&AnimationClip::events>("events");
    type.Property<&AnimationClip::Length>("length");
    type.Property<&AnimationClip::frameRate>("frameRate");
    type.Property<&AnimationClip::loop>("isLooping");
    type.Property<&AnimationClip::events>("events");
}

// The longest list decides, as a bone may lack some of its three.
int AnimationClip::FrameCount() const {
    size_t frames = 0;
    for (const ClipBone& bone : bones) {
        frames = std::max({frames, bone.positions.size(), bone.rotations.size(), bone.scales.size()});
    }
    return static_cast<int>(frames);
}

float AnimationClip::Length() const {
    const int frames = FrameCount();
    // Frames mark points and not spans: 31 frames at 30 per second last 30 / 30 = 1 second, and a
    // single frame lasts 0.
    return frames > 1 && frameRate > 0.0f ? static_cast<float>(frames - 1) / frameRate : 0.0f;
}

void AnimationClip::Sample(const ClipBone& bone, float time, Vector3& position, Quaternion& rotation,
                           Vector3& scale) const {
    // Negative times fall on frame 0, and so do non-finite ones, which could not be turned into an
    // index.
    const float frame = frameRate > 0.0f && std::isfinite(time) ? std::max(time, 0.0f) * frameRate : 0.0f;
    // Needs a count of at least 1, or count - 1 would wrap around. Of 10 values, frame 2.25 gives
    // 2, 3 and a weight of 0.25; frame 12 gives 9 and 9, the last value.
    const auto at = [frame](size_t count, size_t& first, size_t& second) {
        first = std::min(static_cast<size_t>(frame), count - 1);
        second = std::min(first + 1, count - 1);
        return std::clamp(frame - static_cast<float>(first), 0.0f, 1.0f);
    };
    size_t first = 0;
    size_t second = 0;
    if (!bone.positions.empty()) {
        const float t = at(bone.positions.size(), first, second);
        position = LerpUnclamped(bone.positions[first], bone.positions[second], t);
    }
    if (!bone.rotations.empty()) {
        const float t = at(bone.rotations.size(), first, second);
        rotation = Slerp(bone.rotations[first], bone.rotations[second], t);
    }
    if (!bone.scales.empty()) {
        const float t = at(bone.scales.size(), first, second);
        scale = LerpUnclamped(bone.scales[first], bone.scales[second], t);
    }
}

}  // namespace Engine
