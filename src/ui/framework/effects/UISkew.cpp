/*
 * Warps a mesh by bilinear blending of four corner offsets. A rebuild picks the reference area
 * once, then moves each vertex by its place in that area; the setters only store an offset and ask
 * for the rebuild.
 */
#include "ui/framework/effects/UISkew.h"

#include "engine/ui/graphic/Graphic.h"
#include "ui/framework/effects/MeshEffectMath.h"

namespace Corvane {

void UISkew::Describe(Engine::TypeBuilder<UISkew>& type) {
    type.Named("Corvane.UISkew").Base<UIMeshEffect>();
    type.Stored<&UISkew::skewMode>("skewMode");
    type.Stored<&UISkew::lowerLeftOffset>("lowerLeftOffset");
    type.Stored<&UISkew::lowerRightOffset>("lowerRightOffset");
    type.Stored<&UISkew::upperLeftOffset>("upperLeftOffset");
    type.Stored<&UISkew::upperRightOffset>("upperRightOffset");
}

// The four offset setters share this; a value that Differ treats as equal is neither stored nor
// causes a rebuild.
void UISkew::ChangePair(Engine::Vector2& field, const Engine::Vector2& value) {
    if (MeshEffectMath::Differ(value, field)) {
        field = value;
        Refresh();
    }
}

bool UISkew::Modify(std::vector<Engine::UIVertex>& stream) {
    const Engine::Graphic* graphic = GetGraphic();
    // The area is fixed before the loop, since the loop moves the very positions that Bounds
    // reads.
    const Engine::Rect area = skewMode == SkewMode::FullRect && graphic ? graphic->GetRectTransform().GetRect()
                                                                        : MeshEffectMath::Bounds(stream);
    const float right = area.x + area.width;
    const float bottom = area.y;
    const Engine::Vector2 ul = upperLeftOffset;
    const Engine::Vector2 ur = upperRightOffset;
    const Engine::Vector2 ll = lowerLeftOffset;
    const Engine::Vector2 lr = lowerRightOffset;
    for (Engine::UIVertex& vertex : stream) {
        const float x = vertex.position.x;
        const float y = vertex.position.y;
        const float u = MeshEffectMath::Fraction(right - x, area.width);  // 1 at the left edge, 0 at the right.
        const float v = MeshEffectMath::Fraction(y - bottom, area.height);
        // The corner weights are u * v, (1 - u) * v, u * (1 - v) and (1 - u) * (1 - v), which add
        // up to 1, so four equal offsets move the mesh without bending it. With only the upper
        // right set to (20, 0), the top-right corner moves by 20, the middle of the top edge by
        // 10, the centre by 5 and the bottom edge not at all.
        vertex.position.x = x + v * (u * ul.x + (1.0f - u) * ur.x) + (1.0f - v) * (u * ll.x + (1.0f - u) * lr.x);
        // The same weights, grouped by side. It uses u and v from the old position, so the new x
        // has no influence on y.
        vertex.position.y = y + u * (v * ul.y + (1.0f - v) * ll.y) + (1.0f - u) * (v * ur.y + (1.0f - v) * lr.y);
    }
    return true;
}

}  // namespace Corvane
