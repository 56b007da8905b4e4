#pragma once

#include <string>
#include <vector>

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

/// Spreads a short text's letters so that it fills a width, leaving the gaps that `skips` names as they are; each
/// line keeps its alignment.
class UITextExpand final : public UIMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UITextExpand>& type);

    float fitWidth = -1.0f;  ///< 0 or less: the width of the object's rectangle.
    /// Gaps kept: s >= 0 the gap after character s of a line, s < 0 counted from the line's end, -1 the last one.
    std::vector<int32_t> skips;

private:
    bool Modify(std::vector<Engine::UIVertex>& stream) override;
    bool IsSkip(int32_t index, int32_t length) const;

    std::u16string units;
};

}  // namespace Corvane
