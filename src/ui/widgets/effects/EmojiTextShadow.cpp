/*
 * Puts a tinted, shifted copy of each plain glyph beneath an emoji text. ModifyMesh borrows a
 * vertex list from the pool, fills it from the mesh, lets ApplyShadowZeroAlloc add the copies, and
 * writes the result back. The setters change the stored colour, distance or alpha rule and ask for
 * a new mesh.
 */
#include "ui/widgets/effects/EmojiTextShadow.h"

#include <algorithm>

#include "core/collections/ListPool.h"
#include "engine/scene/GameObject.h"
#include "ui/widgets/effects/VertexCopies.h"
#include "ui/widgets/emoji/EmojiText.h"

namespace EmojiTextSpace {

void EmojiTextShadow::Describe(Engine::TypeBuilder<EmojiTextShadow>& type) {
    type.Named("EmojiTextSpace.EmojiTextShadow").Base<Engine::BaseMeshEffect>();
    type.Stored<&EmojiTextShadow::m_EffectColor>("m_EffectColor");
    type.Stored<&EmojiTextShadow::m_EffectDistance>("m_EffectDistance");
    type.Stored<&EmojiTextShadow::m_UseGraphicAlpha>("m_UseGraphicAlpha");
}

void EmojiTextShadow::OnStart() {
    FindEmojiText();
}

EmojiText* EmojiTextShadow::FindEmojiText() {
    return GetGameObject().GetComponent<EmojiText>().Get();
}

void EmojiTextShadow::SetEffectColor(const Engine::Color& value) {
    m_EffectColor = value;
    Refresh();
}

void EmojiTextShadow::SetEffectDistance(Engine::Vector2 value) {
    // Each axis is held on its own: (700, -5) becomes (600, -5).
    value = glm::clamp(value, Engine::Vector2(-kMaxDistance), Engine::Vector2(kMaxDistance));
    const Engine::Vector2 change = value - m_EffectDistance;
    // Compares the squared length, so a move shorter than about 0.00001 units causes no rebuild.
    // The test uses the clamped value, so pushing further past the limit changes nothing.
    if (!(glm::dot(change, change) < 1e-10f)) {
        m_EffectDistance = value;
        Refresh();
    }
}

void EmojiTextShadow::SetUseGraphicAlpha(bool value) {
    m_UseGraphicAlpha = value;
    Refresh();
}

void EmojiTextShadow::ApplyShadowZeroAlloc(std::vector<Engine::UIVertex>& verts, Engine::Color32 color, size_t start,
                                           size_t end, float x, float y) {
    const EmojiText* text = FindEmojiText();
    if (!text) {
        // Without an emoji text the list stays as it was, and ModifyMesh writes the same vertices
        // back.
        return;
    }
    const bool useAlpha = m_UseGraphicAlpha;
    Game::VertexCopies::Copy(verts, start, end, text->GetEmojiIndex(), [&](Engine::UIVertex& vertex) {
        vertex.position.x += x;
        vertex.position.y += y;
        // The product is worked out as int, so it can't overflow a byte before the division: 128 *
        // 200 / 255 gives 100. A faded glyph thus gets an equally faded shadow.
        const uint8_t alpha = useAlpha ? static_cast<uint8_t>(color.a * vertex.color.a / 255) : color.a;
        vertex.color = {color.r, color.g, color.b, alpha};
    });
}

void EmojiTextShadow::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    auto list = Game::ListPool<Engine::UIVertex>::Get();
    mesh.GetUIVertexStream(*list);
    ApplyShadowZeroAlloc(*list, Engine::Color32::From(m_EffectColor), 0, list->size(), m_EffectDistance.x,
                         m_EffectDistance.y);
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(*list);
    // The list goes back to the pool only after the mesh has read it; an early return added above
    // must release it too.
    Game::ListPool<Engine::UIVertex>::Release(std::move(list));
}

}  // namespace EmojiTextSpace
