#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class GameObject;
class ScrollRect;
}  // namespace Engine

namespace Corvane {
class ListView;
}

namespace Game {

/// Feeds the framework list view on its object (usually a page view) with cells copied from one template, keeping
/// up to `kMaxFreeGameObjCount` free cells for reuse; with `highSensitivity` a quick swipe flips a page.
class PageViewSimpleDelegate : public Engine::Component, public Engine::EndDragHandler {
public:
    static void Describe(Engine::TypeBuilder<PageViewSimpleDelegate>& type);

    using NumberOfCellsDelegate = std::function<int32_t()>;
    using CellRefreshDelegate = std::function<void(int32_t index, Engine::Ref<Engine::GameObject> cell)>;

    static constexpr int32_t kMaxFreeGameObjCount = 100;
    /// Horizontal speed of the scroll view, in units a second, past which a released swipe flips a page.
    static constexpr float kFlipSpeed = 5.0f;

    /// The last free cell, activated, or a new copy of the template.
    Engine::Ref<Engine::GameObject> Spawn();
    /// Keeps the cell, deactivated, while fewer than the most are free; destroys it otherwise. A cell that is free
    /// already is left alone.
    void Free(const Engine::Ref<Engine::GameObject>& cell);

    void OnEndDrag(Engine::PointerEventData& eventData) override;

    Engine::Ref<Engine::GameObject> cellPrefab;
    bool highSensitivity = false;
    NumberOfCellsDelegate NumberOfCellsDel;
    CellRefreshDelegate CellRefreshDel;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Corvane::ListView> listView;
    std::vector<Engine::Ref<Engine::GameObject>> freeGameObjList;
};

}  // namespace Game
