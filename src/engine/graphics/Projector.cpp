/*
 * Keeps the lists of enabled projectors and reflection probes, and works out the matrices of the
 * former and the choice among the latter. Components add themselves to a shared list when enabled
 * and remove themselves when disabled, so the lists hold plain pointers in the order of enabling.
 * Matrices, planes and boxes are computed afresh from the transform and fields at each call.
 */
#include "engine/graphics/Projector.h"

#include "engine/base/Service.h"
#include "engine/graphics/Texture.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

struct ProjectorList {
    std::vector<Projector*> projectors;
};

struct ProbeList {
    std::vector<ReflectionProbe*> probes;
};

}  // namespace

void Projector::Describe(TypeBuilder<Projector>& type) {
    type.Named("Engine.Projector").Base<Component>();
    type.Stored<&Projector::nearClipPlane>("nearClipPlane").Scripted();
    type.Stored<&Projector::farClipPlane>("farClipPlane").Scripted();
    type.Stored<&Projector::fieldOfView>("fieldOfView").Scripted();
    type.Stored<&Projector::aspectRatio>("aspectRatio").Scripted();
    type.Stored<&Projector::orthographic>("orthographic").Scripted();
    type.Stored<&Projector::orthographicSize>("orthographicSize").Scripted();
    type.Stored<&Projector::ignoreLayers>("ignoreLayers").Scripted();
    type.Stored<&Projector::material>("material").Scripted();
}

void Projector::OnEnable() {
    Service<ProjectorList>().projectors.push_back(this);
}

void Projector::OnDisable() {
    std::erase(Service<ProjectorList>().projectors, this);
}

// This is the live list, not a copy: enabling or disabling a projector while walking it
// invalidates the walk.
const std::vector<Projector*>& Projector::EnabledProjectors() {
    return Service<ProjectorList>().projectors;
}

Matrix4x4 Projector::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The inverse takes world space to the object's own, where forward is +z; the flip then turns
    // it to the -z that GL projections look along, so a point 5 ahead lands at z = -5. Unit scale
    // keeps the object's scale out of the frustum.
    return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) *
           Inverse(MakeTRS(transform.Position(), transform.Rotation(), Vector3(1.0f)));
}

Matrix4x4 Projector::ProjectionMatrix() const {
    if (orthographic) {
        // Both sizes are half extents: size 10 with aspect 2 spans -20 to 20 across and -10 to 10
        // up.
        const float width = orthographicSize * aspectRatio;
        return MakeOrtho(-width, width, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return MakePerspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
}

Matrix4x4 Projector::WorldToTexture() const {
    // Halves first, then shifts, so clip -1 becomes 0 and 1 becomes 1. In perspective the shift is
    // multiplied by w, so the range holds only after the divide by w.
    const Matrix4x4 toTexture =
        glm::translate(Matrix4x4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4x4(1.0f), Vector3(0.5f));
    return toTexture * ProjectionMatrix() * ViewMatrix();
}

FrustumPlanes Projector::Planes() const {
    return ExtractFrustumPlanes(ProjectionMatrix() * ViewMatrix());
}

void ReflectionProbe::Describe(TypeBuilder<ReflectionProbe>& type) {
    type.Named("Engine.ReflectionProbe").Base<Component>();
    type.Stored<&ReflectionProbe::size>("size").Scripted();
    type.Stored<&ReflectionProbe::center>("center").Scripted();
    type.Stored<&ReflectionProbe::intensity>("intensity").Scripted();
    type.Stored<&ReflectionProbe::importance>("importance").Scripted();
    type.Stored<&ReflectionProbe::blendDistance>("blendDistance").Scripted();
    type.Stored<&ReflectionProbe::boxProjection>("boxProjection").Scripted();
    type.Stored<&ReflectionProbe::bakedTexture>("bakedTexture").Scripted();
    type.Stored<&ReflectionProbe::customBakedTexture>("customBakedTexture").Scripted();
    type.Property<&ReflectionProbe::WorldBounds>("bounds");
}

void ReflectionProbe::OnEnable() {
    Service<ProbeList>().probes.push_back(this);
}

void ReflectionProbe::OnDisable() {
    std::erase(Service<ProbeList>().probes, this);
}

Bounds ReflectionProbe::WorldBounds() const {
    // Probes are boxes along the world axes, moved but not turned by their object.
    return Bounds::FromSize(GetTransform().Position() + center, size);
}

const std::vector<ReflectionProbe*>& ReflectionProbe::EnabledProbes() {
    return Service<ProbeList>().probes;
}

ReflectionProbe* ReflectionProbe::Choose(const Vector3& point) {
    ReflectionProbe* best = nullptr;
    float bestVolume = 0.0f;
    for (ReflectionProbe* probe : Service<ProbeList>().probes) {
        if (!probe->ProbeTexture() || !probe->WorldBounds().Contains(point)) {
            continue;
        }
        const float volume = probe->size.x * probe->size.y * probe->size.z;
        // Importance decides before size: at equal importance a 4x4x4 box (64) beats a 10x10x10
        // one (1000), but loses to it if the larger is more important. On a full tie the probe
        // enabled first stays, as the comparison is strict.
        if (!best || probe->importance > best->importance ||
            (probe->importance == best->importance && volume < bestVolume)) {
            best = probe;
            bestVolume = volume;
        }
    }
    return best;
}

}  // namespace Engine
