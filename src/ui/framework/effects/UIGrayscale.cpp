/*
 * Passes a grey level to the shared material key on each change and sets it back to 0 on
 * destruction.
 */
#include "ui/framework/effects/UIGrayscale.h"

namespace Corvane {

void UIGrayscale::Describe(Engine::TypeBuilder<UIGrayscale>& type) {
    type.Named("Corvane.UIGrayscale").Base<Engine::Component>();
    type.Stored<&UIGrayscale::grayscale>("grayscale");
    type.Property<&UIGrayscale::GrayScale, &UIGrayscale::SetGrayScale>("GrayScale");
}

void UIGrayscale::SetGrayScale(int32_t value) {
    if (value != grayscale) {
        grayscale = value;
        Refresh();
    }
}

void UIGrayscale::Refresh() {
    // Wraps modulo 256: 256 gives 0, no grey, and -1 gives 255.
    const auto level = static_cast<uint8_t>(static_cast<uint32_t>(grayscale));
    UIMaterialEffect::EditKey(materialEffect, *this, [&](UIEffectMaterialKey& key) { key.GrayScale = level; });
}

void UIGrayscale::OnDestroy() {
    if (!materialEffect) {
        return;
    }
    // Edits a copy of the whole key, so the fields that other effects own keep their values.
    UIEffectMaterialKey key = materialEffect->MaterialKey();
    key.GrayScale = 0;
    materialEffect->SetMaterialKey(key);
    materialEffect->MarkDirty();
}

}  // namespace Corvane
