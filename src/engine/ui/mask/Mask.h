#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/graphic/MaterialModifier.h"

namespace Engine {

class Graphic;
class Material;

/// Shows the graphics below it only where the graphic beside it draws, through the stencil: its graphic writes the
/// stencil, the maskable graphics below test it, and after them the graphic's mesh is drawn again to undo what it
/// wrote. Masks nest up to eight deep.
class Mask final : public Component, public MaterialModifier {
public:
    static void Describe(TypeBuilder<Mask>& type);

    /// Whether the mask's own graphic shows, or only cuts.
    bool ShowMaskGraphic() const { return showMaskGraphic; }
    void SetShowMaskGraphic(bool value);

    /// The graphic beside it, or null.
    Graphic* GetGraphic() const;
    /// Enabled, active and with a graphic: it masks.
    bool MaskEnabled() const;

    Ref<Material> GetModifiedMaterial(const Ref<Material>& base) override;

    /// The enabled masks on the objects above `element`, up to the canvas that sorts it.
    static int DepthAbove(const Transform& element);

    static constexpr int kMaxDepth = 8;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Refresh(); }

    /// The graphic and those below take up the change.
    void Refresh();
    void Release();

    bool showMaskGraphic = true;
    Ref<Material> writeMaterial;
    Ref<Material> popMaterial;
};

}  // namespace Engine
