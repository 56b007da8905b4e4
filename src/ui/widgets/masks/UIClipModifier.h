#pragma once

#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/graphic/MaterialModifier.h"

namespace Corvane {

/// Marks the material of the graphic beside it as clipped: it draws with a copy that has "ENABLE_UI_CLIP" on. The
/// copies are shared per source material and counted; the last user's going destroys one.
class UIClipModifier final : public Engine::Component, public Engine::MaterialModifier {
public:
    static void Describe(Engine::TypeBuilder<UIClipModifier>& type);

    Engine::Ref<Engine::Material> GetModifiedMaterial(const Engine::Ref<Engine::Material>& base) override;

    /// Copies alive, for tests.
    static size_t SharedCopies();

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Tells the graphic beside it to fetch its material again.
    void Refresh();
    void Release();

    Engine::Ref<Engine::Material> source;
    Engine::Ref<Engine::Material> copy;
};

}  // namespace Corvane
