/*
 * Describes the scene's directional lights to the volumetric-light material, one array slot per
 * light. UpdateAllLights gathers the list and has to run again before newly made lights count.
 * Each UpdateShaderVariables call then walks that list, fills slots from 0 upwards and uploads
 * whole arrays. Slots are dealt out afresh every time, so a light moves to a lower one when a
 * light before it is disabled or destroyed. The registered sun is told its viewport position along
 * the way.
 */
#include "render/environment/atmosphere/LightManager.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "render/environment/atmosphere/CelestialObject.h"
#include "render/environment/atmosphere/ShaderIDs.h"
#include "render/environment/atmosphere/VolumLightSys.h"

namespace SrpEngine::SrpFeatures {

// The arrays get their full length here; later code writes by slot index and does not grow them.
template <SkySide kSide>
LightManagerOf<kSide>::LightManagerOf()
    : lightViewportPositionsDir(MaximumLightCount, Engine::Vector4(0.0f)),
      lightColorsDir(MaximumLightCount, Engine::Vector4(0.0f)),
      lightVar1Dir(MaximumLightCount, Engine::Vector4(0.0f)),
      lightPositionsDir(MaximumLightCount, Engine::Vector4(0.0f)),
      lightPowerDir(MaximumLightCount, Engine::Vector4(0.0f)) {}

template <SkySide kSide>
void LightManagerOf<kSide>::UpdateAllLights() {
    // Emptied first so that a repeated call does not list a light twice.
    lights.clear();
    for (const Engine::Ref<Engine::Light>& light : Engine::FindObjectsOfType<Engine::Light>()) {
        // A light enabled later is missed until the next gathering, while one disabled later stays
        // listed and is passed over by ProcessLightProperties.
        if (!light->GetGameObject().IsTemplate() && light->type == Engine::LightType::Directional &&
            light->IsActiveAndEnabled()) {
            lights.emplace_back(light);
        }
    }
}

template <SkySide kSide>
void LightManagerOf<kSide>::UpdateShaderVariables(const Engine::Camera* camera, Engine::Material& material) {
    SetShaderOnce(material);
    SetLightsByTypeToShader(camera, material);
    SetGlobalShaders();
}

template <SkySide kSide>
void LightManagerOf<kSide>::SetShaderOnce(Engine::Material& material) {
    // The flag belongs to the manager, not to the material: the two factors are written to the
    // first material passed in and not written again.
    if (hasSetShaderOnce) {
        return;
    }
    hasSetShaderOnce = true;
    const ShaderIDsOf<kSide>& ids = ShaderIDsOf<kSide>::Get();
    material.SetFloat(ids._AtmoCloudGlobalShadow, 1.0f);
    material.SetFloat(ids._AtmoCloudGlobalShadow2, 1.0f);
}

template <SkySide kSide>
void LightManagerOf<kSide>::SetGlobalShaders() {
    const float t = Engine::Scenes::TimeSinceLevelLoad();
    // At t = 50.5 the vector is {2.525, 50.5, 2, 50}.
    Engine::Shader::Globals().SetVector(ShaderIDsOf<kSide>::Get()._AtmoTime,
                                        {t * 0.05f, t, std::trunc(t * 0.05f), std::trunc(t)});
}

template <SkySide kSide>
void LightManagerOf<kSide>::SetLightsByTypeToShader(const Engine::Camera* camera, Engine::Material& material) {
    lightColorsDir[0] = Engine::Vector4(0.0f);
    lightVar1Dir[0] = Engine::Vector4(0.0f);
    if (Engine::Runtime::IsPlaying() && lights.empty()) {
        Engine::Log::Info("没有灯光，请检查");
    }
    int slot = 0;
    for (auto state = lights.begin(); state != lights.end();) {
        const Engine::Ref<Engine::Light>& light = state->Light();
        if (!light) {
            // erase returns the following element, so the increment below must be skipped. `light`
            // refers into the erased element and must not be used after this.
            state = lights.erase(state);
            continue;
        }
        // The arrays hold sixteen lights; those past them wait for a slot to free up.
        if (light->type == Engine::LightType::Directional && slot < MaximumLightCount) {
            // A disabled light returns 0 and uses up no slot: with A enabled, B disabled and C
            // enabled, A gets slot 0 and C slot 1.
            slot += ProcessLightProperties(&*state, camera, slot);
        }
        ++state;
    }
    // A slot that held a light since disabled or destroyed must not light the fog any more: the shader reads all
    // sixteen entries.
    for (int unused = slot; unused < MaximumLightCount; ++unused) {
        // The other three arrays keep their last values in freed slots, so an entry there does not
        // prove that a light is present.
        lightColorsDir[static_cast<size_t>(unused)] = Engine::Vector4(0.0f);
        lightVar1Dir[static_cast<size_t>(unused)] = Engine::Vector4(0.0f);
    }
    const ShaderIDsOf<kSide>& ids = ShaderIDsOf<kSide>::Get();
    material.SetVectorArray(ids._AtmoDirLightColor, lightColorsDir);
    material.SetVectorArray(ids._AtmoDirLightViewportPosition, lightViewportPositionsDir);
    material.SetVectorArray(ids._AtmoDirLightVar1, lightVar1Dir);
    material.SetVectorArray(ids._AtmoDirLightPosition, lightPositionsDir);
    material.SetVectorArray(ids._AtmoDirLightPower, lightPowerDir);
}

template <SkySide kSide>
int LightManagerOf<kSide>::ProcessLightProperties(const LightState* state, const Engine::Camera* camera, int slot) {
    if (state == nullptr || !state->Light() || !state->Light()->IsActiveAndEnabled() || slot < 0 ||
        slot >= MaximumLightCount) {
        return 0;
    }
    const Engine::Light& light = *state->Light();
    const auto index = static_cast<size_t>(slot);
    Engine::Vector4& lightVar1 = lightVar1Dir[index];
    lightVar1.x = state->Update(camera);
    SetShaderViewportPosition(light, camera, lightViewportPositionsDir[index], lightVar1);
    const float intensity = light.intensity;
    lightColorsDir[index] = {light.color.r, light.color.g, light.color.b, intensity};
    // Forward is the direction the light shines in; negated, it points towards the light, and its
    // y is 0 for a light on the horizon.
    const Engine::Vector3 toLight = -light.GetTransform().Forward();
    lightPositionsDir[index] = Engine::Vector4(toLight, -1.0f);
    if (const auto celestial = light.GetGameObject().GetComponent<CelestialObjectOf<kSide>>()) {
        lightVar1.z = celestial->ShaftMultiplier;
        const Engine::Vector3& horizon = celestial->HorizonMultiplier;
        // The base is 1 at the horizon and 0 straight overhead. With intensity 2 and
        // HorizonMultiplier (3, 1.5, 2), y = 0 gives 6, clamped down to 3.5, and y = 0.5 gives
        // 1.5, clamped up to 2.
        const float boosted = horizon.x * intensity * std::pow(1.0f - std::abs(toLight.y), horizon.z);
        // The inner max keeps the upper bound from dropping below the lower one when horizon.y is
        // negative, which std::clamp does not allow.
        lightVar1.w = std::clamp(boosted, intensity, std::max(intensity, intensity + horizon.y));
        lightPowerDir[index] = {celestial->LightPower, celestial->LightMultiplier, light.shadowStrength, 1.0f};
    } else {
        // Lights without a celestial object get neutral factors of 1, but still their own shadow
        // strength.
        lightPowerDir[index] = {1.0f, 1.0f, light.shadowStrength, 1.0f};
    }
    return 1;
}

template <SkySide kSide>
void LightManagerOf<kSide>::SetShaderViewportPosition(const Engine::Light& light, const Engine::Camera* camera,
                                                      Engine::Vector4& viewportPosition,
                                                      Engine::Vector4& lightVar1) const {
    // Without a camera the slot keeps its earlier viewport position and the sun is not updated.
    if (camera == nullptr) {
        return;
    }
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(light.GetTransform().Position());
    const Engine::Rect& rect = camera->rect;
    const float cx = rect.x + rect.width * 0.5f;
    const float cy = rect.y + rect.height * 0.5f;
    const float d = std::hypot(viewport.x - cx, viewport.y - cy);
    const float u = std::clamp(d * 0.5f, 0.0f, 1.0f);
    // A smoothstep fade by distance from the centre of the camera's rectangle: d = 0 keeps the
    // full intensity, d = 1 gives u = 0.5 and half of it, and d = 2 or more gives 0.
    viewportPosition = Engine::Vector4(viewport, light.intensity * (1.0f - (3.0f * u * u - 2.0f * u * u * u)));
    const Engine::Ref<SunObjectOf<kSide>> sun = VolumLightSysOf<kSide>::Instance().sunObject;
    // Compared by address, so that only the registered sun's own light reports its position back.
    if (sun && sun->Light().Get() == &light) {
        sun->SetViewportPosition(viewport);
        lightVar1.y = 0.0f;
    }
}

// The member bodies are in this source file, so both sides must be instantiated here or their
// users would not link.
template class LightManagerOf<SkySide::Game>;
template class LightManagerOf<SkySide::Engine>;

}  // namespace SrpEngine::SrpFeatures
