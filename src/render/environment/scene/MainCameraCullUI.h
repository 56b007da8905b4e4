#pragma once

#include "engine/scene/Component.h"

namespace SrpEngine::WebGL {

/// Hides the UI on its object while the render engine's main camera is missing or disabled: the canvas group beside
/// it goes to alpha 0 then, and back to 1 when the camera is there again. Looks once a frame and acts on a change.
class MainCameraCullUI final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MainCameraCullUI>& type);

    bool IsCulling() const { return isCulling; }

private:
    void OnUpdate() override;

    bool isCulling = false;
};

}  // namespace SrpEngine::WebGL
