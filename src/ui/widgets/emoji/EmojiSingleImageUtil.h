#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace EmojiTextSpace {

/// The table of animated emoji that single emoji images show.
class EmojiSingleImageUtil {
public:
    static constexpr int32_t kMaxFrames = 1024;  ///< Frames that one emoji may have.

    /// One animated emoji: a texture rectangle for each frame, and the size it takes on screen.
    struct EmojiSingleInfo {
        std::vector<Engine::Rect> rect;
        float size_w = 0.0f;
        float size_h = 0.0f;
    };

    /// Replaces the table. After a header line, each line holds tab-separated fields: the name and frame number
    /// joined by '_' ("smile_2", frames from 1), x, y, width, height, on-screen width and height, frame count. A bad
    /// line is logged naming its line and field and ends the build there; the entries before it stay.
    static void BuildEmojiSingleImageLookUp(std::string_view emojiContent);

    /// The entry of that name, or an empty one.
    static const EmojiSingleInfo& GetEmojiSingleImage(std::string_view emoji);
};

}  // namespace EmojiTextSpace
