/*
 * Makes a text look heavier by drawing it several times in the same place, so that its
 * half-transparent edges add up. ModifyMesh runs Strength passes, each copying the whole stream
 * through ApplyShadowZeroAlloc in the text's colour.
 */
#include "ui/widgets/effects/UITextBold.h"

#include <algorithm>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/widgets/effects/VertexCopies.h"

namespace Game {

void UITextBold::Describe(Engine::TypeBuilder<UITextBold>& type) {
    type.Named("UITextBold").Base<Engine::BaseMeshEffect>();
    type.Stored<&UITextBold::Alpha>("Alpha");
    type.Stored<&UITextBold::Strength>("Strength");
}

Engine::TextGraphic* UITextBold::TextComp() {
    if (!looked) {
        // Set even when nothing is found, so a text added after the first call is not picked up.
        looked = true;
        m_Text = GetGameObject().GetComponent<Engine::TextGraphic>();
    }
    return m_Text.Get();
}

Engine::Color UITextBold::effectColor() {
    const Engine::TextGraphic* text = TextComp();
    return text ? text->GetColor() : Engine::Color{0.0f, 0.0f, 0.0f, 1.0f};
}

void UITextBold::ApplyShadowZeroAlloc(std::vector<Engine::UIVertex>& verts, Engine::Color32 color, size_t start,
                                      size_t end, float x, float y) {
    const float alpha = Alpha;
    VertexCopies::Copy(verts, start, end, {}, [&](Engine::UIVertex& vertex) {
        vertex.position.x += x;
        vertex.position.y += y;
        // With Alpha 0.5 and a text alpha of 255, a vertex of alpha 200 gets a copy of 100, and
        // the next pass copies that copy at 50. The clamp matters when Alpha is above 1: 400 would
        // wrap to 144 in a byte.
        const int layered = Engine::ToInt(alpha * static_cast<float>(color.a * vertex.color.a / 255));
        vertex.color = {color.r, color.g, color.b, static_cast<uint8_t>(std::clamp(layered, 0, 255))};
    });
}

void UITextBold::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    mesh.GetUIVertexStream(stream);
    const Engine::Color32 color = Engine::Color32::From(effectColor());
    // Each pass starts from 0 and so copies earlier copies too: 24 vertices become 48, 96 and 192
    // with Strength 3. Zero or less leaves the text unchanged.
    for (int32_t pass = 0; pass < Strength; ++pass) {
        if (stream.size() > static_cast<size_t>(Engine::VertexHelper::kMaxVertices) / 2) {
            break;  // Another pass would be more than one mesh can hold.
        }
        ApplyShadowZeroAlloc(stream, color, 0, stream.size(), 0.0f, 0.0f);
    }
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(stream);
}

}  // namespace Game
