#pragma once

#include <cstdint>
#include <unordered_map>

#include "core/helpers/ObjectHelpers.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphic/MaterialModifier.h"

namespace Engine {
class Graphic;
class Texture2D;
}  // namespace Engine

namespace Corvane {

/// How an effect colour or texture combines with the graphic in the shader.
enum class ColorModeEnum : int32_t { Blend = 0, Additive = 1, Screen = 2 };

/// The settings of the four material-driven UI effects; equal keys share one material.
struct UIEffectMaterialKey {
    static void Describe(Engine::TypeBuilder<UIEffectMaterialKey>& type);

    /// Floats exactly, colours and the offset within a squared distance of 9.99999944e-11.
    bool Equals(const UIEffectMaterialKey& other) const;
    bool operator==(const UIEffectMaterialKey& other) const { return Equals(other); }
    /// Over the fields that equality compares exactly, so that keys equal within the tolerance hash alike.
    int32_t GetHashCode() const;
    /// The material of the shader "UI/Effect" for these settings; none when no effect is on or the shader is missing.
    Engine::Ref<Engine::Material> CreateMaterial() const;

    float BlurDistance = 0.0f;
    Engine::Ref<Engine::Texture2D> OverlayTexture;
    ColorModeEnum OverlayColorMode = ColorModeEnum::Blend;
    float OverlaySpeed = 0.0f;
    bool EnableInnerBevel = false;
    Engine::Color HighlightColor{0.0f, 0.0f, 0.0f, 0.0f};
    ColorModeEnum HighlightColorMode = ColorModeEnum::Blend;
    Engine::Color ShadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    ColorModeEnum ShadowColorMode = ColorModeEnum::Blend;
    Engine::Vector2 HighlightOffset{0.0f, 0.0f};
    uint8_t GrayScale = 0;  ///< 0 none, 255 full, between a blend.
};

/// The shared, counted materials of the UI effects, one per distinct key.
class UIEffectMaterials {
public:
    /// One more holder of the key's material; none when the key needs none.
    static Engine::Ref<Engine::Material> Get(const UIEffectMaterialKey& key);
    /// One holder fewer; the material goes with the last.
    static void Free(const Engine::Ref<Engine::Material>& material);
    /// Materials alive, for tests.
    static size_t Count();
};

/// Beside a graphic with UI effects: gives it the shared material of its key.
class UIMaterialEffect final : public Engine::Component, public Engine::MaterialModifier {
public:
    static void Describe(Engine::TypeBuilder<UIMaterialEffect>& type);

    const UIEffectMaterialKey& MaterialKey() const { return materialKey; }
    /// A different key gives back the material held; the graphic is asked to rebuild by MarkDirty.
    void SetMaterialKey(const UIEffectMaterialKey& key);
    void MarkDirty();

    Engine::Ref<Engine::Material> GetModifiedMaterial(const Engine::Ref<Engine::Material>& baseMaterial) override;

    /// How the material effects write their fields: finds (or adds, once) the effect beside `owner`, lets `edit`
    /// change a copy of its key, writes the copy back and marks it dirty.
    template <class Edit>
    static void EditKey(Engine::Ref<UIMaterialEffect>& cached, const Engine::Component& owner, Edit&& edit) {
        if (!cached) {
            cached = Engine::Ref<UIMaterialEffect>(&ComponentExtensions::GetOrAddComponent<UIMaterialEffect>(owner));
        }
        UIEffectMaterialKey key = cached->MaterialKey();
        edit(key);
        cached->SetMaterialKey(key);
        cached->MarkDirty();
    }

private:
    void OnCreate() override;
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    /// Gives back the material held, so that the cache does not keep it for a graphic that has gone.
    void OnDestroy() override;

    Engine::Ref<Engine::Graphic> graphic;
    UIEffectMaterialKey materialKey;
    Engine::Ref<Engine::Material> material;
};

}  // namespace Corvane
