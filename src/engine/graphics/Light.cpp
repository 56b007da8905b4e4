/*
 * Registers a light's fields by name for storage and scripts, and keeps one shared list of the
 * lights that are enabled. A light enters the list in OnEnable and leaves it in OnDisable, so code
 * that draws can read the list without searching the scene.
 */
#include "engine/graphics/Light.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"

namespace Engine {
namespace {

struct LightList {
    std::vector<Light*> lights;
};

}  // namespace

void Light::Describe(TypeBuilder<Light>& type) {
    type.Named("Engine.Light").Base<Component>();
    type.Stored<&Light::type>("type").Scripted();
    type.Stored<&Light::color>("color").Scripted();
    type.Stored<&Light::intensity>("intensity").Scripted();
    type.Stored<&Light::range>("range").Scripted();
    type.Stored<&Light::spotAngle>("spotAngle").Scripted();
    type.Stored<&Light::shadows>("shadows").Scripted();
    type.Stored<&Light::shadowStrength>("shadowStrength").Scripted();
    type.Stored<&Light::shadowBias>("shadowBias").Scripted();
    type.Stored<&Light::shadowNormalBias>("shadowNormalBias").Scripted();
    type.Stored<&Light::cullingMask>("cullingMask").Scripted();
    type.Stored<&Light::renderingLayerMask>("renderingLayerMask").Scripted();
    type.Stored<&Light::bounceIntensity>("bounceIntensity").Scripted();
    type.Stored<&Light::lightmapBakeType>("lightmapBakeType").Scripted();
    type.Stored<&Light::mixedLightingMode>("mixedLightingMode").Scripted();
}

const std::vector<Light*>& Light::EnabledLights() {
    // This is the live list, not a copy: enabling or disabling a light while looping over it
    // invalidates the loop's iterators.
    return Service<LightList>().lights;
}

void Light::OnEnable() {
    Service<LightList>().lights.push_back(this);
}

void Light::OnDisable() {
    // The list holds plain pointers, so a light must be taken out before it is destroyed.
    std::erase(Service<LightList>().lights, this);
}

}  // namespace Engine
