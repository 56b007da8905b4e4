#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"

namespace EmojiTextSpace {

class EmojiText;

/// The hit areas of an emoji text's button spans: per button number, one rectangle for each drawn line that its
/// characters cover, in the text's local space (x the left edge, y the top edge, height measured downward). Rebuilt
/// with every mesh of the text.
class EmojiTextButtonBuilder {
public:
    void SetEmojiHandleID(int32_t handleID, EmojiText* emojiText);

    /// Adds the glyph whose quad ends at vertex `vertIndex` (corners in generator pixels) to its button's rectangles;
    /// false when it has no width or is in no button.
    bool AddButtonRect(int32_t vertIndex, Engine::Vector3 topLeft, Engine::Vector3 bottomRight);

    /// The first button, in the order the buttons were met, whose rectangles grown by `scale` hold the point.
    bool IsClickButton(Engine::Vector2 pressPosition, Engine::Vector2 scale, int32_t& index) const;

    /// Keeps the memory for the next mesh.
    void Clear();

    /// Per button number, in the order met.
    struct Button {
        int32_t number = 0;
        std::vector<Engine::Rect> rects;
    };
    std::span<const Button> Buttons() const { return {buttons.data(), used}; }

private:
    int32_t emojiHandleID = 0;
    EmojiText* curText = nullptr;  ///< The owner, which holds the builder; none once it is destroyed.
    std::vector<Button> buttons;
    size_t used = 0;
};

}  // namespace EmojiTextSpace
