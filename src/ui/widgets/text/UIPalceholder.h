#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class InputField;
}

namespace Game {

/// Shows an input field's placeholder only when it helps: hidden while the field takes typing, shown when the field
/// is left empty.
class UIPalceholder : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UIPalceholder>& type);

private:
    void OnStart() override;
    void OnUpdate() override;

    Engine::Ref<Engine::InputField> field;
};

}  // namespace Game
