#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// A box that cuts its place out of the navigation meshes while it is enabled, as a wall that comes and goes. It
/// turns with its object about the vertical axis only; moving it cuts again at its new place.
class NavMeshObstacle final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshObstacle>& type);

    ~NavMeshObstacle() override;

    /// In the object's own space.
    const Vector3& Center() const { return center; }
    void SetCenter(const Vector3& value);
    const Vector3& Size() const { return size; }
    void SetSize(const Vector3& value);

    /// Only a carving obstacle changes the meshes; without agents to steer around it, one that does not carve has
    /// no effect.
    bool Carving() const { return carving; }
    void SetCarving(bool value);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformChanged() override;

    /// Cuts again where it stands now.
    void Refresh();
    void Withdraw();

    Vector3 center = kZero;
    Vector3 size = kOne;
    bool carving = false;
    bool running = false;
    bool refreshPending = false;
    uint64_t obstacle = 0;
};

}  // namespace Engine
