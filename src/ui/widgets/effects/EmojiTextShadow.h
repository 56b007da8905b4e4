#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/graphic/Shadow.h"

namespace EmojiTextSpace {

class EmojiText;

/// A drop shadow under the glyphs of an emoji text beside it, leaving its emoji quads alone.
class EmojiTextShadow : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<EmojiTextShadow>& type);

    /// Kept within this many units along each axis.
    static constexpr float kMaxDistance = 600.0f;

    const Engine::Color& effectColor() const { return m_EffectColor; }
    void SetEffectColor(const Engine::Color& value);
    Engine::Vector2 effectDistance() const { return m_EffectDistance; }
    void SetEffectDistance(Engine::Vector2 value);
    bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(Engine::VertexHelper& mesh) override;

    /// Puts a moved copy in colour `color` in place of each vertex of verts[start, end) that belongs to no emoji
    /// quad, and appends the unchanged vertex, so the copies are drawn first.
    void ApplyShadowZeroAlloc(std::vector<Engine::UIVertex>& verts, Engine::Color32 color, size_t start, size_t end,
                              float x, float y);

protected:
    void OnStart() override;

    EmojiText* FindEmojiText();

    Engine::Color m_EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Engine::Vector2 m_EffectDistance{1.0f, -1.0f};
    bool m_UseGraphicAlpha = true;
};

}  // namespace EmojiTextSpace
