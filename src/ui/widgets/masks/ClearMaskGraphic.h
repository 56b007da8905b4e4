#pragma once

#include "engine/ui/graphic/Graphic.h"

namespace Game {

/// An invisible graphic placed under a stencil mask: where its rectangle covers the screen it writes the stencil
/// back to 0, so that what draws after it on later sorting orders is no longer cut by the mask. It draws with the
/// shared stencil variant of its material (reference 1, write zero, always, no colour).
class ClearMaskGraphic final : public Engine::Graphic {
public:
    static void Describe(Engine::TypeBuilder<ClearMaskGraphic>& type);

    /// The stencil variant in use, none while disabled.
    const Engine::Ref<Engine::Material>& UnmaskMaterial() const { return m_UnmaskMaterial; }

protected:
    Engine::Ref<Engine::Material> GetModifiedMaterial(const Engine::Ref<Engine::Material>& base) override;
    bool ModifiesOwnMaterial() const override { return true; }

private:
    void OnCreate() override;
    void OnDisable() override;

    Engine::Ref<Engine::Material> m_UnmaskMaterial;
};

}  // namespace Game
