/*
 * Turns effect settings into shared materials and puts them in place of the graphic's own. Effects
 * change the key through EditKey; SetMaterialKey then drops the material held, and
 * GetModifiedMaterial fetches the new one when the graphic next asks for it. The cache counts
 * holders per key, so each successful Get needs exactly one Free. A UIMaterialEffect holds at most
 * one such count, from its first use of a key until the key changes or the component is destroyed.
 */
#include "ui/framework/effects/UIMaterialEffect.h"

#include <bit>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/MaskableGraphic.h"

namespace Corvane {
namespace {

// Compared with a squared length, so it stands for a distance of about 0.00001.
constexpr float kTolerance = 9.99999944e-11f;

bool Near(const Engine::Vector4& a, const Engine::Vector4& b) {
    const Engine::Vector4 d = a - b;
    return glm::dot(d, d) < kTolerance;
}

int32_t Mix(int32_t hash, int32_t value) {
    // Multiplies as unsigned because signed overflow is undefined, while unsigned arithmetic
    // wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(hash) * 397u) ^ value;
}

int32_t HashOf(float value) {
    // Negative and positive zero compare equal but differ in their bits, so both hash as positive
    // zero.
    return std::bit_cast<int32_t>(value == 0.0f ? 0.0f : value);
}

struct KeyHash {
    // Goes through uint32_t so that a negative hash is not sign-extended into a 64-bit size_t.
    size_t operator()(const UIEffectMaterialKey& key) const { return static_cast<uint32_t>(key.GetHashCode()); }
};

struct MaterialRef {
    Engine::Ref<Engine::Material> material;
    int32_t refcount = 1;
};

// The same pairs in both directions: Get searches by key, while Free is given only the material.
// An entry must enter and leave both tables together, or Free can no longer find its count.
struct Tables {
    std::unordered_map<UIEffectMaterialKey, MaterialRef, KeyHash> materials;
    /// By identity, which outlives the material: a material destroyed behind the cache's back never names another
    /// that takes its memory later.
    std::unordered_map<Engine::Ref<Engine::Material>, UIEffectMaterialKey> lookup;
};

}  // namespace

void UIEffectMaterialKey::Describe(Engine::TypeBuilder<UIEffectMaterialKey>& type) {
    type.Named("Corvane.UIEffectMaterialKey");
    type.Constructor<>();
    type.Field<&UIEffectMaterialKey::BlurDistance>("BlurDistance");
    type.Field<&UIEffectMaterialKey::OverlayColorMode>("OverlayColorMode");
    type.Field<&UIEffectMaterialKey::OverlaySpeed>("OverlaySpeed");
    type.Field<&UIEffectMaterialKey::EnableInnerBevel>("EnableInnerBevel");
    type.Field<&UIEffectMaterialKey::HighlightColor>("HighlightColor");
    type.Field<&UIEffectMaterialKey::ShadowColor>("ShadowColor");
    type.Field<&UIEffectMaterialKey::HighlightOffset>("HighlightOffset");
    type.Field<&UIEffectMaterialKey::GrayScale>("GrayScale");
}

bool UIEffectMaterialKey::Equals(const UIEffectMaterialKey& other) const {
    return BlurDistance == other.BlurDistance && OverlaySpeed == other.OverlaySpeed &&
           OverlayTexture.Get() == other.OverlayTexture.Get() && OverlayColorMode == other.OverlayColorMode &&
           HighlightColorMode == other.HighlightColorMode && ShadowColorMode == other.ShadowColorMode &&
           EnableInnerBevel == other.EnableInnerBevel && GrayScale == other.GrayScale &&
           Near(HighlightColor.ToVector(), other.HighlightColor.ToVector()) &&
           Near(ShadowColor.ToVector(), other.ShadowColor.ToVector()) &&
           Near({HighlightOffset, 0.0f, 0.0f}, {other.HighlightOffset, 0.0f, 0.0f});
}

int32_t UIEffectMaterialKey::GetHashCode() const {
    // The colours and the offset are compared with a tolerance, so they take no part: keys that count as equal
    // must hash alike.
    int32_t hash = HashOf(BlurDistance);
    if (OverlayTexture) {
        hash = Mix(hash, static_cast<int32_t>(std::hash<const void*>()(OverlayTexture.Get())));
    }
    hash = Mix(hash, static_cast<int32_t>(OverlayColorMode));
    hash = Mix(hash, HashOf(OverlaySpeed));
    hash = Mix(hash, EnableInnerBevel ? 1 : 0);
    hash = Mix(hash, static_cast<int32_t>(HighlightColorMode));
    hash = Mix(hash, static_cast<int32_t>(ShadowColorMode));
    return Mix(hash, GrayScale);
}

Engine::Ref<Engine::Material> UIEffectMaterialKey::CreateMaterial() const {
    // With every effect off, no material is made and the graphic keeps its base one. Colours,
    // modes and offsets alone do not call for a material.
    if (BlurDistance == 0.0f && !OverlayTexture && !EnableInnerBevel && GrayScale == 0) {
        return nullptr;
    }
    const Engine::Ref<Engine::Shader> shader = Engine::Shader::Find("UI/Effect");
    if (!shader) {
        Engine::Log::Error("Can not found shader: 'UI/Effect'");
        return nullptr;
    }
    Engine::Ref<Engine::Material> made = Engine::Create<Engine::Material>(shader);
    made->SetName("UI Effect");
    if (BlurDistance > 0.0f) {
        made->EnableKeyword("UIEFFECT_BLUR");
        made->SetFloat("_BlurDistance", BlurDistance);
    }
    if (OverlayTexture) {
        // The speed picks one of two keywords, never both; at 0 or below the overlay stands still
        // and no speed is passed.
        if (OverlaySpeed > 0.0f) {
            made->EnableKeyword("UIEFFECT_OVERLAY_ANIMATION");
            made->SetFloat("_OverlaySpeed", OverlaySpeed);
        } else {
            made->EnableKeyword("UIEFFECT_OVERLAY");
        }
        made->SetTexture("_OverlayTex", Engine::Ref<Engine::Texture>(OverlayTexture.Get()));
        made->SetInt("_OverlayColorMode", static_cast<int>(OverlayColorMode));
    }
    if (EnableInnerBevel) {
        made->EnableKeyword("UIEFFECT_INNER_BEVEL");
        made->SetColor("_HighlightColor", HighlightColor);
        made->SetInt("_HighlightColorMode", static_cast<int>(HighlightColorMode));
        made->SetColor("_ShadowColor", ShadowColor);
        made->SetInt("_ShadowColorMode", static_cast<int>(ShadowColorMode));
        made->SetVector("_HighlightOffset", {HighlightOffset, 0.0f, 0.0f});
    }
    // Full grey has a keyword of its own and needs no factor. Between the ends the factor runs
    // against GrayScale: 51 gives 1 - 51 / 255 = 0.8.
    if (GrayScale == 255) {
        made->EnableKeyword("UIEFFECT_GRAYSCALE");
    } else if (GrayScale > 0) {
        made->EnableKeyword("UIEFFECT_GRAYSCALE_LERP");
        made->SetFloat("_GrayLerp", 1.0f - static_cast<float>(GrayScale) / 255.0f);
    }
    return made;
}

Engine::Ref<Engine::Material> UIEffectMaterials::Get(const UIEffectMaterialKey& key) {
    Tables& tables = Engine::Service<Tables>();
    if (const auto found = tables.materials.find(key); found != tables.materials.end()) {
        if (found->second.material) {
            ++found->second.refcount;
            return found->second.material;
        }
        // Destroyed elsewhere: its holders lost it already, so the key starts again.
        tables.lookup.erase(found->second.material);
        tables.materials.erase(found);
    }
    Engine::Ref<Engine::Material> made = key.CreateMaterial();
    // A missing material is not stored, so it has no count to give back, and a later Get for the
    // same key tries again.
    if (!made) {
        return nullptr;
    }
    tables.materials[key] = {made, 1};
    tables.lookup[made] = key;
    return made;
}

void UIEffectMaterials::Free(const Engine::Ref<Engine::Material>& material) {
    Tables& tables = Engine::Service<Tables>();
    const auto key = tables.lookup.find(material);
    if (key == tables.lookup.end()) {
        Engine::Log::Error("Can not find the material key.");
        return;
    }
    const auto entry = tables.materials.find(key->second);
    if (entry == tables.materials.end()) {
        Engine::Log::Error("Can not find the material reference.");
        return;
    }
    // Other holders remain, so the material and both entries stay.
    if (--entry->second.refcount >= 1) {
        return;
    }
    // This copy keeps the reference past the erasing of its entry. It is empty if the material was
    // destroyed elsewhere, and then only the tables need clearing.
    const Engine::Ref<Engine::Material> gone = entry->second.material;
    tables.materials.erase(entry);
    tables.lookup.erase(key);
    if (gone) {
        Engine::Destroy(gone);
    }
}

size_t UIEffectMaterials::Count() {
    return Engine::Service<Tables>().materials.size();
}

void UIMaterialEffect::Describe(Engine::TypeBuilder<UIMaterialEffect>& type) {
    type.Named("Corvane.UIMaterialEffect").Base<Engine::Component>();
    type.Method<&UIMaterialEffect::MarkDirty>("MarkDirty");
}

void UIMaterialEffect::OnCreate() {
    graphic = GetGameObject().GetComponent<Engine::Graphic>();
}

void UIMaterialEffect::OnDestroy() {
    if (material) {
        UIEffectMaterials::Free(material);
        material = nullptr;
    }
}

void UIMaterialEffect::SetMaterialKey(const UIEffectMaterialKey& key) {
    // A key that differs only within the colour tolerance counts as the same: the stored key and
    // the material both stay.
    if (key.Equals(materialKey)) {
        return;
    }
    materialKey = key;
    // The count under the old key is returned at once, but no new material is fetched here.
    // Several edits before the next rebuild thus create none for the keys in between.
    if (material) {
        UIEffectMaterials::Free(material);
        material = nullptr;
    }
}

void UIMaterialEffect::MarkDirty() {
    if (graphic) {
        graphic->SetMaterialDirty();
    }
}

Engine::Ref<Engine::Material> UIMaterialEffect::GetModifiedMaterial(const Engine::Ref<Engine::Material>& baseMaterial) {
    // While disabled, the effect hands back the base but keeps its own material and count, ready
    // for when it is enabled again.
    if (!IsActiveAndEnabled()) {
        return baseMaterial;
    }
    // Takes a count only when nothing is held, so repeated rebuilds do not raise it.
    if (!material) {
        material = UIEffectMaterials::Get(materialKey);
    }
    if (!material) {
        return baseMaterial;
    }
    // The base has been through the graphic's mask step already; the material that takes its place goes through
    // it now.
    if (auto* maskable = dynamic_cast<Engine::MaskableGraphic*>(graphic.Get())) {
        return maskable->MaskMaterial(material);
    }
    return material;
}

}  // namespace Corvane
