#pragma once

#include "engine/graphics/Material.h"
#include "engine/scene/Component.h"

namespace Game {

/// Greys a panel out: every graphic under it draws with a copy of a grey material the scripts give, or, with a
/// shader outline, greys only the outline. Texts can be passed over, and objects tagged "UIEffect" always are.
class UIGrey : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIGrey>& type);

    /// Grey on needs a material; the copy is made from the first one given and kept.
    void SetIsGrey(bool grey, const Engine::Ref<Engine::Material>& greyMaterial, bool jump_txt);
    bool GetIsGrey() const { return isGrey; }

protected:
    void OnDestroy() override;

private:
    bool isGrey = false;
    Engine::Ref<Engine::Material> material;
};

}  // namespace Game
