/*
 * Collects the screen areas of button spans while a mesh is built and finds the button under a
 * point. Each button number has one entry with one rectangle per line of text it covers. Areas are
 * kept in local units with y at the top edge and a positive height reaching downwards, which the
 * hit test relies on.
 */
#include "ui/widgets/emoji/EmojiTextButtonBuilder.h"

#include "ui/widgets/emoji/EmojiText.h"
#include "ui/widgets/emoji/EmojiTextUtil.h"

namespace EmojiTextSpace {

void EmojiTextButtonBuilder::SetEmojiHandleID(int32_t handleID, EmojiText* emojiText) {
    emojiHandleID = handleID;
    curText = emojiText;
}

bool EmojiTextButtonBuilder::AddButtonRect(int32_t vertIndex, Engine::Vector3 topLeft, Engine::Vector3 bottomRight) {
    if (bottomRight.x - topLeft.x <= 0.0f || !curText) {
        return false;
    }
    const int32_t character = vertIndex / 4;
    int32_t number = -1;
    if (!EmojiTextUtil::TryGetButtonIndex(emojiHandleID, character, number)) {
        return false;
    }
    const float unit = 1.0f / curText->PixelsPerUnit();
    const Engine::Rect area{topLeft.x * unit, topLeft.y * unit, bottomRight.x * unit - topLeft.x * unit,
                            topLeft.y * unit - bottomRight.y * unit};
    Button* button = nullptr;
    // Glyphs with the same number share one entry, even when they are not adjacent.
    for (size_t i = 0; i < used && !button; ++i) {
        button = buttons[i].number == number ? &buttons[i] : nullptr;
    }
    if (!button) {
        if (used == buttons.size()) {
            buttons.emplace_back();
        }
        button = &buttons[used++];
        button->number = number;
        button->rects.clear();
    }
    // A glyph that is not on the line of the character before it starts a new rectangle.
    if (button->rects.empty() || !EmojiTextUtil::IsSameLine(emojiHandleID, character, character - 1)) {
        button->rects.push_back(area);
        return true;
    }
    Engine::Rect& last = button->rects.back();
    // Widens to the glyph's right edge, gaps included: x 10, then a glyph at 18 of width 6, gives
    // 14.
    last.width = area.x - last.x + area.width;
    if (area.height > last.height) {
        last.height = area.height;
        last.y = area.y;
    }
    return true;
}

bool EmojiTextButtonBuilder::IsClickButton(Engine::Vector2 pressPosition, Engine::Vector2 scale, int32_t& index) const {
    for (const Button& button : Buttons()) {
        for (const Engine::Rect& area : button.rects) {
            // Growth is split between both sides: scale 1.5 on width 40 adds 10 left and right.
            const float dx = (scale.x - 1.0f) * area.width;
            const float dy = (scale.y - 1.0f) * area.height;
            if (area.x - dx / 2 <= pressPosition.x && pressPosition.x <= area.x + area.width + dx / 2 &&
                area.y - area.height - dy / 2 <= pressPosition.y && pressPosition.y <= area.y + dy / 2) {
                index = button.number;
                return true;
            }
        }
    }
    index = -1;
    return false;
}

// Entries stay allocated for reuse by the next build; only the count returns to zero.
void EmojiTextButtonBuilder::Clear() {
    for (size_t i = 0; i < used; ++i) {
        buttons[i].rects.clear();
    }
    used = 0;
}

}  // namespace EmojiTextSpace
