/*
 * Walks the graphics under an object and hands each one a grey material or takes it away again.
 * The component owns a single copy of that material, which its graphics share; the copy is made by
 * the first call that brings a material and destroyed with the component.
 */
#include "ui/widgets/grey/UIGrey.h"

#include "core/collections/ListPool.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/text/TextGraphic.h"
#include "ui/widgets/effects/OutlineEX.h"

namespace Game {

void UIGrey::Describe(Engine::TypeBuilder<UIGrey>& type) {
    type.Named("UIGrey").Base<Engine::Component>();
    type.Method<&UIGrey::SetIsGrey>("SetIsGrey");
    type.Method<&UIGrey::GetIsGrey>("GetIsGrey");
}

void UIGrey::SetIsGrey(bool grey, const Engine::Ref<Engine::Material>& greyMaterial, bool jump_txt) {
    // Refused before anything changes, so isGrey keeps its value. Turning grey off needs no
    // material.
    if (grey && !greyMaterial) {
        return;
    }
    if (!material && greyMaterial) {
        material = Engine::Create<Engine::Material>(greyMaterial);
    }
    isGrey = grey;
    auto graphics = ListPool<Engine::Ref<Engine::Graphic>>::Get();
    // Inactive children are included, so one that is activated later already has the right look.
    GetGameObject().ForEachInChildren(
        Engine::TypeOf<Engine::Graphic>(), Engine::Inactive::Include,
        [&](Engine::Component& graphic) { graphics->emplace_back(static_cast<Engine::Graphic&>(graphic)); });
    for (const Engine::Ref<Engine::Graphic>& graphic : *graphics) {
        if (!graphic) {
            continue;
        }
        Engine::GameObject& object = graphic->GetGameObject();
        if ((jump_txt && dynamic_cast<Engine::TextGraphic*>(graphic.Get())) || object.Tag() == "UIEffect") {
            continue;
        }
        // The outline takes the flag both on and off, and the graphic's material is left alone
        // here.
        if (const auto outline = object.GetComponent<OutlineEX>()) {
            outline->SetGreyColor(isGrey);
            continue;
        }
        // Off sets an empty ref; the material a graphic had before is not remembered.
        graphic->SetMaterial(isGrey ? material : Engine::Ref<Engine::Material>());
    }
    ListPool<Engine::Ref<Engine::Graphic>>::Release(std::move(graphics));
}

void UIGrey::OnDestroy() {
    if (material) {
        Engine::Destroy(Engine::Ref<Engine::Object>(material.Get()));
    }
}

}  // namespace Game
