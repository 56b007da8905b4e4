/*
 * Shows a long list with views for just the cells in sight. ReloadData asks the delegate for the
 * sizes, SizeContent turns them into offsets, and RefreshActive picks the range of cells in the
 * window, recycles views that leave it and fetches those that enter. Scrolling, jumps and the late
 * update all end in RefreshActive. While a refresh runs, the `refreshing` flag holds back nested
 * refreshes and reloads, so a delegate may scroll or reload from inside its callbacks without
 * changing the lists under the loop. Recycled views stay switched on until Park.
 */
#include "engine/ui/scroller/Scroller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {
namespace {

float FiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

/// A refresh whose delegate keeps scrolling the list gives up after this many rounds.
constexpr int kMaxRefreshRounds = 4;

}  // namespace

void ScrollerCellView::Describe(TypeBuilder<ScrollerCellView>& type) {
    type.Named("Engine.ScrollerCellView").Base<Component>().Requires<RectTransform>();
    type.Method<&ScrollerCellView::RefreshCellView>("RefreshCellView");
    type.Property<&ScrollerCellView::DataIndex>("dataIndex");
    type.Property<&ScrollerCellView::CellIndex>("cellIndex");
    type.Property<&ScrollerCellView::Active>("active");
}

void ScrollerDelegate::Describe(TypeBuilder<ScrollerDelegate>& type) {
    type.Named("Engine.ScrollerDelegate");
}

void Scroller::Describe(TypeBuilder<Scroller>& type) {
    type.Named("Engine.Scroller").Base<Component>().Requires<ScrollRect>();
    type.Stored<&Scroller::scrollDirection>("scrollDirection").Scripted();
    type.Stored<&Scroller::spacing>("spacing").Scripted();
    type.Stored<&Scroller::padding>("padding").Scripted();
    type.Stored<&Scroller::lookAheadBefore>("lookAheadBefore").Scripted();
    type.Stored<&Scroller::lookAheadAfter>("lookAheadAfter").Scripted();
    type.Property<&Scroller::Delegate, &Scroller::SetDelegate>("Delegate");
    type.Method<&Scroller::ReloadData>("ReloadData").Defaults(0.0f);
    type.Method<&Scroller::RefreshActiveCellViews>("RefreshActiveCellViews");
    type.Method<&Scroller::GetCellView>("GetCellView");
    type.Method<&Scroller::JumpToDataIndex>("JumpToDataIndex")
        .Defaults(0.0f, 0.0f, true, Ease::Linear, 0.0f, nullptr, false);
    type.Property<&Scroller::IsJumping>("IsJumping");
    type.Property<&Scroller::ScrollPosition, &Scroller::SetScrollPosition>("ScrollPosition");
    type.Property<&Scroller::NormalizedScrollPosition>("NormalizedScrollPosition");
    type.Property<&Scroller::ScrollSize>("ScrollSize");
    type.Property<&Scroller::NumberOfCells>("NumberOfCells");
    type.Method<&Scroller::GetCellOffset>("GetCellOffset");
    type.Method<&Scroller::GetCellViewAtDataIndex>("GetCellViewAtDataIndex");
    type.Property<&Scroller::StartDataIndex>("StartDataIndex");
    type.Property<&Scroller::EndDataIndex>("EndDataIndex");
}

ScrollRect* Scroller::Scroll() {
    // Looked up on first use, and again whenever the reference has become empty.
    if (!scrollRect) {
        scrollRect = GetGameObject().GetComponent<ScrollRect>();
    }
    return scrollRect.Get();
}

RectTransform* Scroller::Content() {
    ScrollRect* scroll = Scroll();
    return scroll ? scroll->content.Get() : nullptr;
}

float Scroller::ViewLength() {
    ScrollRect* scroll = Scroll();
    if (!scroll) {
        return 0.0f;
    }
    // Without a viewport, the scroller's own rectangle is the window.
    RectTransform* view = scroll->viewport ? scroll->viewport.Get() : dynamic_cast<RectTransform*>(&GetTransform());
    return view ? std::max(0.0f, view->GetRect().Size()[Axis()]) : 0.0f;
}

void Scroller::OnCreate() {
    FollowAxis();
}

void Scroller::FollowAxis() {
    if (ScrollRect* scroll = Scroll()) {
        // The scroll view moves along our axis only.
        scroll->horizontal = scrollDirection == ScrollDirection::Horizontal;
        scroll->vertical = scrollDirection == ScrollDirection::Vertical;
    }
}

