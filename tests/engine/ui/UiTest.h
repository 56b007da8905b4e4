#pragma once

#include "engine/ui/UiModule.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "support/EngineTest.h"

namespace Testing {

/// An engine with the UI's types, and helpers that build UI trees.
class UiTest : public EngineTest {
protected:
    UiTest() { Engine::RegisterUiTypes(types); }

    /// A new element of that size under `parent`, or a root.
    static Engine::Ref<Engine::RectTransform> Element(const std::string& name, Engine::Vector2 size,
                                                      const Engine::Ref<Engine::RectTransform>& parent = nullptr) {
        auto object = Engine::GameObject::Create(name, parent);
        auto rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    /// The element's rectangle in its parent's space, which is what a layout decides.
    static Engine::Rect PlacedRect(const Engine::RectTransform& rect) {
        const Engine::Rect& local = rect.GetRect();
        const Engine::Vector3& at = rect.LocalPosition();
        return {at.x + local.x, at.y + local.y, local.width, local.height};
    }
};

}  // namespace Testing
