#pragma once

#include <string_view>

#include "engine/graphics/Texture2D.h"

namespace Corvane {

/// Puts a decorative frame around a photo before it is saved. The frame is a skin of at least 200 × 200 pixels:
/// its four 100-pixel corners go to the corners of the result, and one row or column just inside them is stretched
/// along the sides. The photo gets a margin of 10 pixels on every side, and the frame is blended over its edge.
class PhotoTool {
public:
    static constexpr int kCorner = 100;
    static constexpr int kMargin = 10;

    /// A new texture 20 pixels wider and higher, owned by the caller; `source` itself when the frame is missing or
    /// smaller than two corners.
    static Engine::Ref<Engine::Texture2D> PhotoAddFrame(const Engine::Ref<Engine::Texture2D>& source,
                                                        const Engine::Ref<Engine::Texture2D>& frame);
    /// Draws no text: the photo comes back as it is.
    static Engine::Ref<Engine::Texture2D> PhotoAddText(const Engine::Ref<Engine::Texture2D>& source,
                                                       std::string_view text);
};

}  // namespace Corvane
