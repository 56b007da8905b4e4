#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Component.h"

namespace pxv {

/// Keeps its object facing a camera: the one it is given each frame, and each camera about to draw it.
class Billboard final : public Engine::Component, public Engine::WillRenderListener {
public:
    static void Describe(Engine::TypeBuilder<Billboard>& type);

    enum class Axis { up = 0, billboard = 1 };

    /// The forward direction that faces the camera; upright in `up` mode.
    static Engine::Vector3 GetAxis(Axis refAxis, const Engine::Camera& c);

    Axis axis = Axis::up;
    Engine::Ref<Engine::Camera> cam;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnWillRenderObject(Engine::Camera& camera) override;

    void Face(const Engine::Camera& camera);

    Engine::Ref<Engine::Renderer> listened;
};

}  // namespace pxv

namespace Corvane {

/// Turns its object to look at a target after all per-frame work.
class LookTarget final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LookTarget>& type);

    Engine::Ref<Engine::Transform> target;

private:
    void OnLateUpdate() override;
};

/// Marks a template placed inside another.
class NestedPrefab final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NestedPrefab>& type);
};

}  // namespace Corvane
