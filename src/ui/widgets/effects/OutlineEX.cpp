/*
 * Draws a graphic's outline through a material of its own and widened glyph triangles. OnEnable
 * puts the material on the graphic and OnDisable takes it off, while the start-up call to
 * RefreshOutLine turns on the canvas channels that ModifyMesh fills. Colour and width live in
 * public fields, so a change made from outside shows only after RefreshOutLine passes it to the
 * material and the mesh.
 */
#include "ui/widgets/effects/OutlineEX.h"

#include "engine/base/Log.h"
#include "engine/graphics/Shader.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/Graphic.h"
#include "ui/widgets/effects/GlyphExpansion.h"

namespace Game {

void OutlineEX::Describe(Engine::TypeBuilder<OutlineEX>& type) {
    type.Named("OutlineEX").Base<Engine::BaseMeshEffect>();
    type.Stored<&OutlineEX::OutlineColor>("OutlineColor");
    type.Stored<&OutlineEX::OutlineWidth>("OutlineWidth");
    type.Field<&OutlineEX::OutlineColor>("OutlineColor");
    type.Field<&OutlineEX::OutlineWidth>("OutlineWidth");
    type.Field<&OutlineEX::is_instance>("is_instance");
    type.Property<&OutlineEX::outlineMaterial>("outlineMaterial");
    type.Method<&OutlineEX::RefreshOutLine>("RefreshOutLine");
    type.Method<&OutlineEX::SetGreyColor>("SetGreyColor");
}

// The material is kept while the component is disabled, so enabling it again reuses the same one.
Engine::Ref<Engine::Material> OutlineEX::outlineMaterial() {
    if (!_outlineMaterial) {
        _outlineMaterial = Engine::Create<Engine::Material>(Engine::Shader::Find("UI/OutlineEx"));
        _outlineMaterial->SetName("OutlineEx");
    }
    return _outlineMaterial;
}

void OutlineEX::SetMaterialValues(Engine::Material& material) const {
    material.SetColor("_OutlineColor", OutlineColor);
    material.SetFloat("_OutlineWidth", static_cast<float>(OutlineWidth));
}

void OutlineEX::RefreshOutLine() {
    Engine::Graphic* graphic = GetGraphic();
    if (!graphic) {
        Engine::Log::Error("No Graphic Component !");
        return;
    }
    const Engine::Ref<Engine::Material>& material = graphic->GetMaterial();
    if (!material) {
        Engine::Log::Error("No Material !");
        return;
    }
    if (Engine::Canvas* canvas = graphic->GetCanvas()) {
        // ModifyMesh stores the glyph rectangle in these two channels; without them the canvas
        // would not hand it to the shader.
        constexpr int kWanted = Engine::kChannelTexCoord1 | Engine::kChannelTexCoord2;
        if ((canvas->AdditionalShaderChannels() & kWanted) != kWanted) {
            canvas->SetAdditionalShaderChannels(canvas->AdditionalShaderChannels() | kWanted);
        }
    }
    SetMaterialValues(*material);
    // The width also sets how far ModifyMesh pushes the vertices, so changing the material alone
    // would leave triangles of the old size.
    graphic->SetVerticesDirty();
}

// Only the material changes and OutlineColor keeps its value, which is how false restores it. A
// later RefreshOutLine or OnEnable writes OutlineColor again and so ends the grey.
void OutlineEX::SetGreyColor(bool grey) {
    Engine::Graphic* graphic = GetGraphic();
    if (graphic && graphic->GetMaterial()) {
        graphic->GetMaterial()->SetColor("_OutlineColor", grey ? Engine::Color{0.5f, 0.5f, 0.5f, 1.0f} : OutlineColor);
    }
}

void OutlineEX::OnEnable() {
    if (Engine::Graphic* graphic = GetGraphic()) {
        graphic->SetMaterial(outlineMaterial());
        SetMaterialValues(*graphic->GetMaterial());
    }
    BaseMeshEffect::OnEnable();
}

void OutlineEX::OnDisable() {
    if (Engine::Graphic* graphic = GetGraphic()) {
        // Clears the graphic's own material so that it no longer draws with the outline shader.
        graphic->SetMaterial(nullptr);
    }
    BaseMeshEffect::OnDisable();
}

void OutlineEX::OnDestroy() {
    // Tests the field rather than calling outlineMaterial(), which would create a material just to
    // destroy it.
    if (_outlineMaterial) {
        Engine::Destroy(_outlineMaterial);
    }
}

void OutlineEX::ModifyMesh(Engine::VertexHelper& mesh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    mesh.GetUIVertexStream(m_VetexList);
    const auto width = static_cast<float>(OutlineWidth);
    for (size_t i = 0; i + 2 < m_VetexList.size(); i += 3) {
        Engine::UIVertex* triangle = &m_VetexList[i];
        const GlyphExpansion::TextureRect rect = GlyphExpansion::Expand(triangle[0], triangle[1], triangle[2], width);
        for (int k = 0; k < 3; ++k) {
            // All three vertices carry the same rectangle, so interpolation leaves it constant
            // over the triangle. It is the one from before expansion, which lets the shader tell
            // the glyph's own area from the added border.
            triangle[k].uv1 = {rect.min.x, rect.min.y, 0.0f, 0.0f};
            triangle[k].uv2 = {rect.max.x, rect.max.y, 0.0f, 0.0f};
        }
    }
    mesh.Clear();
    mesh.AddUIVertexTriangleStream(m_VetexList);
}

}  // namespace Game
