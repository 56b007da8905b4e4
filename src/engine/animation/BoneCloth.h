#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

/// A bone chain that springs after the animators: the bones below `root` (its own object's by default) trail
/// behind as their carrier moves, pulled back towards their rest pose and kept at their lengths. Switched off, the
/// bones go back to their rest pose and hold it.
class BoneCloth final : public Component {
public:
    static void Describe(TypeBuilder<BoneCloth>& type);

    /// Late updates of a lower priority, which seat a model where it belongs this frame, come first.
    static constexpr int kPriority = 30;

    Ref<Transform> root;
    float stiffness = 0.1f;               ///< The share of the way back to the rest pose taken each step, from 0 to 1.
    float damping = 0.1f;                 ///< The share of the speed lost each step, from 0 to 1.
    Vector3 gravity{0.0f, -9.81f, 0.0f};  ///< Metres per second squared, in world space.

private:
    /// One bone of the chain, with its spring's state.
    struct Particle {
        Ref<Transform> bone;
        int parent;              ///< Index of the particle of the parent bone; -1 for the root.
        float length;            ///< To the parent bone.
        Quaternion animated;     ///< Local: its rest pose, or what an animator gave it last.
        Quaternion written;      ///< Local: what the spring gave it last.
        Vector3 position{0.0f};  ///< World.
        Vector3 previous{0.0f};
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void Gather(Transform& bone, int parent);
    /// Puts each bone back in its animated pose, taking a new one from whoever wrote it since the last step.
    void Unbend();

    std::vector<Particle> particles;
};

}  // namespace Engine
