/*
 * Registers a freshly made grab pass for the main camera while the component is enabled, and
 * removes that same object on disable.
 */
#include "render/environment/atmosphere/GrabCom.h"

#include "engine/object/TypeBuilder.h"
#include "render/core/pipeline/Features.h"

namespace SrpEngine {

void GrabCom::Describe(Engine::TypeBuilder<GrabCom>& type) {
    type.Named("SrpEngine.GrabCom").Base<Engine::Component>();
    type.Stored<&GrabCom::passEvent>("passEvent");
}

void GrabCom::OnEnable() {
    grab = std::make_shared<Grab>();
    Features::Instance().AddFeature(grab, CameraTagFlag::MainCamera, passEvent, false, nullptr);
}

void GrabCom::OnDisable() {
    // With no grab held, nothing is registered and a repeated disable does nothing.
    if (grab) {
        Features::Instance().RemoveFeature(grab.get());
        grab.reset();
    }
}

}  // namespace SrpEngine
