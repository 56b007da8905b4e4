/*
 * Keeps a blur amount and writes it, cut to whole texels, into the shared material key whenever
 * SetBlur gets a new value.
 */
#include "ui/framework/effects/UIBlur.h"

#include "engine/base/Math.h"

namespace Corvane {

void UIBlur::Describe(Engine::TypeBuilder<UIBlur>& type) {
    type.Named("Corvane.UIBlur").Base<Engine::Component>();
    type.Stored<&UIBlur::blur>("blur");
    type.Property<&UIBlur::Blur, &UIBlur::SetBlur>("Blur");
}

void UIBlur::SetBlur(float value) {
    if (value != blur) {
        blur = value;
        Refresh();
    }
}

void UIBlur::Refresh() {
    // Only the low byte is kept, so 12.9 gives 12 and -1 wraps round to 255.
    const auto texels = static_cast<uint8_t>(static_cast<uint32_t>(Engine::ToInt(blur)));
    UIMaterialEffect::EditKey(materialEffect, *this,
                              [&](UIEffectMaterialKey& key) { key.BlurDistance = static_cast<float>(texels); });
}

}  // namespace Corvane
