/*
 * Keeps a gradient skybox material in step with the component's fields. Each OnUpdate makes the
 * material if there is none, installs it in the render settings and then writes the current values
 * into it, baking a gradient texture only when its dirty flag is set or its height has changed.
 * The public setters never touch the material: they change fields and flags, which the next update
 * picks up. A blend runs from StartBlending through UpdateBlending to StopBlending, and OnDisable
 * takes the material down again.
 */
#include "render/environment/atmosphere/Sky.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/PropertySheet.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/object/TypeBuilder.h"

namespace Game {
namespace {

/// The grey value of a colour, as the eye weighs its channels.
float Grey(const Engine::Color& color) {
    return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
}

// The bound is the smallest float above zero, so zero, negative values and NaN all count as off,
// while even the faintest layer counts as on.
bool Positive(float value) {
    return value >= std::numeric_limits<float>::denorm_min();
}

/// The sky shader's property and keyword ids, interned once so that a frame looks no name up.
struct SkyIds {
    int mainTex = Engine::PropertyId("_MainTex");
    int stretch = Engine::PropertyId("_Stretch");
    int exposure = Engine::PropertyId("_Exposure");
    int sunColor = Engine::PropertyId("_SunColor");
    int sunOffset = Engine::PropertyId("_SunOffset");
    int moonTex = Engine::PropertyId("_MoonTex");
    int moonDirSize = Engine::PropertyId("_MoonDirSize");
    int moonAlpha = Engine::PropertyId("_MoonAlpha");
    int spaceTex = Engine::PropertyId("_SpaceTex");
    int spaceTrans = Engine::PropertyId("_SpaceTrans");
    int spaceAlpha = Engine::PropertyId("_SpaceAlpha");
    int blendTex = Engine::PropertyId("_BlendTex");
    int blendFactor = Engine::PropertyId("_BlendFactor");
    // Keyword names are interned by the same call as property names. Sun, moon and space each have
    // an on and an off keyword; the blend has only the on one.
    int sunOn = Engine::PropertyId("SUN_ON");
    int sunOff = Engine::PropertyId("SUN_OFF");
    int moonOn = Engine::PropertyId("MOON_ON");
    int moonOff = Engine::PropertyId("MOON_OFF");
    int spaceOn = Engine::PropertyId("SPACE_ON");
    int spaceOff = Engine::PropertyId("SPACE_OFF");
    int blendOn = Engine::PropertyId("BLEND_ON");
};

}  // namespace

Engine::Gradient Sky::DefaultGradient() {
    Engine::Gradient gradient;
    gradient.SetKeys(
        {{0.0f, Engine::Color(0.94f, 0.97f, 0.83f, 1.0f)}, {1.0f, Engine::Color(0.35f, 0.45f, 0.62f, 1.0f)}},
        {{0.0f, 1.0f}, {1.0f, 1.0f}});
    return gradient;
}

// The blend state is registered along with the public settings, but the textures and dirty flags
// are not. The flags start out true, so a new object bakes its textures on first use.
void Sky::Describe(Engine::TypeBuilder<Sky>& type) {
    type.Named("Sky").Base<Engine::Component>();
    type.Stored<&Sky::SkyboxShader>("SkyboxShader");
    type.Stored<&Sky::SkyGradient>("SkyGradient");
    type.Stored<&Sky::TextureSize>("TextureSize");
    type.Stored<&Sky::SunColor>("SunColor");
    type.Stored<&Sky::SunOffset>("SunOffset");
    type.Stored<&Sky::MoonTex>("MoonTex");
    type.Stored<&Sky::MoonRotX>("MoonRotX");
    type.Stored<&Sky::MoonRotY>("MoonRotY");
    type.Stored<&Sky::MoonSize>("MoonSize");
    type.Stored<&Sky::MoonAlpha>("MoonAlpha");
    type.Stored<&Sky::SpaceTex>("SpaceTex");
    type.Stored<&Sky::SpaceRotX>("SpaceRotX");
    type.Stored<&Sky::SpaceRotY>("SpaceRotY");
    type.Stored<&Sky::SpaceRotZ>("SpaceRotZ");
    type.Stored<&Sky::SpaceAlpha>("SpaceAlpha");
    type.Stored<&Sky::Stretch>("Stretch");
    type.Stored<&Sky::Exposure>("Exposure");
    type.Stored<&Sky::isBlending>("isBlending");
    type.Stored<&Sky::_blendFactor>("_blendFactor");
    type.Stored<&Sky::_blendGradient>("_blendGradient");
}

// Rounds a height that is not one of the enum's values up to the next power of two, within 32 to
// 1024: 100 becomes 128, 0 becomes 32 and 2000 becomes 1024.
void Sky::OnLoaded() {
    const auto size = static_cast<int32_t>(TextureSize);
    int32_t held = 32;
    while (held < size && held < 1024) {
        held *= 2;
    }
    if (held != size) {
        Engine::Log::Error("Sky: a texture size of {} is held to {}", size, held);
        TextureSize = static_cast<EnumTextureSize>(held);
    }
}

// The flag is what makes Bake write pixels again; a write to SkyGradient that bypasses this method
// does not set it.
void Sky::SetGradient(const Engine::Gradient& gradient) {
    SkyGradient.SetKeys(gradient.ColorKeys(), gradient.AlphaKeys());
    _tex0Dirty = true;
}

// Called during a blend, this replaces the target gradient and starts again from factor 0; the mix
// reached so far is not kept.
void Sky::StartBlending(const Engine::Gradient* gradient) {
    if (gradient == nullptr) {
        Engine::Log::Warning("【渐变天空盒】Gradient为null");
        return;
    }
    isBlending = true;
    _blendGradient.SetKeys(gradient->ColorKeys(), gradient->AlphaKeys());
    _blendFactor = 0.0f;
    _tex1Dirty = true;
}

void Sky::UpdateBlending(float factor) {
    if (!isBlending) {
        Engine::Log::Warning("【渐变天空盒】没有在blending状态");
        return;
    }
    // The factor is stored as given, with no clamping to the range 0 to 1.
    _blendFactor = factor;
}

void Sky::StopBlending() {
    if (!isBlending) {
        Engine::Log::Warning("【渐变天空盒】没有在blending状态");
        return;
    }
    // The target becomes the main gradient whatever the factor has reached, so ending at a factor
    // below 1 makes the sky jump to it on the next update.
    SkyGradient.SetKeys(_blendGradient.ColorKeys(), _blendGradient.AlphaKeys());
    _tex0Dirty = true;
    isBlending = false;
}

// Returns false only when there is neither a material nor a shader to make one from. The shader is
// read just at creation, so a later change to SkyboxShader has no effect until OnDisable has
// dropped the material.
bool Sky::initMaterial() {
    if (!_material) {
        if (!SkyboxShader) {
            return false;
        }
        _material = Engine::Create<Engine::Material>(SkyboxShader);
        _material->SetName("Sky");
    }
    // Assigned on every update, so a skybox set elsewhere is replaced while this component runs.
    Engine::Service<Engine::RenderSettings>().skybox = _material;
    return true;
}

void Sky::Bake(Engine::Ref<Engine::Texture2D>& texture, bool& dirty, const Engine::Gradient& gradient) {
    const int height = static_cast<int>(TextureSize);
    if (!texture || texture->Height() != height) {
        if (texture) {
            Engine::DestroyImmediate(texture);
        }
        texture = Engine::Create<Engine::Texture2D>(1, height, Engine::TextureFormat::RGB24, false);
        texture->SetName("SkyGradient");
        texture->SetWrapMode(Engine::TextureWrapMode::Clamp);
        texture->SetFilter(Engine::FilterMode::Bilinear);
        // A new texture holds no gradient yet, so it must be baked even if the gradient itself did
        // not change.
        dirty = true;
    }
    if (!dirty) {
        return;
    }
    for (int i = 0; i < height; ++i) {
        // Dividing by height - 1 puts the two ends of the gradient exactly on the first and last
        // rows: at height 32, row 0 samples 0 and row 31 samples 1.
        texture->SetPixel(0, i, gradient.Evaluate(static_cast<float>(i) / static_cast<float>(height - 1)));
    }
    texture->Apply(false);
    dirty = false;
}

// Needs initMaterial to have returned true, since it dereferences the material unchecked. A layer
// that is off only has its keywords switched; its other properties keep the values last written.
void Sky::updateMaterial() {
    const SkyIds& ids = Engine::Service<SkyIds>();
    Engine::Material& material = *_material;
    Bake(_tex0, _tex0Dirty, SkyGradient);
    material.SetTexture(ids.mainTex, _tex0);
    material.SetFloat(ids.stretch, Stretch);
    material.SetFloat(ids.exposure, Exposure);
    const bool sun = Positive(Grey(SunColor));
    material.SetKeyword(ids.sunOn, sun);
    material.SetKeyword(ids.sunOff, !sun);
    if (sun) {
        material.SetVector(ids.sunColor, SunColor.ToVector());
        material.SetFloat(ids.sunOffset, SunOffset);
    }
    const bool moon = Positive(MoonAlpha);
    material.SetKeyword(ids.moonOn, moon);
    material.SetKeyword(ids.moonOff, !moon);
    if (moon) {
        const Engine::Vector3 direction = Engine::FromEuler({MoonRotX, MoonRotY, 0.0f}) * Engine::kForward;
        material.SetTexture(ids.moonTex, MoonTex);
        // The w component falls as the moon size grows: size 0 gives 8, size 1 gives 0.5, and the
        // default 0.8 gives 8 - 7.5 * 0.8 = 2.
        material.SetVector(ids.moonDirSize, Engine::Vector4(direction, Engine::Lerp(8.0f, 0.5f, MoonSize)));
        material.SetFloat(ids.moonAlpha, MoonAlpha);
    }
    const bool space = Positive(SpaceAlpha);
    material.SetKeyword(ids.spaceOn, space);
    material.SetKeyword(ids.spaceOff, !space);
    if (space) {
        material.SetTexture(ids.spaceTex, SpaceTex);
        material.SetMatrix(ids.spaceTrans, glm::mat4_cast(Engine::FromEuler({SpaceRotX, SpaceRotY, SpaceRotZ})));
        material.SetFloat(ids.spaceAlpha, SpaceAlpha);
    }
    material.SetKeyword(ids.blendOn, isBlending);
    if (isBlending) {
        // The second texture is baked only during a blend, so its dirty flag can stay set for as
        // long as none is running.
        Bake(_tex1, _tex1Dirty, _blendGradient);
        material.SetTexture(ids.blendTex, _tex1);
        material.SetFloat(ids.blendFactor, _blendFactor);
    }
}

void Sky::OnUpdate() {
    if (!initMaterial()) {
        Engine::Log::Warning("【渐变天空盒】无法创建天空盒材质，天空盒已关闭");
        SetEnabled(false);
        return;
    }
    updateMaterial();
}

void Sky::OnDisable() {
    if (_material) {
        Engine::RenderSettings& settings = Engine::Service<Engine::RenderSettings>();
        // The slot is cleared only if it still holds this material, so a skybox that someone else
        // has installed since is left in place.
        if (settings.skybox == _material) {
            settings.skybox = {};
        }
        Engine::DestroyImmediate(_material);
        _material = {};
    }
    // The textures are kept for reuse, and the flags make the next enable bake them afresh from
    // whatever the gradients hold by then.
    _tex0Dirty = true;
    _tex1Dirty = true;
}

}  // namespace Game
