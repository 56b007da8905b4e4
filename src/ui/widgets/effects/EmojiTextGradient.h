#pragma once

#include <array>
#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/graphic/Shadow.h"

namespace EmojiTextSpace {

class EmojiText;

/// A top-to-bottom gradient and a shader outline for the plain glyphs of an emoji text beside it: their triangles
/// grow by the outline width, and each vertex carries the glyph's texture rectangle (tangent), its corner code,
/// the width and the exponent (third coordinates) and the outline colour (fourth coordinates) for the emoji
/// text's shader. Emoji, underlines and glyphs in buttons or underlines are left alone.
class EmojiTextGradient : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<EmojiTextGradient>& type);

    /// Corner code for each place in a quad's six stream vertices.
    static constexpr std::array<Engine::Vector2, 6> UV2s = {Engine::Vector2{0, 1}, Engine::Vector2{0, 0},
                                                            Engine::Vector2{1, 0}, Engine::Vector2{1, 0},
                                                            Engine::Vector2{1, 1}, Engine::Vector2{0, 1}};

    const Engine::Color& TopColor() const { return topColor; }
    void SetTopColor(const Engine::Color& value);
    const Engine::Color& BottomColor() const { return bottomColor; }
    void SetBottomColor(const Engine::Color& value);
    const Engine::Color& OutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Engine::Color& value);
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float value);
    float Pow() const { return pow; }
    void SetPow(float value);

    void ModifyMesh(Engine::VertexHelper& mesh) override;
    /// Gives the listed quads of a stream the two colours, top and bottom.
    std::vector<Engine::UIVertex>& Modify(std::vector<Engine::UIVertex>& list);
    /// Asks the graphic for a new mesh.
    void _Refresh() { Refresh(); }

    Engine::Color topColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color bottomColor{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    float outlineWidth = 0.0f;  ///< Generator pixels.
    float pow = 1.0f;           ///< The shader's gradient exponent.

protected:
    void OnCreate() override;

private:
    template <class T>
    void Change(T& field, const T& value);
    bool Listed(size_t quad) const;

    Engine::Ref<EmojiText> emojiText;
    std::vector<int32_t> emojiIndexHash;  ///< The text's plain glyph quads, ascending.
    std::vector<Engine::UIVertex> m_VetexList;
};

}  // namespace EmojiTextSpace
