/*
 * Writes the mask's left and bottom softness into the materials of the active maskable graphics
 * below it. Graphics on the default material first get a private copy, held by a SoftEdgeMaterial
 * component on the same object.
 */
#include "ui/widgets/masks/UIRectMask2DEx.h"

#include "engine/object/Asset.h"
#include "engine/object/ObjectStore.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/MaskableGraphic.h"

namespace Game {

void UIRectMask2DEx::Describe(Engine::TypeBuilder<UIRectMask2DEx>& type) {
    type.Named("UIRectMask2DEx").Base<Engine::RectMask2D>();
    type.Stored<&UIRectMask2DEx::m_SoftnessLeftBottom>("m_SoftnessLeftBottom");
}

void UIRectMask2DEx::SoftEdgeMaterial::Describe(Engine::TypeBuilder<SoftEdgeMaterial>& type) {
    type.Named("UIRectMask2DEx.SoftEdgeMaterial").Base<Engine::Component>();
}

void UIRectMask2DEx::SoftEdgeMaterial::OnDestroy() {
    if (material) {
        Engine::Destroy(material);
    }
}

void UIRectMask2DEx::OnClipSoftnessUpdated() {
    GetGameObject().ForEachInChildren(
        Engine::TypeOf<Engine::MaskableGraphic>(), Engine::Inactive::Skip, [this](Engine::Component& component) {
            auto& graphic = static_cast<Engine::MaskableGraphic&>(component);
            Engine::Ref<Engine::Material> material = graphic.GetMaterial();
            // The default material is shared, so writing to it would change unrelated graphics. On
            // the next update the graphic already has its copy, so this branch is skipped and just
            // the two values change. Any other material is written in place.
            if (!material || material == Engine::Graphic::DefaultMaterial()) {
                material = Engine::Create<Engine::Material>(Engine::Graphic::DefaultMaterial());
                material->SetName("soft-edged UI");
                // A copy made earlier and since taken off the graphic goes now, not with the graphic.
                Engine::Ref<Engine::Material>& held =
                    graphic.GetGameObject().GetOrAddComponent<SoftEdgeMaterial>()->material;
                // Reached when a graphic was given a copy and later set back to the default;
                // without this the earlier copy would lose its last holder here undestroyed.
                if (held) {
                    Engine::Destroy(held);
                }
                held = material;
                graphic.SetMaterial(material);
            }
            material->SetFloat("_SoftMaskLeft", m_SoftnessLeftBottom.x);
            material->SetFloat("_SoftMaskBottom", m_SoftnessLeftBottom.y);
        });
}

}  // namespace Game
