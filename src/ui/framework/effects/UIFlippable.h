#pragma once

#include "engine/ui/graphic/Shadow.h"

namespace Corvane {

/// Mirrors its graphic in place about the middle of its rectangle, left to right, top to bottom or both.
class UIFlippable final : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<UIFlippable>& type);

    /// Both take effect at the graphic's next rebuild.
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return veritical; }
    void SetVertical(bool value) { veritical = value; }

    void ModifyMesh(Engine::VertexHelper& mesh) override;

private:
    bool horizontal = false;
    bool veritical = false;
};

}  // namespace Corvane
