/*
 * Turns toggle clicks and drags into calls of the subclass's JumpToPage. OnCreate subscribes to
 * the toggles, and pageToggleEvents keeps one slot per toggle at the same index. A drag is
 * measured from the values stored by OnBeginDrag, so that must run before OnEndDrag.
 */
#include "ui/widgets/lists/PagedScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventData.h"

namespace Game {

void PagedScroll::OnCreate() {
    scrollRect = GetGameObject().GetComponent<Engine::ScrollRect>();
    pageCount = static_cast<int32_t>(pageToggles.size());
    pageToggleEvents.clear();
    for (int32_t page = 0; page < pageCount; ++page) {
        pageToggleEvents.push_back(Listen(page));
    }
}

Engine::Subscription PagedScroll::Listen(int32_t page) {
    const Engine::Ref<Engine::Toggle>& toggle = pageToggles[static_cast<size_t>(page)];
    // An empty subscription still fills the slot, which keeps later pages at their own index.
    if (!toggle) {
        return {};
    }
    const Engine::Ref<PagedScroll> self(this);
    return toggle->onValueChanged.Add([self, page](bool on) {
        // Reacts to switching on only; a toggle going off must not start a jump to its page.
        if (self && on) {
            self->JumpToPage(page);
        }
    });
}

// Checks both vectors because pageToggles is public and may change size after OnCreate has filled
// pageToggleEvents.
bool PagedScroll::HasToggle(int32_t page) const {
    return page >= 0 && page < static_cast<int32_t>(pageToggles.size()) &&
           page < static_cast<int32_t>(pageToggleEvents.size()) && pageToggles[static_cast<size_t>(page)];
}

void PagedScroll::SwitchToggleOnSilently(int32_t page) {
    if (!HasToggle(page)) {
        return;
    }
    const auto slot = static_cast<size_t>(page);
    // The listener has to be dropped before SetIsOn, or the change would come back as another
    // JumpToPage; it is added again afterwards.
    pageToggleEvents[slot].Reset();
    pageToggles[slot]->SetIsOn(true);
    pageToggleEvents[slot] = Listen(page);
}

void PagedScroll::SetPageCellNumBer(int32_t num) {
    if (num > 0) {
        pageCellNumber = num;
    }
}

void PagedScroll::SetPageCount(int32_t count) {
    if (count >= 0) {
        pageCount = count;
    }
}

int32_t PagedScroll::GetCurrentPage() {
    if (!scrollRect) {
        return 0;
    }
    const Engine::Vector2 normalized = scrollRect->NormalizedPosition();
    const float p = Axis() == 0 ? normalized.x : 1.0f - normalized.y;
    // Written as a negation so that NaN also ends up on page 0.
    if (!(p > 0.0f)) {
        return 0;
    }
    if (p >= 1.0f) {
        return std::max(pageCount - 1, 0);
    }
    // With 4 pages and p = 0.6, 0.6 / 0.25 = 2.4 gives page 2. A p of 1 would give 4, one too
    // many, hence the branch above.
    return static_cast<int32_t>(std::floor(p / (1.0f / static_cast<float>(pageCount))));
}

void PagedScroll::OnBeginDrag(Engine::PointerEventData& eventData) {
    dragBeginPosition = eventData.position[Axis()];
    dragBeginTime = Engine::Time::RealTime();
    dragBeginPage = GetCurrentPage();
}

void PagedScroll::OnEndDrag(Engine::PointerEventData& eventData) {
    const float d = eventData.position[Axis()] - dragBeginPosition;
    const float t = Engine::Time::RealTime() - dragBeginTime;
    int32_t target = dragBeginPage;
    // With the default limits, 30 pixels in 0.1 s is 300 a second and flips, while 50 pixels in 1
    // s does not. If no time has passed, any movement divides to infinity and flips; no movement
    // gives NaN, which compares false.
    if (std::fabs(d) > touchDelta || std::fabs(d / t) > touchSpeed) {
        target = std::clamp(dragBeginPage + (d > 0.0f ? -1 : 1), 0, std::max(pageCount - 1, 0));
    }
    JumpToPage(target);
}

}  // namespace Game
