#pragma once

#include "engine/graphics/Material.h"
#include "engine/ui/mask/RectMask2D.h"

namespace Game {

/// A rectangular mask that also tells the graphics below it how wide their left and bottom edges fade in
/// ("_SoftMaskLeft", "_SoftMaskBottom"; -1 for a hard edge). A graphic that drew with the shared default material
/// gets a copy of its own for that, which goes with the graphic.
class UIRectMask2DEx final : public Engine::RectMask2D {
public:
    static void Describe(Engine::TypeBuilder<UIRectMask2DEx>& type);

    Engine::Vector2 m_SoftnessLeftBottom{-1.0f, -1.0f};

    /// Holds the copy of the default material made for the graphic beside it, and destroys it with the graphic.
    class SoftEdgeMaterial final : public Engine::Component {
    public:
        static void Describe(Engine::TypeBuilder<SoftEdgeMaterial>& type);

        Engine::Ref<Engine::Material> material;

    private:
        void OnDestroy() override;
    };

private:
    void OnClipSoftnessUpdated() override;
};

}  // namespace Game
