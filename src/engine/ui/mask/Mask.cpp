/*
 * Gives a mask's graphic two materials made from its base: one that writes the mask's stencil bit
 * and one that takes it back. The bit follows from the number of enabled masks above, so a mask
 * that comes, goes or moves has the materials of everything below it marked dirty. The mask holds
 * both materials from the StencilMaterial cache and hands them back in Release.
 */
#include "engine/ui/mask/Mask.h"

#include "engine/base/Log.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/mask/StencilMaterial.h"

namespace Engine {
namespace {

constexpr int kToReference = 2;
constexpr int kToZero = 1;
constexpr int kIfEqual = 3;
constexpr int kIfAlways = 8;

// Nested masks and canvases do not end this walk, and disabled graphics are marked as well.
void MarkMaterialsBelow(Transform& at) {
    for (Component* component : at.GetGameObject().Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            graphic->SetMaterialDirty();
        }
    }
    for (Transform* child : at.Children()) {
        MarkMaterialsBelow(*child);
    }
}

}  // namespace

void Mask::Describe(TypeBuilder<Mask>& type) {
    type.Named("Engine.Mask").Base<Component>();
    type.Stored<&Mask::showMaskGraphic>("showMaskGraphic");
    type.Property<&Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic>("showMaskGraphic");
    type.Property("graphic", [](const Mask& self) { return Ref<Graphic>(self.GetGraphic()); });
    type.Method<&Mask::MaskEnabled>("MaskEnabled");
    type.Method<&Mask::GetModifiedMaterial>("GetModifiedMaterial");
}

void Mask::SetShowMaskGraphic(bool value) {
    if (value != showMaskGraphic) {
        showMaskGraphic = value;
        if (Graphic* graphic = GetGraphic()) {
            // Only the mask's own graphic is marked, since the flag changes its colour output and
            // not the stencil bits that the graphics below depend on.
            graphic->SetMaterialDirty();
        }
    }
}

Graphic* Mask::GetGraphic() const {
    return GetGameObject().GetComponent<Graphic>().Get();
}

bool Mask::MaskEnabled() const {
    return IsActiveAndEnabled() && GetGraphic() != nullptr;
}

// The count starts at the parent, so a mask on the element itself is left out. For a mask, the
// result is thus the index of its own bit.
int Mask::DepthAbove(const Transform& element) {
    // Both classes are final: their descriptions are compared rather than casting to every ancestor's components.
    const TypeInfo& maskType = TypeOf<Mask>();
    const TypeInfo& canvasType = TypeOf<Canvas>();
    int depth = 0;
    for (const Transform* at = element.Parent(); at; at = at->Parent()) {
        bool stop = false;
        for (Component* component : at->GetGameObject().Components()) {
            const TypeInfo* type = &component->Type();
            if (type == &maskType && static_cast<Mask*>(component)->MaskEnabled()) {
                ++depth;
            } else if (type == &canvasType) {
                if (const auto* canvas = static_cast<Canvas*>(component);
                    canvas->IsActiveAndEnabled() && canvas->SortsItself()) {
                    // Only noted here, so that a mask listed after the canvas on the same object
                    // is still counted before the climb ends.
                    stop = true;
                }
            }
        }
        if (stop) {
            break;
        }
    }
    return depth;
}

Ref<Material> Mask::GetModifiedMaterial(const Ref<Material>& base) {
    if (!MaskEnabled() || !base) {
        Release();
        return base;
    }
    const int depth = DepthAbove(GetTransform());
    // The deepest mask let through has depth 7: its bit is 128, and with the bits below it makes
    // 255, which just fills eight bits.
    if (depth >= kMaxDepth) {
        Log::Warning("\"{}\": masks nest deeper than {}, so this one cuts nothing", Name(), kMaxDepth);
        Release();
        return base;
    }
    const int bit = 1 << depth;
    const int shown = showMaskGraphic ? 15 : 0;
    StencilSetting write{1, kToReference, kIfAlways, 255, 255, shown};
    StencilSetting pop{1, kToZero, kIfAlways, 255, 255, 0};
    if (depth > 0) {
        // The lower bits belong to the masks above, and all of them must be set for this one to
        // write. At depth 2 the bit is 4: where the low bits equal 3, write stores 7 and pop later
        // puts 3 back.
        write = {bit | (bit - 1), kToReference, kIfEqual, bit - 1, bit | (bit - 1), shown};
        pop = {bit - 1, kToReference, kIfEqual, bit - 1, bit | (bit - 1), 0};
    }
    auto& cache = Service<StencilMaterial>();
    const Ref<Material> newWrite = cache.Add(base, write);
    const Ref<Material> newPop = cache.Add(base, pop);
    // The new pair is requested before the old one is given back. Release also clears the
    // renderer's pop material, so the new one has to be set after it.
    Release();
    writeMaterial = newWrite;
    popMaterial = newPop;
    writeMaterial->EnableKeyword("UI_ALPHA_CLIP");
    popMaterial->EnableKeyword("UI_ALPHA_CLIP");
    GetGraphic()->GetCanvasRenderer().SetPopMaterial(popMaterial);
    return writeMaterial;
}

void Mask::Release() {
    auto& cache = Service<StencilMaterial>();
    cache.Remove(writeMaterial);
    cache.Remove(popMaterial);
    writeMaterial = nullptr;
    popMaterial = nullptr;
    if (Graphic* graphic = GetGraphic()) {
        graphic->GetCanvasRenderer().SetPopMaterial(nullptr);
    }
}

void Mask::Refresh() {
    MarkMaterialsBelow(GetTransform());
}

void Mask::OnEnable() {
    Refresh();
}

void Mask::OnDisable() {
    Release();
    Refresh();
}

}  // namespace Engine
