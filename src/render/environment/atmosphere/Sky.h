#pragma once

#include "engine/base/Curve.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Component.h"

namespace Game {

/// The height in pixels of the baked sky gradient.
enum class EnumTextureSize : int32_t {
    _32x1 = 32,
    _64x1 = 64,
    _128x1 = 128,
    _256x1 = 256,
    _512x1 = 512,
    _1024x1 = 1024,
};

/// A skybox from a vertical colour gradient baked into a one-pixel-wide texture, with optional sun, moon and
/// starfield layers, and a cross-blend to a second gradient that someone else drives.
class Sky final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Sky>& type);

    void SetGradient(const Engine::Gradient& gradient);
    /// A null gradient is refused with a warning.
    void StartBlending(const Engine::Gradient* gradient);
    void UpdateBlending(float factor);
    /// Makes the blend gradient the main one.
    void StopBlending();

    Engine::Ref<Engine::Shader> SkyboxShader;
    Engine::Gradient SkyGradient = DefaultGradient();
    EnumTextureSize TextureSize = EnumTextureSize::_32x1;
    Engine::Color SunColor{0.51f, 0.32f, 0.03f, 1.0f};
    float SunOffset = 0.0f;
    Engine::Ref<Engine::Texture> MoonTex;
    float MoonRotX = 45.0f;
    float MoonRotY = 0.0f;
    float MoonSize = 0.8f;
    float MoonAlpha = 0.0f;
    Engine::Ref<Engine::Texture> SpaceTex;
    float SpaceRotX = 0.0f;
    float SpaceRotY = 0.0f;
    float SpaceRotZ = 0.0f;
    float SpaceAlpha = 0.0f;
    float Stretch = 16.0f;
    float Exposure = 1.0f;

    bool IsBlending() const { return isBlending; }
    float BlendFactor() const { return _blendFactor; }
    const Engine::Ref<Engine::Material>& Material() const { return _material; }
    const Engine::Ref<Engine::Texture2D>& MainTexture() const { return _tex0; }
    const Engine::Ref<Engine::Texture2D>& BlendTexture() const { return _tex1; }

    static Engine::Gradient DefaultGradient();

private:
    void OnUpdate() override;
    void OnDisable() override;
    void OnLoaded() override;
    bool initMaterial();
    void updateMaterial();
    /// Makes the texture again when its height no longer matches, and bakes the gradient into it when dirty.
    void Bake(Engine::Ref<Engine::Texture2D>& texture, bool& dirty, const Engine::Gradient& gradient);

    bool isBlending = false;
    float _blendFactor = 0.0f;
    Engine::Gradient _blendGradient;
    Engine::Ref<Engine::Material> _material;
    Engine::Ref<Engine::Texture2D> _tex0;
    Engine::Ref<Engine::Texture2D> _tex1;
    bool _tex0Dirty = true;
    bool _tex1Dirty = true;
};

}  // namespace Game
