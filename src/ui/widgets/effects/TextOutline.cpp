/*
 * Builds an outline from shifted copies of the glyphs, four to each width in the list. ModifyMesh
 * steps through widths and directions and keeps track of the stream range to copy, and
 * ProcessVertex does one copy step over that range.
 */
#include "ui/widgets/effects/TextOutline.h"

#include "engine/scene/GameObject.h"
#include "ui/widgets/effects/VertexCopies.h"
#include "ui/widgets/emoji/EmojiText.h"

namespace Game {

void TextOutline::Describe(Engine::TypeBuilder<TextOutline>& type) {
    type.Named("TextOutline").Base<Engine::BaseMeshEffect>();
    type.Stored<&TextOutline::m_OutlineColor>("m_OutlineColor");
    type.Stored<&TextOutline::m_OutlineWidthList>("m_OutlineWidthList");
    type.Field<&TextOutline::m_OutlineColor>("m_OutlineColor");
    type.Field<&TextOutline::m_OutlineWidthList>("m_OutlineWidthList");
}

void TextOutline::ProcessVertex(std::vector<Engine::UIVertex>& vertexList, size_t startIndex, size_t endIndex, float x,
                                float y) {
    const auto* text = GetGameObject().GetComponent<EmojiTextSpace::EmojiText>().Get();
    if (!text) {
        return;
    }
    const Engine::Color32 color = Engine::Color32::From(m_OutlineColor);
    VertexCopies::Copy(vertexList, startIndex, endIndex, text->GetEmojiIndex(), [&](Engine::UIVertex& vertex) {
        vertex.position.x += x;
        vertex.position.y += y;
        // Replaces the whole colour, alpha included, so the outline does not fade with the vertex
        // alpha of the text.
        vertex.color = color;
    });
}

void TextOutline::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled() || m_OutlineWidthList.empty()) {
        return;
    }
    mesh.GetUIVertexStream(m_VetexList);
    // A text of 6 vertices and no emoji grows to 12, 18, 24 and 30 over the first width. The next
    // width starts again from 0 and copies all 30, first ring included, ending at 150.
    for (const float width : m_OutlineWidthList) {
        // Each run copies what the run before it added: the text itself stays last, on top.
        size_t start = 0;
        const std::pair<float, float> offsets[] = {{width, 0.0f}, {-width, 0.0f}, {0.0f, width}, {0.0f, -width}};
        for (const auto& [x, y] : offsets) {
            const size_t end = m_VetexList.size();
            // One step at most doubles the list, so starting from half the limit still fits. The
            // break leaves this width only, but later widths meet the same full list and stop at
            // once.
            if (end > static_cast<size_t>(Engine::VertexHelper::kMaxVertices) / 2) {
                break;  // More would be more than one mesh can hold.
            }
            ProcessVertex(m_VetexList, start, end, x, y);
            start = end;
        }
    }
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(m_VetexList);
}

}  // namespace Game