void Scroller::OnEnable() {
    if (ScrollRect* scroll = Scroll()) {
        // The listener holds a Ref and tests it, so a call that arrives after the scroller is gone
        // does nothing.
        const Ref<Scroller> self(this);
        scrolled = scroll->onValueChanged.Add([self](Vector2) {
            if (self) {
                self->RefreshActive(false);
            }
        });
    }
}

void Scroller::OnDisable() {
    scrolled.Reset();
    StopJump();
}

void Scroller::OnDestroy() {
    StopJump();
}

void Scroller::OnLateUpdate() {
    // Catches changes that come without a scroll event, such as a view that was resized. With
    // position and view length unchanged it costs only the comparison in RefreshRounds.
    RefreshActive(false);
}

void Scroller::OnBeginDrag(PointerEventData&) {
    // The finger takes over from a jump.
    StopJump();
}

float Scroller::ScrollPosition() const {
    // The cast is needed because Content caches the scroll view it looks up.
    auto& self = const_cast<Scroller&>(*this);
    RectTransform* content = self.Content();
    if (!content) {
        return 0.0f;
    }
    const Vector2 at = content->AnchoredPosition();
    // Scrolling on moves the content left, towards negative x, or up, towards positive y; the sign
    // makes the position grow in both cases.
    return scrollDirection == ScrollDirection::Horizontal ? -at.x : at.y;
}

void Scroller::SetScrollPosition(float value) {
    RectTransform* content = Content();
    if (!content || !std::isfinite(value)) {
        return;
    }
    Vector2 at = content->AnchoredPosition();
    if (scrollDirection == ScrollDirection::Horizontal) {
        at.x = -value;
    } else {
        at.y = value;
    }
    content->SetAnchoredPosition(at);
    // Fetches cells right away instead of waiting for the late update. Inside a running refresh
    // this returns at once, and the next round there sees the new position.
    RefreshActive(false);
}

float Scroller::ScrollSize() const {
    // Content shorter than the view leaves nothing to scroll, hence no less than 0.
    return std::max(0.0f, contentLength - const_cast<Scroller&>(*this).ViewLength());
}

float Scroller::NormalizedScrollPosition() const {
    const float size = ScrollSize();
    // Not clamped: a list pulled past its ends gives values below 0 or above 1. Content of 1000 in
    // a view of 400 scrolls over 600, so position 300 gives 0.5.
    return size > 0.0f ? ScrollPosition() / size : 0.0f;
}

float Scroller::GetCellOffset(int32_t dataIndex) const {
    if (dataIndex < 0 || dataIndex >= NumberOfCells()) {
        return 0.0f;
    }
    return offsets[static_cast<size_t>(dataIndex)];
}

Ref<ScrollerCellView> Scroller::GetCellViewAtDataIndex(int32_t dataIndex) const {
    // The held cells cover activeStart up to, but without, activeEnd. A slot inside the range can
    // still be null when the delegate gave no view.
    if (dataIndex < activeStart || dataIndex >= activeEnd) {
        return nullptr;
    }
    return activeCells[static_cast<size_t>(dataIndex - activeStart)];
}

void Scroller::SizeContent() {
    RectTransform* content = Content();
    contentLength = 0.0f;
    const size_t count = sizes.size();
    offsets.resize(count);
    const bool horizontal = scrollDirection == ScrollDirection::Horizontal;
    float at = static_cast<float>(horizontal ? padding.left : padding.top);
    for (size_t i = 0; i < count; ++i) {
        offsets[i] = at;
        // Spacing goes between cells, not after the last. Two cells of 50 with spacing 10 and
        // padding 5 at each end get offsets 5 and 65, and a content length of 120.
        at += sizes[i] + (i + 1 < count ? spacing : 0.0f);
    }
    contentLength = at + static_cast<float>(horizontal ? padding.right : padding.bottom);
    if (!content) {
        return;
    }
    // The content hangs from the view's start edge and stretches across it.
    if (horizontal) {
        content->SetAnchorMin({0.0f, 0.0f});
        content->SetAnchorMax({0.0f, 1.0f});
        content->SetPivot({0.0f, 0.5f});
        content->SetSizeDelta({contentLength, 0.0f});
    } else {
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, contentLength});
    }
}

