#pragma once

#include <string>

#include "ui/framework/effects/UIMeshEffect.h"

namespace Corvane {

/// Spaces the letters of the text on its object by a share of the font size, line by line, keeping each line on its
/// alignment. Rich-text tags take no room.
class UILetterSpacing final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UILetterSpacing>& type);

    float Spacing() const { return spacing; }
    void SetSpacing(float value) { Change(spacing, value); }

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;

    float spacing = 0.0f;
    std::u16string units;  ///< The text, kept to reuse its memory.
};

}  // namespace Corvane
