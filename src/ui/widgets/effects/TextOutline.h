#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/ui/graphic/Shadow.h"

namespace Game {

/// An outline around an emoji text's glyphs: for each width, copies moved right, left, up and down in the outline
/// colour, drawn under the text. Emoji quads get none; without an emoji text beside it nothing changes.
class TextOutline : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<TextOutline>& type);

    void ModifyMesh(Engine::VertexHelper& mesh) override;

    /// The copy step over stream positions [startIndex, endIndex) with the offset, in the outline colour.
    void ProcessVertex(std::vector<Engine::UIVertex>& vertexList, size_t startIndex, size_t endIndex, float x, float y);

    Engine::Color m_OutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> m_OutlineWidthList;  ///< One ring for each width, in local units.

private:
    std::vector<Engine::UIVertex> m_VetexList;
};

}  // namespace Game
