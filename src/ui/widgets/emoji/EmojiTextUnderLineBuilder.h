#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/graphic/VertexHelper.h"

namespace EmojiTextSpace {

class EmojiText;

/// Groups an emoji text's underlined glyphs into segments, one for each line and underline span, and adds a quad
/// in the span's first glyph's colour under each, while the text builds its mesh. One build at a time.
class EmojiTextUnderLineBuilder {
public:
    /// True when the glyph whose quad ends at vertex `verIndex` of the generated vertices is underlined; adds the
    /// quad of a segment that ends there to `toFill`.
    static bool AddUnderLine(int32_t emojiHandleID, EmojiText& text, int32_t verIndex,
                             std::span<const Engine::UIVertex> verts, Engine::VertexHelper& toFill);
    /// The quad under a segment's glyph rectangles (x left, y top, in generator pixels).
    static void CreateLine(std::span<const Engine::Rect> list, Engine::VertexHelper& toFill, Engine::Color32 color);
    static void Clear();
};

}  // namespace EmojiTextSpace
