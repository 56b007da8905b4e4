/*
 * Lifts each vertex by a curve sampled at the vertex's place across a span, which is the rectangle
 * or the vertices' own extent.
 */
#include "ui/framework/effects/UICurvedText.h"

#include "engine/ui/graphic/Graphic.h"
#include "ui/framework/effects/MeshEffectMath.h"

namespace Corvane {

void UICurvedText::Describe(Engine::TypeBuilder<UICurvedText>& type) {
    type.Named("Corvane.UICurvedText").Base<UIMeshEffect>();
    type.Stored<&UICurvedText::curveMode>("curveMode");
    type.Stored<&UICurvedText::curve>("curve");
    type.Stored<&UICurvedText::strength>("strength");
    type.Stored<&UICurvedText::frequency>("frequency");
    type.Stored<&UICurvedText::phase>("phase");
}

bool UICurvedText::Modify(std::vector<Engine::UIVertex>& stream) {
    const Engine::Graphic* graphic = GetGraphic();
    const Engine::Rect span = curveMode == CurveModeEnum::FullRect && graphic ? graphic->GetRectTransform().GetRect()
                                                                              : MeshEffectMath::Bounds(stream);
    for (Engine::UIVertex& vertex : stream) {
        const float across = MeshEffectMath::Fraction(vertex.position.x - span.x, span.width);
        // Phase is added before frequency multiplies, so at frequency 2 a phase of 0.25 starts
        // half a curve in. With the default settings but a strength of 10, the middle of the span
        // rises by 5.
        vertex.position.y += curve.Evaluate(frequency * (across + phase)) * strength;
    }
    return true;
}

}  // namespace Corvane
