#pragma once

#include <unordered_set>

#include "core/singletons/Singleton.h"
#include "engine/scene/Component.h"

namespace Game {

/// A scene object that a camera-distance culling could hide. Nothing culls here, so it keeps no state.
class CameraCullObj final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CameraCullObj>& type);

    void RefreshCullStatus() {}
    void SetIsCulled(bool /*culled*/) {}
};

/// The hooks of the camera-distance culling: the follow camera ticks it and the restart resets it, and both are
/// no-ops because the world renderer's own culling covers the scene objects.
class CameraCullObjMgr final : public Corvane::Singleton<CameraCullObjMgr> {
public:
    void OnGameStop() {}
    void SetCullEnable(bool /*enable*/, bool /*immediately*/) {}
    void UpdateCull() {}
    void AddCullObj(CameraCullObj* /*obj*/) {}
    void RemoveCullObj(CameraCullObj* /*obj*/) {}
    bool IsCullEnable() const { return isCullEnable; }

private:
    [[maybe_unused]] float nextCheckCullTime = 0.0f;
    bool isCullEnable = true;
    [[maybe_unused]] std::unordered_set<CameraCullObj*> cullObjs;
};

}  // namespace Game
