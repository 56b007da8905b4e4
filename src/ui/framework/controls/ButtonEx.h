#pragma once

#include "engine/ui/controls/Button.h"

namespace Corvane {

/// A button that tells its listeners when its look changes to another state, after the usual transition has begun.
class ButtonEx final : public Engine::Button {
public:
    static void Describe(Engine::TypeBuilder<ButtonEx>& type);

    Engine::Event<> ToNormalEvent;
    Engine::Event<> ToHighlightedEvent;
    Engine::Event<> ToPressedEvent;
    Engine::Event<> ToDisabledEvent;  ///< The selected state raises nothing.

protected:
    void DoStateTransition(SelectionState state, bool instant) override;
};

}  // namespace Corvane
