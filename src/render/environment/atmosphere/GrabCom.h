#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "render/core/passes/Grab.h"

namespace SrpEngine {

/// Copies the main camera's picture into "_GrabTexture" at a pass event, for later draws to sample.
class GrabCom final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GrabCom>& type);

    PassEvent passEvent = PassEvent::BeforeRenderingTransparents;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<Grab> grab;
};

}  // namespace SrpEngine
