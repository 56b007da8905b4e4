#pragma once

#include "engine/ui/graphic/VertexHelper.h"

namespace Game::GlyphExpansion {

/// The glyph's texture rectangle before expansion.
struct TextureRect {
    Engine::Vector2 min;
    Engine::Vector2 max;
};

/// Pushes the three vertices of a glyph triangle `width` pixels outward, away from its centre, and stretches the
/// first texture coordinates in proportion, so that a shader can draw around the glyph inside the one quad. A
/// triangle with an edge of no length (a space) has nothing to stretch by and is left as it is.
TextureRect Expand(Engine::UIVertex& v1, Engine::UIVertex& v2, Engine::UIVertex& v3, float width);

}  // namespace Game::GlyphExpansion
