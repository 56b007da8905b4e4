#pragma once

#include "engine/base/Color.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// Gives the camera on its object its own ambient light, default reflection and fog switch for the time it renders,
/// and puts the scene's back afterwards; other cameras see the scene's.
class CameraEnvLighting final : public Engine::Component, public Engine::CameraListener {
public:
    static void Describe(Engine::TypeBuilder<CameraEnvLighting>& type);

    Engine::DefaultReflectionMode reflectionMode = Engine::DefaultReflectionMode::Custom;
    Engine::AmbientMode ambientMode = Engine::AmbientMode::Trilight;
    float ambientIntensity = 0.0f;
    Engine::Color ambientLight{0, 0, 0, 0};
    Engine::Color ambientSkyColor{0, 0, 0, 0};
    Engine::Color ambientEquatorColor{0, 0, 0, 0};
    Engine::Color ambientGroundColor{0, 0, 0, 0};
    Engine::Ref<Engine::Texture> customReflection;
    float reflectionIntensity = 1.0f;
    bool fog = false;

private:
    /// The ten scene-wide values that the component takes the place of.
    struct Lighting {
        Engine::DefaultReflectionMode reflectionMode;
        Engine::AmbientMode ambientMode;
        float ambientIntensity;
        Engine::Color ambientLight;
        Engine::Color ambientSkyColor;
        Engine::Color ambientEquatorColor;
        Engine::Color ambientGroundColor;
        Engine::Ref<Engine::Texture> customReflection;
        float reflectionIntensity;
        bool fog;
    };

    void OnCameraPreRender(Engine::Camera& camera) override;
    void OnCameraPostRender(Engine::Camera& camera) override;

    static Lighting Read();
    static void Write(const Lighting& lighting);

    Lighting origin{};
    bool swapped = false;
};

}  // namespace Corvane
