#pragma once

#include <string>
#include <vector>

#include "engine/object/Asset.h"

namespace Engine {

/// A named moment of a clip, told to the AnimationEventListener components of the animator's object.
struct AnimationEvent {
    static void Describe(TypeBuilder<AnimationEvent>& type);

    float time = 0.0f;  ///< Seconds from the clip's start.
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

/// The samples of one bone: each list is empty, or holds one value per frame of the clip.
struct ClipBone {
    static void Describe(TypeBuilder<ClipBone>& type);

    std::string path;  ///< From the animator's object down, names joined by "/"; empty for the object itself.
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    std::vector<Vector3> scales;
};

/// Local poses of bones sampled at a fixed rate, and events along the way.
class AnimationClip final : public Asset {
public:
    static void Describe(TypeBuilder<AnimationClip>& type);

    /// Seconds: the time of the last frame.
    float Length() const;
    int FrameCount() const;

    /// The pose of one bone at a time in seconds, clamped to the clip, between the two nearest frames. A list
    /// that the bone lacks leaves its value alone.
    void Sample(const ClipBone& bone, float time, Vector3& position, Quaternion& rotation, Vector3& scale) const;

    float frameRate = 30.0f;
    bool loop = false;  ///< Whether states that play it wrap around.
    std::vector<ClipBone> bones;
    std::vector<AnimationEvent> events;  ///< In the order of their times.
};

}  // namespace Engine
