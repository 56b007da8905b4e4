#pragma once

#include <cstdint>
#include <functional>

#include "render/world/culling/BoundsCullings.h"

namespace SrpEngine {

/// A scene object's box in the scene-object bounds culling, with a callback told when the box comes into the main
/// camera's view (true) or leaves it (false). Made unregistered; it unregisters itself when destroyed.
class SrpSceneObj final : public ICulling {
public:
    SrpSceneObj(const Engine::Vector3& center, const Engine::Vector3& extents);
    SrpSceneObj(const SrpSceneObj&) = delete;
    SrpSceneObj& operator=(const SrpSceneObj&) = delete;
    ~SrpSceneObj();

    /// Registers the box, when it is not registered.
    void Enable();
    /// Unregisters the box, when it is registered.
    void Disable();
    void Dispose() { Disable(); }

    void SetCullingBounds(const Engine::Vector3& newCenter, const Engine::Vector3& newExtents);
    void UpdateCenter(const Engine::Vector3& newCenter);

    /// The slot in the culling; -1 while not registered.
    int32_t CullingId() const { return cullingId; }

    void InVisible() override;
    void OutVisible() override;

    std::function<void(bool)> visibleChangedCallBack;

private:
    void Update();

    int32_t cullingId = -1;
    Engine::Vector3 center;
    Engine::Vector3 extents;
};

}  // namespace SrpEngine
