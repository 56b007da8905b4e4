/*
 * Simulates a hierarchy of bones as particles on springs and turns the bones to follow them.
 * Enabling flattens the hierarchy into a list with parents ahead of children, an order both passes
 * of the late update depend on. Each update restores the animated pose, moves the particles, then
 * rotates the bones; disabling restores the pose before dropping the list.
 */
#include "engine/animation/BoneCloth.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Time.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Registers a float member as a property kept within 0 to 1: setting 1.5 stores 1. NaN has to be
// refused first, since clamping cannot bring it into range. Direct writes to the member bypass
// this, so OnLateUpdate clamps again.
template <auto kMember>
void ShareField(TypeBuilder<BoneCloth>& type, const char* name) {
    type.Property(
        name, [](const BoneCloth& cloth) { return cloth.*kMember; },
        [](BoneCloth& cloth, float value) {
            if (!std::isfinite(value)) {
                Throw("{} must be finite", value);
            }
            cloth.*kMember = std::clamp(value, 0.0f, 1.0f);
        });
}

}  // namespace

void BoneCloth::Describe(TypeBuilder<BoneCloth>& type) {
    type.Named("Engine.BoneCloth").Base<Component>().Priority(kPriority);
    type.Stored<&BoneCloth::root>("root");
    type.Stored<&BoneCloth::stiffness>("stiffness");
    type.Stored<&BoneCloth::damping>("damping");
    type.Stored<&BoneCloth::gravity>("gravity");
    ShareField<&BoneCloth::stiffness>(type, "stiffness");
    ShareField<&BoneCloth::damping>(type, "damping");
}

void BoneCloth::OnEnable() {
    particles.clear();
    Gather(root ? *root : GetTransform(), -1);
}

// Adds the bone before its children, so a parent's index is lower than theirs. A root with
// children A and B, where A has a child A1, is stored as root 0, A 1, A1 2, B 3, with parents -1,
// 0, 1, 0.
void BoneCloth::Gather(Transform& bone, int parent) {
    const int index = static_cast<int>(particles.size());
    const float length =
        parent < 0 ? 0.0f : glm::length(bone.Position() - particles[static_cast<size_t>(parent)].bone->Position());
    const Quaternion pose = bone.LocalRotation();
    // Equal positions mean no starting speed; equal rotations mean the first Unbend sees no
    // foreign write.
    particles.push_back({&bone, parent, length, pose, pose, bone.Position(), bone.Position()});
    for (Transform* child : bone.Children()) {
        Gather(*child, index);
    }
}

void BoneCloth::OnDisable() {
    Unbend();
    particles.clear();
}

void BoneCloth::Unbend() {
    for (Particle& particle : particles) {
        if (const Ref<Transform>& bone = particle.bone) {
            // A rotation other than the one last written here came from someone else and becomes
            // the new pose. Without this test the spring's own bend would be taken for animation
            // and pile up.
            if (bone->LocalRotation() != particle.written) {
                particle.animated = bone->LocalRotation();
            }
            bone->SetLocalRotation(particle.animated);
            particle.written = bone->LocalRotation();
        }
    }
}

void BoneCloth::OnLateUpdate() {
    if (particles.empty() || !particles[0].bone) {
        return;
    }
    const float seconds = Time::DeltaTime();
    // Each bone starts from where it would hang without the spring.
    Unbend();
    particles[0].position = particles[0].bone->Position();
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    const float pull = std::clamp(stiffness, 0.0f, 1.0f);
    for (size_t i = 1; i < particles.size(); ++i) {
        Particle& particle = particles[i];
        const Particle& parent = particles[static_cast<size_t>(particle.parent)];
        if (!particle.bone) {
            continue;
        }
        const Vector3 rest = particle.bone->Position();
        const Vector3 velocity = (particle.position - particle.previous) * keep;
        particle.previous = particle.position;
        // Verlet step: speed is implied by the last two positions. At 0.02 seconds, default
        // gravity adds about -0.0039 to y.
        Vector3 moved = particle.position + velocity + gravity * (seconds * seconds);
        moved += (rest - moved) * pull;
        // Held at its length from where its parent went.
        const Vector3 offset = moved - parent.position;
        const float distance = glm::length(offset);
        // With length 0.5, an offset of 2 is scaled by 0.25. A near-zero offset has no direction,
        // hence the rest position.
        moved = distance > 1e-6f ? parent.position + offset * (particle.length / distance) : rest;
        particle.position = IsFinite(moved) ? moved : rest;
        if (!IsFinite(particle.previous)) {
            particle.previous = particle.position;
        }
    }
    // Parents before children: each turns so that its first bone below points where that bone's particle went.
    for (size_t i = 1; i < particles.size(); ++i) {
        const Particle& particle = particles[i];
        Particle& parent = particles[static_cast<size_t>(particle.parent)];
        if (!particle.bone || !parent.bone || parent.bone->Children().empty() ||
            parent.bone->Children().front() != particle.bone.Get()) {
            continue;
        }
        Transform& pivot = *parent.bone;
        const Vector3 from = particle.bone->Position() - pivot.Position();
        const Vector3 to = particle.position - pivot.Position();
        if (SqrMagnitude(from) > 1e-12f && SqrMagnitude(to) > 1e-12f) {
            pivot.SetRotation(FromToRotation(from, to) * pivot.Rotation());
        }
        // Recorded even when no turn was made, so the next Unbend recognises this rotation as the
        // spring's.
        parent.written = pivot.LocalRotation();
    }
}

}  // namespace Engine
