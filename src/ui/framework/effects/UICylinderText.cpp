/*
 * Bends a flat mesh round a cylinder by rewriting x and z of each vertex while the effect is
 * active.
 */
#include "ui/framework/effects/UICylinderText.h"

#include <cmath>

namespace Corvane {

void UICylinderText::Describe(Engine::TypeBuilder<UICylinderText>& type) {
    type.Named("Corvane.UICylinderText").Base<Engine::BaseMeshEffect>();
    type.Stored<&UICylinderText::radius>("radius");
}

void UICylinderText::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    for (int i = 0; i < mesh.CurrentVertCount(); ++i) {
        Engine::UIVertex vertex = mesh.GetUIVertex(i);
        // In radians, as x is an arc length: at radius 220, x = 0 lands at z = -220, and x =
        // 345.6, about a quarter turn, at x = 220, z = 0.
        const float angle = vertex.position.x / radius;
        vertex.position.x = radius * std::sin(angle);
        vertex.position.z = -radius * std::cos(angle);
        mesh.SetUIVertex(vertex, i);
    }
}

}  // namespace Corvane
