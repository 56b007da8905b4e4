/*
 * Swaps the scene-wide render settings for the component's own values just before a camera renders
 * and puts them back just after. The pre-render hook saves the current settings in origin, writes
 * the component's fields over them and raises swapped; the post-render hook writes origin back if
 * swapped is set. Since origin holds a single snapshot, a swap has to be undone before the next
 * one begins.
 */
#include "game/presentation/scene/CameraEnvLighting.h"

#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

void CameraEnvLighting::Describe(Engine::TypeBuilder<CameraEnvLighting>& type) {
    type.Named("Corvane.CameraEnvLighting").Base<Engine::Component>();
    type.Stored<&CameraEnvLighting::reflectionMode>("reflectionMode");
    type.Stored<&CameraEnvLighting::ambientMode>("ambientMode");
    type.Stored<&CameraEnvLighting::ambientIntensity>("ambientIntensity");
    type.Stored<&CameraEnvLighting::ambientLight>("ambientLight");
    type.Stored<&CameraEnvLighting::ambientSkyColor>("ambientSkyColor");
    type.Stored<&CameraEnvLighting::ambientEquatorColor>("ambientEquatorColor");
    type.Stored<&CameraEnvLighting::ambientGroundColor>("ambientGroundColor");
    type.Stored<&CameraEnvLighting::customReflection>("customReflection");
    type.Stored<&CameraEnvLighting::reflectionIntensity>("reflectionIntensity");
    type.Stored<&CameraEnvLighting::fog>("fog");
}

CameraEnvLighting::Lighting CameraEnvLighting::Read() {
    const Engine::RenderSettings& scene = Engine::Service<Engine::RenderSettings>();
    // The flat ambient colour is the sky colour, as the engine keeps them.
    return {scene.defaultReflectionMode, scene.ambientMode,
            scene.ambientIntensity,      scene.ambientSkyColor,
            scene.ambientSkyColor,       scene.ambientEquatorColor,
            scene.ambientGroundColor,    scene.customReflection,
            scene.reflectionIntensity,   scene.fog};
}

void CameraEnvLighting::Write(const Lighting& lighting) {
    Engine::RenderSettings& scene = Engine::Service<Engine::RenderSettings>();
    scene.defaultReflectionMode = lighting.reflectionMode;
    scene.ambientMode = lighting.ambientMode;
    scene.ambientIntensity = lighting.ambientIntensity;
    // This line and the next set the same scene field, so their order decides: the scene ends up
    // with ambientSkyColor.
    scene.ambientSkyColor = lighting.ambientLight;
    scene.ambientSkyColor = lighting.ambientSkyColor;
    scene.ambientEquatorColor = lighting.ambientEquatorColor;
    scene.ambientGroundColor = lighting.ambientGroundColor;
    scene.customReflection = lighting.customReflection;
    scene.reflectionIntensity = lighting.reflectionIntensity;
    scene.fog = lighting.fog;
}

void CameraEnvLighting::OnCameraPreRender(Engine::Camera& /*camera*/) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // The snapshot comes before the write; the other way round, origin would hold the component's
    // own values and the restore would change nothing.
    origin = Read();
    Write({reflectionMode, ambientMode, ambientIntensity, ambientLight, ambientSkyColor, ambientEquatorColor,
           ambientGroundColor, customReflection, reflectionIntensity, fog});
    swapped = true;
}

void CameraEnvLighting::OnCameraPostRender(Engine::Camera& /*camera*/) {
    // Reading the flag also clears it, so a second call writes nothing. The enabled state is not
    // asked here, so a component switched off between the two hooks still gives the scene its
    // settings back.
    if (std::exchange(swapped, false)) {
        Write(origin);
    }
}

}  // namespace Corvane