void Scroller::ReloadData(float scrollPositionFactor) {
    // A nested reload would clear `sizes` while the loop below is filling it.
    if (reloading) {
        Log::Error("Scroller {}: ReloadData was called while the scroller was asking for its sizes", Name());
        return;
    }
    if (refreshing) {
        // Asked while a cell is being fetched: once the refresh is over.
        pendingReload = FiniteOr(scrollPositionFactor, 0.0f);
        return;
    }
    // The old views go to the pool before the new data is asked for, so the refresh below can hand
    // them out again.
    RecycleAll();
    sizes.clear();
    reloading = true;
    try {
        const int32_t count = delegate ? std::max(delegate->GetNumberOfCells(*this), 0) : 0;
        sizes.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const float size = delegate->GetCellViewSize(*this, i);
            // A negative or NaN size would upset the ascending order that the searches in
            // RefreshRounds rely on, so it counts as 0.
            sizes[static_cast<size_t>(i)] = std::isfinite(size) ? std::max(size, 0.0f) : 0.0f;
        }
    } catch (...) {
        // A delegate that fails shows an empty list rather than half of one.
        reloading = false;
        sizes.clear();
        SizeContent();
        Park();
        throw;
    }
    reloading = false;
    FollowAxis();
    SizeContent();
    // 0 is the start of the list and 1 its end. With 600 to scroll, factor 0.5 puts the content at
    // y 300, or at x -300 when horizontal.
    const float factor = std::clamp(FiniteOr(scrollPositionFactor, 0.0f), 0.0f, 1.0f);
    if (RectTransform* content = Content()) {
        Vector2 at = content->AnchoredPosition();
        (scrollDirection == ScrollDirection::Horizontal ? at.x : at.y) =
            (scrollDirection == ScrollDirection::Horizontal ? -1.0f : 1.0f) * factor * ScrollSize();
        content->SetAnchoredPosition(at);
    }
    // Forced, since position and view length may be the same as before while the data is new.
    RefreshActive(true);
    // RefreshActive returns before its own Park when the scroller is disabled; the views recycled
    // above would then stay switched on.
    Park();
}

void Scroller::RefreshActiveCellViews() {
    for (size_t i = 0; i < activeCells.size(); ++i) {
        // Index by index: a refresh may scroll the list and change what is held.
        if (i < activeCells.size() && activeCells[i]) {
            // A Ref of its own, so the view stays referenced here even if its slot is emptied
            // during the call.
            const Ref<ScrollerCellView> cell = activeCells[i];
            cell->RefreshCellView();
        }
    }
}

