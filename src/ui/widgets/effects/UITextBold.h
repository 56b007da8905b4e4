#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/graphic/Shadow.h"

namespace Engine {
class TextGraphic;
}

namespace Game {

/// Thickens a text by stacking copies of its glyphs under them: each pass doubles the vertices.
class UITextBold : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UITextBold>& type);

    /// The text beside it, looked up once.
    Engine::TextGraphic* TextComp();
    /// The text's colour; black without a text.
    Engine::Color effectColor();

    void ModifyMesh(Engine::VertexHelper& mesh) override;
    /// Copies of verts[start, end) in their places, moved by (x, y), of alpha Alpha x (color.a x vertex alpha / 255)
    /// held to 0..255; the vertices follow at the end.
    void ApplyShadowZeroAlloc(std::vector<Engine::UIVertex>& verts, Engine::Color32 color, size_t start, size_t end,
                              float x, float y);

    float Alpha = 0.0f;
    int32_t Strength = 0;  ///< Doubling passes.

private:
    Engine::Ref<Engine::TextGraphic> m_Text;
    bool looked = false;
    std::vector<Engine::UIVertex> stream;
};

}  // namespace Game
