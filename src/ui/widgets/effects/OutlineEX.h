#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/Material.h"
#include "engine/ui/graphic/Shadow.h"

namespace Game {

/// An outline drawn by the shader "UI/OutlineEx": each glyph triangle grows by the width, and carries its glyph's
/// texture rectangle in the second and third texture coordinates, so no extra geometry is needed. The graphic draws
/// with the component's own material while it is enabled.
class OutlineEX : public Engine::BaseMeshEffect {
public:
    static void Describe(Engine::TypeBuilder<OutlineEX>& type);

    /// Made from "UI/OutlineEx" on first use; it goes with the component.
    Engine::Ref<Engine::Material> outlineMaterial();
    /// Puts colour and width into the graphic's material and asks for a new mesh.
    void RefreshOutLine();
    /// The outline turns grey, or back to its colour.
    void SetGreyColor(bool grey);
    void ModifyMesh(Engine::VertexHelper& mesh) override;

    Engine::Color OutlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t OutlineWidth = 0;  ///< Generator pixels.
    bool is_instance = false;

protected:
    void OnStart() override { RefreshOutLine(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetMaterialValues(Engine::Material& material) const;

    Engine::Ref<Engine::Material> _outlineMaterial;
    std::vector<Engine::UIVertex> m_VetexList;
};

}  // namespace Game
