/*
 * Grows a glyph triangle on screen and moves its texture coordinates outward at the same rate, so
 * the glyph keeps its size inside a larger frame.
 */
#include "ui/widgets/effects/GlyphExpansion.h"

#include <algorithm>
#include <cmath>

namespace Game::GlyphExpansion {

TextureRect Expand(Engine::UIVertex& v1, Engine::UIVertex& v2, Engine::UIVertex& v3, float width) {
    using Engine::Vector2;
    Engine::UIVertex* vertices[] = {&v1, &v2, &v3};
    const Vector2 p1(v1.position), p2(v2.position), p3(v3.position);
    const Vector2 t1(v1.uv0), t2(v2.uv0), t3(v3.uv0);
    // This is the centre of the bounding box, not of the three points. Both halves of an upright
    // quad share that box, so their common corners move alike and no gap opens.
    const Vector2 centre((std::min({p1.x, p2.x, p3.x}) + std::max({p1.x, p2.x, p3.x})) / 2,
                         (std::min({p1.y, p2.y, p3.y}) + std::max({p1.y, p2.y, p3.y})) / 2);
    // Which edge runs across and which up: the one nearer the x axis is across.
    const auto across = [](Vector2 edge) { return std::abs(glm::dot(glm::normalize(edge), Vector2(1, 0))); };
    const bool firstAcross = across(p2 - p1) > across(p3 - p2);
    const Vector2 edgeX = firstAcross ? p2 - p1 : p3 - p2;
    const Vector2 edgeY = firstAcross ? p3 - p2 : p2 - p1;
    // Kept as a vector because a glyph may lie turned in the texture, where a step across the
    // screen runs along v.
    const Vector2 textureX = firstAcross ? t2 - t1 : t3 - t2;
    const Vector2 textureY = firstAcross ? t3 - t2 : t2 - t1;
    const TextureRect rect{glm::min(t1, glm::min(t2, t3)), glm::max(t1, glm::max(t2, t3))};
    // Dividing by a zero length below would spoil the coordinates, so this returns before any
    // vertex is written.
    if (!(glm::length(edgeX) > 0.0f) || !(glm::length(edgeY) > 0.0f)) {
        return rect;
    }
    // The signs undo the direction in which an edge happens to run, so that outward on screen is
    // outward in the texture.
    const float signX = glm::dot(edgeX, Vector2(1, 0)) > 0 ? 1.0f : -1.0f;
    const float signY = glm::dot(edgeY, Vector2(0, 1)) > 0 ? 1.0f : -1.0f;
    for (Engine::UIVertex* vertex : vertices) {
        const float ox = vertex->position.x > centre.x ? width : -width;
        const float oy = vertex->position.y > centre.y ? width : -width;
        vertex->position.x += ox;
        vertex->position.y += oy;
        // If 10 units span 0.1 of the texture, a width of 1 moves the coordinate by 0.1 / 10 * 1 =
        // 0.01.
        const Vector2 uv = Vector2(vertex->uv0) + textureX / glm::length(edgeX) * ox * signX +
                           textureY / glm::length(edgeY) * oy * signY;
        vertex->uv0 = {uv.x, uv.y, 0.0f, 0.0f};
    }
    return rect;
}

}  // namespace Game::GlyphExpansion
