/*
 * Keeps one carving box in the NavigationWorld in step with its component. A new setting or
 * enabled state takes effect at once through Refresh or Withdraw, while a moved transform waits
 * for a deferred call. `obstacle` holds the id of the box, with 0 for none.
 */
#include "engine/navigation/NavMeshObstacle.h"

#include "engine/navigation/NavigationWorld.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace Engine {

void NavMeshObstacle::Describe(TypeBuilder<NavMeshObstacle>& type) {
    type.Named("Engine.AI.NavMeshObstacle").Base<Component>();
    type.Stored<&NavMeshObstacle::center>("center");
    type.Property<&NavMeshObstacle::Center, &NavMeshObstacle::SetCenter>("center");
    type.Stored<&NavMeshObstacle::size>("size");
    type.Property<&NavMeshObstacle::Size, &NavMeshObstacle::SetSize>("size");
    type.Stored<&NavMeshObstacle::carving>("carving");
    type.Property<&NavMeshObstacle::Carving, &NavMeshObstacle::SetCarving>("carving");
}

NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::SetCenter(const Vector3& value) {
    if (IsFinite(value)) {
        center = value;
        Refresh();
    }
}

void NavMeshObstacle::SetSize(const Vector3& value) {
    if (IsFinite(value)) {
        size = glm::abs(value);
        Refresh();
    }
}

void NavMeshObstacle::SetCarving(bool value) {
    carving = value;
    Refresh();
}

void NavMeshObstacle::OnCreate() {
    WatchTransform();
}

void NavMeshObstacle::OnEnable() {
    running = true;
    Refresh();
}

void NavMeshObstacle::OnDisable() {
    running = false;
    Withdraw();
}

void NavMeshObstacle::OnTransformChanged() {
    // No transform may be read in the middle of a change: cut again at the next query.
    if (obstacle != 0 && !refreshPending) {
        // One deferred call covers all the moves made before it runs. The component may be gone or
        // disabled by then: the Ref is tested, and Refresh adds nothing unless `running` is set.
        refreshPending = true;
        Service<NavigationWorld>().Defer([self = Ref<NavMeshObstacle>(this)] {
            if (self) {
                self->refreshPending = false;
                self->Refresh();
            }
        });
    }
}

void NavMeshObstacle::Withdraw() {
    if (obstacle != 0) {
        // The id is zeroed in the same step, so a second withdrawal does nothing.
        Service<NavigationWorld>().RemoveObstacle(std::exchange(obstacle, 0));
    }
}

void NavMeshObstacle::Refresh() {
    Withdraw();
    if (!carving || !running) {
        return;
    }
    const Transform& transform = GetTransform();
    const Vector3 forward = transform.Forward();
    // Only the heading is kept: a forward of (1, 0, 0) gives a yaw of 90 degrees, and tilt is
    // dropped.
    const float yaw = std::atan2(forward.x, forward.z);
    const Vector3 scale = glm::abs(transform.LossyScale());
    // The box is passed as half sizes: 2 m at scale 3 gives 3.
    obstacle = Service<NavigationWorld>().AddObstacle(transform.TransformPoint(center), size * scale * 0.5f, yaw);
    // Reading the matrix asks for the next change notice.
    (void)transform.LocalToWorld();
}

}  // namespace Engine