Ref<ScrollerCellView> Scroller::GetCellView(const Ref<ScrollerCellView>& cellTemplate) {
    if (!cellTemplate) {
        return nullptr;
    }
    // The template's id marks which pooled views can stand in for it, so that one list can mix
    // several templates.
    const int32_t id = cellTemplate->InstanceId();
    // Runs from the back, so views recycled last go first; they may still be switched on, which
    // saves a round of deactivation. Erasing at i leaves the indices still to come as they are.
    for (size_t i = recycledCells.size(); i-- > 0;) {
        const Ref<ScrollerCellView> cell = recycledCells[i];
        if (!cell) {
            recycledCells.erase(recycledCells.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (cell->templateId == id) {
            recycledCells.erase(recycledCells.begin() + static_cast<std::ptrdiff_t>(i));
            cell->GetGameObject().SetActive(true);
            return cell;
        }
    }
    RectTransform* content = Content();
    const Ref<ScrollerCellView> cell = Instantiate(cellTemplate, content ? Ref<Transform>(content) : nullptr);
    if (cell) {
        cell->templateId = id;
        cell->GetGameObject().SetActive(true);
    }
    return cell;
}

void Scroller::Place(ScrollerCellView& cell, int32_t dataIndex) {
    auto* rect = dynamic_cast<RectTransform*>(&cell.GetTransform());
    RectTransform* content = Content();
    if (!rect) {
        return;
    }
    if (content && rect->Parent() != content) {
        rect->SetParent(Ref<Transform>(content), false);
    }
    const float offset = offsets[static_cast<size_t>(dataIndex)];
    const float size = sizes[static_cast<size_t>(dataIndex)];
    if (scrollDirection == ScrollDirection::Horizontal) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 1.0f});
        rect->SetPivot({0.0f, 0.5f});
        // The anchors stretch the cell across the content, so a negative delta takes the padding
        // off that width.
        rect->SetSizeDelta({size, -static_cast<float>(padding.Vertical())});
        // Uneven padding shifts the centre: with top 10 and bottom 30 the cell is 40 shorter and
        // sits 10 higher.
        rect->SetAnchoredPosition({offset, static_cast<float>(padding.bottom - padding.top) * 0.5f});
    } else {
        rect->SetAnchorMin({0.0f, 1.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({-static_cast<float>(padding.Horizontal()), size});
        // The offset is negated because cells hang from the top edge while y grows upwards.
        rect->SetAnchoredPosition({static_cast<float>(padding.left - padding.right) * 0.5f, -offset});
    }
}

void Scroller::Recycle(size_t activeSlot) {
    const Ref<ScrollerCellView> cell = std::exchange(activeCells[activeSlot], nullptr);
    if (!cell) {
        return;
    }
    // Clearing the mark lets Fetch accept this view for another cell.
    cell->shown = false;
    cell->dataIndex = -1;
    cell->cellIndex = -1;
    // Deactivated once the refresh is over, unless a cell coming in takes it first: a cell handed on within one
    // refresh is not switched off and on again.
    recycledCells.push_back(cell);
    parking = true;
}

void Scroller::Park() {
    // The flag saves walking the pool when nothing was recycled since the last time.
    if (!std::exchange(parking, false)) {
        return;
    }
    for (const Ref<ScrollerCellView>& cell : recycledCells) {
        if (cell && cell->GetGameObject().ActiveSelf()) {
            cell->GetGameObject().SetActive(false);
        }
    }
}

void Scroller::RecycleAll() {
    for (size_t i = 0; i < activeCells.size(); ++i) {
        Recycle(i);
    }
    activeCells.clear();
    activeStart = 0;
    activeEnd = 0;
    // A list at rest has no negative position, so the next refresh there does not take the old
    // range as current.
    lastPosition = -1.0f;
}

// Fills one slot of the active range, so activeStart and the size of activeCells must already be
// those of the new range.
void Scroller::Fetch(int32_t dataIndex) {
    Ref<ScrollerCellView> cell = delegate ? delegate->GetCellView(*this, dataIndex, dataIndex) : nullptr;
    // One view can't stand in two places: placing it again would pull it away from the cell it
    // shows. The slot stays empty instead.
    if (cell && cell->shown) {
        Log::Error("Scroller {}: the view given for cell {} already shows cell {}", Name(), dataIndex, cell->dataIndex);
        cell = nullptr;
    }
    if (cell) {
        cell->shown = true;
        cell->dataIndex = dataIndex;
        cell->cellIndex = dataIndex;
        cell->GetGameObject().SetActive(true);
        Place(*cell, dataIndex);
    }
    // An empty slot is stored too; RefreshRounds asks for it again when the range next changes.
    activeCells[static_cast<size_t>(dataIndex - activeStart)] = cell;
}

void Scroller::RefreshActive(bool force) {
    // A delegate that scrolls while it is asked for a cell is seen by the next round, not by a nested refresh.
    if (refreshing || !IsActiveAndEnabled()) {
        return;
    }
    refreshing = true;
    {
        // Clears the flag even when the delegate throws; left set, it would block every later
        // refresh.
        struct Leave {
            bool& flag;
            ~Leave() { flag = false; }
        } leave{refreshing};
        RefreshRounds(force);
    }
    Park();
    // Comes after the flag is cleared, since ReloadData would otherwise only postpone itself
    // again. The exchange empties the request first, so it runs once.
    if (const std::optional<float> factor = std::exchange(pendingReload, std::nullopt)) {
        ReloadData(*factor);
    }
}

void Scroller::RefreshRounds(bool force) {
    // Each round takes the position afresh, and the loop ends when a round finds nothing moved. A
    // plain scroll thus takes one working round and one that only checks.
    for (int round = 0; round < kMaxRefreshRounds; ++round) {
        const float position = ScrollPosition();
        const float view = ViewLength();
        if (!force && position == lastPosition && view == lastViewLength) {
            return;
        }
        force = false;
        lastPosition = position;
        lastViewLength = view;

        // The cells that end after the window's start and begin before its end.
        const float from = position - std::max(0.0f, FiniteOr(lookAheadBefore, 0.0f));
        const float to = position + view + std::max(0.0f, FiniteOr(lookAheadAfter, 0.0f));
        // The predicate takes its offset by reference because the index of the matching size comes
        // from its address. With offsets 5, 65 and 125, sizes of 50 and a window from 60 to 120,
        // the first cell ends at 55 and is skipped, and the third starts past the window, so only
        // index 1 is shown.
        const auto firstShown = std::partition_point(offsets.begin(), offsets.end(), [&](const float& offset) {
            return offset + sizes[static_cast<size_t>(&offset - offsets.data())] <= from;
        });
        const auto pastLast = std::lower_bound(firstShown, offsets.end(), to);
        // A view with no length shows no cells, so a list that is not laid out yet fetches
        // nothing.
        const int32_t start = view > 0.0f ? static_cast<int32_t>(firstShown - offsets.begin()) : 0;
        const int32_t end = view > 0.0f ? static_cast<int32_t>(pastLast - offsets.begin()) : 0;
        if (start == activeStart && end == activeEnd) {
            continue;
        }

        // Cells that leave go first, so that those that come can reuse them.
        nextCells.assign(static_cast<size_t>(end - start), nullptr);
        // Going from cells 3 to 7 to cells 5 to 9, views 3 and 4 are recycled, 5 to 7 move to
        // slots 0 to 2, and 8 and 9 are left null for the fetch below.
        for (int32_t i = activeStart; i < activeEnd; ++i) {
            if (i >= start && i < end) {
                nextCells[static_cast<size_t>(i - start)] =
                    std::move(activeCells[static_cast<size_t>(i - activeStart)]);
            } else {
                Recycle(static_cast<size_t>(i - activeStart));
            }
        }
        // Swapping and clearing keeps the storage of both vectors for the next refresh.
        std::swap(activeCells, nextCells);
        nextCells.clear();
        // Set before the fetches, which work out their slot from activeStart.
        activeStart = start;
        activeEnd = end;
        for (int32_t i = start; i < end; ++i) {
            if (!activeCells[static_cast<size_t>(i - start)]) {
                Fetch(i);
            }
        }
    }
}

float Scroller::ClampedTarget(float position) const {
    return std::clamp(position, 0.0f, ScrollSize());
}

bool Scroller::IsJumping() const {
    return jump && jump->IsActive();
}

void Scroller::StopJump() {
    if (jump) {
        jump->Kill(false);
        jump.reset();
    }
    // The callback is dropped, not called: a jump that is cut short does not report completion.
    jumpComplete = nullptr;
}

void Scroller::JumpToDataIndex(int32_t dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, Ease ease,
                               float seconds, std::function<void()> complete, bool forceRange) {
    // Goes first, so a jump under way can't keep moving the list; its callback is dropped with it.
    StopJump();
    const auto finish = [](std::function<void()>& callback) {
        if (auto call = std::move(callback)) {
            callback = nullptr;
            call();
        }
    };
    const int32_t count = NumberOfCells();
    if (count == 0) {
        // An empty list has nowhere to go, but a caller waiting for the end of the jump is still
        // told.
        finish(complete);
        return;
    }
    const auto i = static_cast<size_t>(std::clamp(dataIndex, 0, count - 1));
    // The gap before the cell shows with it: the padding before the first, the spacing before the others.
    const float gap = i == 0 ? offsets[0] : (useSpacing ? spacing : 0.0f);
    // Both offsets are fractions, one of the cell and one of the view. With offset 65, gap 10,
    // size 50, view 200 and both at 0.5, the target is 65 - 10 + 25 - 100 = -20, which forceRange
    // raises to 0.
    float target =
        offsets[i] - gap + FiniteOr(cellOffset, 0.0f) * sizes[i] - FiniteOr(scrollerOffset, 0.0f) * ViewLength();
    if (forceRange) {
        target = ClampedTarget(target);
    }
    // The negated comparison also sends a NaN duration down the immediate path.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        SetScrollPosition(target);
        finish(complete);
        return;
    }
    if (ScrollRect* scroll = Scroll()) {
        scroll->StopMovement();
    }
    const float from = ScrollPosition();
    const Ref<Scroller> self(this);
    // Kept in a member rather than in the tween's closure, so that StopJump can drop it.
    jumpComplete = std::move(complete);
    jump = Tweens::Run(
        [self, from, target](float fraction) {
            if (self) {
                // Every step goes through SetScrollPosition, so cells are fetched as the list
                // passes them.
                self->SetScrollPosition(from + (target - from) * fraction);
            }
        },
        seconds);
    jump->SetEase(ease).SetUpdate(true).OnComplete([self] {
        if (!self) {
            return;
        }
        // The jump and its callback are cleared before the call: the callback sees IsJumping as
        // false and may start another jump, which a later reset would wipe out.
        self->jump.reset();
        std::function<void()> call = std::exchange(self->jumpComplete, nullptr);
        if (call) {
            call();
        }
    });
}

}  // namespace Engine
