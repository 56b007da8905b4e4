#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// Runs the wrappers' culling pass for the camera on its object: before the camera culls, and undoes it once the
/// camera has drawn.
class CullingCamera final : public Engine::Component, public Engine::CameraListener {
public:
    static void Describe(Engine::TypeBuilder<CullingCamera>& type);

private:
    void OnCreate() override;
    void OnCameraPreCull(Engine::Camera& camera) override;
    void OnCameraPostRender(Engine::Camera& camera) override;

    Engine::Ref<Engine::Camera> cullCamera;
    std::array<Engine::Plane, 6> planes{};
    bool culled = false;
};

}  // namespace Corvane
