#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class Toggle;
}  // namespace Engine

namespace Game {

/// What the two paging components share: pages of `pageCellNumber` cells, a row of page toggles kept in step
/// with the page jumped to, and a drag that flips a page when it is long or fast enough.
class PagedScroll : public Engine::Component, public Engine::BeginDragHandler, public Engine::EndDragHandler {
public:
    int32_t GetNowPage() const { return currentPage; }
    /// Stored when above 0.
    void SetPageCellNumBer(int32_t num);
    /// Stored when 0 or above.
    void SetPageCount(int32_t count);
    /// The page under the view, from the scroll view's normalized position.
    int32_t GetCurrentPage();

    virtual void JumpToPage(int32_t page) = 0;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    std::vector<Engine::Ref<Engine::Toggle>> pageToggles;
    int32_t pageCellNumber = 5;
    float touchDelta = 75.0f;   ///< Screen pixels of drag that flip a page.
    float touchSpeed = 150.0f;  ///< Screen pixels a second of drag that flip a page.
    Engine::Event<> JumpToPageEvent;

protected:
    /// Finds the scroll view and listens to the toggles; the subclass finds what it pages first.
    void OnCreate() override;
    /// The toggles' listeners hold this component.
    void OnDestroy() override { pageToggleEvents.clear(); }

    /// 0 for x, 1 for y.
    virtual int Axis() = 0;
    Engine::ScrollRect* Scroll() const { return scrollRect.Get(); }
    /// Switches the page's toggle on without starting another jump; nothing where there is no toggle.
    void SwitchToggleOnSilently(int32_t page);
    bool HasToggle(int32_t page) const;

    std::vector<Engine::Subscription> pageToggleEvents;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    float dragBeginPosition = 0.0f;
    float dragBeginTime = 0.0f;
    int32_t dragBeginPage = 0;
    int32_t pageCount = 0;
    int32_t currentPage = 0;

private:
    Engine::Subscription Listen(int32_t page);
};

}  // namespace Game
