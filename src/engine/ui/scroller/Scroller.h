#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

class RectTransform;
class ScrollRect;
class Scroller;
class Tween;

/// A cell of a Scroller: one template's copy showing one data index. The scroller keeps it while its index is in
/// view and hands it to the next `GetCellView` of the same template once it has left.
class ScrollerCellView : public Component {
public:
    static void Describe(TypeBuilder<ScrollerCellView>& type);

    /// Fills the cell again for the index it shows; called by `Scroller::RefreshActiveCellViews`.
    virtual void RefreshCellView() {}

    int32_t DataIndex() const { return dataIndex; }
    int32_t CellIndex() const { return cellIndex; }
    bool Active() const { return shown; }

private:
    friend class Scroller;

    int32_t dataIndex = -1;
    int32_t cellIndex = -1;
    bool shown = false;
    /// The template this cell was copied from, which is what `GetCellView` matches a recycled cell by.
    int32_t templateId = 0;
};

/// What a Scroller asks of the list it shows: how many cells, how long each is along the scrolling axis, and the
/// view of a data index (usually taken from `Scroller::GetCellView`).
class ScrollerDelegate {
public:
    static void Describe(TypeBuilder<ScrollerDelegate>& type);

    virtual ~ScrollerDelegate() = default;

    virtual int32_t GetNumberOfCells(Scroller& scroller) = 0;
    virtual float GetCellViewSize(Scroller& scroller, int32_t dataIndex) = 0;
    virtual Ref<ScrollerCellView> GetCellView(Scroller& scroller, int32_t dataIndex, int32_t cellIndex) = 0;
};

/// A list on a ScrollRect that keeps cells only for the data indexes in view. Cells are laid one after another
/// along one axis, each as long as the delegate says, with padding around all and spacing between them; a cell that
/// leaves the view is deactivated and reused for the next index of its template that comes in. Finding the cells in
/// view is a binary search over the cells' offsets, so a step costs the same for any length of list.
class Scroller final : public Component, public BeginDragHandler {
public:
    static void Describe(TypeBuilder<Scroller>& type);

    enum class ScrollDirection : int32_t { Vertical = 0, Horizontal = 1 };

    std::shared_ptr<ScrollerDelegate> Delegate() const { return delegate; }
    /// Shows the new delegate's cells from the next reload on.
    void SetDelegate(std::shared_ptr<ScrollerDelegate> value) { delegate = std::move(value); }

    /// Asks the delegate for the count and sizes again and fills the view anew, keeping the scroll position as a
    /// fraction of the scrollable length (0 the start, 1 the end).
    void ReloadData(float scrollPositionFactor = 0.0f);
    /// Calls `RefreshCellView` on every cell in view.
    void RefreshActiveCellViews();

    /// A cell copied from `cellTemplate`: a recycled one of that template when there is one, else a new copy placed
    /// under the content. Nothing without a template.
    Ref<ScrollerCellView> GetCellView(const Ref<ScrollerCellView>& cellTemplate);

    /// Scrolls so that the cell of `dataIndex` stands at `scrollerOffset` of the view (0 its start, 1 its end),
    /// measured at `cellOffset` of the cell; `useSpacing` moves it by the spacing before it. Over `seconds` with the
    /// ease, or at once for 0; `complete` is called once when it arrives, but not when a drag or another jump cuts it
    /// short. `forceRange` keeps the target inside the scrollable length, where the content's elastic pull would
    /// otherwise bring it back.
    void JumpToDataIndex(int32_t dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f,
                         bool useSpacing = true, Ease ease = Ease::Linear, float seconds = 0.0f,
                         std::function<void()> complete = nullptr, bool forceRange = false);
    bool IsJumping() const;

    /// Distance scrolled from the start of the content, in the content's units.
    float ScrollPosition() const;
    void SetScrollPosition(float value);
    /// The scroll position as a fraction of the scrollable length.
    float NormalizedScrollPosition() const;
    /// How far the content can scroll: its length less the view's.
    float ScrollSize() const;

    int32_t NumberOfCells() const { return static_cast<int32_t>(sizes.size()); }
    /// Where a cell starts along the axis, from the content's start; 0 outside the list.
    float GetCellOffset(int32_t dataIndex) const;
    /// The cell showing the data index, or nothing when it is not in view.
    Ref<ScrollerCellView> GetCellViewAtDataIndex(int32_t dataIndex) const;
    int32_t StartDataIndex() const { return activeStart; }
    int32_t EndDataIndex() const { return activeEnd; }  ///< One past the last index in view.

    void OnBeginDrag(PointerEventData& eventData) override;

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    float spacing = 0.0f;
    RectOffset padding;
    /// Cells in view also within this distance beyond each end of the view, so that they are ready as they come in.
    float lookAheadBefore = 0.0f;
    float lookAheadAfter = 0.0f;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    ScrollRect* Scroll();
    RectTransform* Content();
    float ViewLength();
    int Axis() const { return scrollDirection == ScrollDirection::Horizontal ? 0 : 1; }
    void FollowAxis();
    void SizeContent();
    void RefreshActive(bool force);
    void RefreshRounds(bool force);
    void Recycle(size_t activeSlot);
    void RecycleAll();
    /// Deactivates the recycled cells that no cell coming in took.
    void Park();
    void Fetch(int32_t dataIndex);
    void Place(ScrollerCellView& cell, int32_t dataIndex);
    void StopJump();
    float ClampedTarget(float position) const;

    std::shared_ptr<ScrollerDelegate> delegate;
    Ref<ScrollRect> scrollRect;
    std::vector<float> sizes;
    std::vector<float> offsets;  ///< Start of each cell, from the content's start, padding included.
    float contentLength = 0.0f;
    std::vector<Ref<ScrollerCellView>> activeCells;    ///< By data index, from `activeStart`.
    std::vector<Ref<ScrollerCellView>> nextCells;      ///< Scratch of a refresh, kept for its memory.
    std::vector<Ref<ScrollerCellView>> recycledCells;  ///< Inactive, any template.
    int32_t activeStart = 0;
    int32_t activeEnd = 0;
    float lastPosition = -1.0f;
    float lastViewLength = -1.0f;
    std::shared_ptr<Tween> jump;
    std::function<void()> jumpComplete;
    bool jumpForcesRange = false;
    bool reloading = false;
    bool refreshing = false;
    bool parking = false;                ///< Cells were recycled since the last Park.
    std::optional<float> pendingReload;  ///< Factor of a reload asked for during a refresh.
    Subscription scrolled;
};

}  // namespace Engine
