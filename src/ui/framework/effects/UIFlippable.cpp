/*
 * Mirrors the vertices about the centre of the graphic's rectangle, on either axis or both,
 * without moving the rectangle.
 */
#include "ui/framework/effects/UIFlippable.h"

#include "engine/ui/graphic/Graphic.h"

namespace Corvane {

void UIFlippable::Describe(Engine::TypeBuilder<UIFlippable>& type) {
    type.Named("Corvane.UIFlippable").Base<Engine::BaseMeshEffect>();
    type.Stored<&UIFlippable::horizontal>("horizontal");
    type.Stored<&UIFlippable::veritical>("veritical");
}

void UIFlippable::ModifyMesh(Engine::VertexHelper& mesh) {
    const Engine::Graphic* graphic = GetGraphic();
    if (!graphic) {
        return;
    }
    const Engine::Rect& rect = graphic->GetRectTransform().GetRect();
    const Engine::Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
        Engine::UIVertex vertex = mesh.GetUIVertex(i);
        if (horizontal) {
            // For a rectangle from -30 to 70 the centre is 20, and a vertex at -30 goes to 70.
            // Flipping one axis reverses the triangles' winding; flipping both keeps it.
            vertex.position.x = 2.0f * centre.x - vertex.position.x;
        }
        if (veritical) {
            vertex.position.y = 2.0f * centre.y - vertex.position.y;
        }
        mesh.SetUIVertex(vertex, i);
    }
}

}  // namespace Corvane
