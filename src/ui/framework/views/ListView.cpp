/*
 * Shows only the cells of a long list that are in view, fetching and returning them as the content
 * scrolls. Requests such as a reload, a scroll or a jump set flags or fields, and the frame
 * updates carry them out in a fixed order: content size, then jump or snapping, then cells.
 * Derived views supply the geometry through virtual methods, while callbacks supply the count, the
 * cells and, where needed, their sizes. The late update repeats the pass for requests made after
 * the first one.
 */
#include "ui/framework/views/ListView.h"

#include <algorithm>
#include <cmath>

#include "assets/pools/GameObjectPool.h"
#include "core/logging/LogSystem.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Corvane {

void CellData::Describe(Engine::TypeBuilder<CellData>& type) {
    type.Named("Corvane.ListView.CellData");
    type.Field<&CellData::Cell>("Cell");
    type.Field<&CellData::Index>("Index");
}

void ListView::Describe(Engine::TypeBuilder<ListView>& type) {
    type.Named("Corvane.ListView").Base<Engine::Component>();
    type.Field<&ListView::CellCountDel>("CellCountDel");
    type.Field<&ListView::GetCellDel>("GetCellDel");
    type.Field<&ListView::GetCellSizeDel>("GetCellSizeDel");
    type.Field<&ListView::RecycleCellDel>("RecycleCellDel");
    type.Method<&ListView::Reload>("Reload");
    // The form without arguments passes an empty callback.
    type.Method("Reload", [](ListView& self) { self.Reload(nullptr); });
    type.Method<&ListView::JumpToIndex>("JumpToIndex");
    type.Property<&ListView::IsJumping>("IsJumping");
    type.Property<&ListView::ActiveCells>("ActiveCells");
    type.Property<&ListView::ActiveCellsStartIndex>("ActiveCellsStartIndex");
    type.Property<&ListView::ActiveCellsEndIndex>("ActiveCellsEndIndex");
    type.Method<&ListView::OnBeginDrag>("OnBeginDrag");
    type.Method<&ListView::OnEndDrag>("OnEndDrag");
}

void ListView::Reload(std::function<void()> callback) {
    // Nothing is reloaded yet: the next OnUpdate or OnLateUpdate does it. A second call before
    // then replaces the first one's callback, which is never run.
    refreshSize = true;
    refreshData = true;
    refreshCallback = std::move(callback);
}

void ListView::JumpToIndex(int32_t index, float offset, float speed) {
    // Negative values are kept for "no jump", so a negative index becomes 0. The upper end is
    // clamped in UpdateJumping, once a pending reload has settled the count.
    jumpIndex = std::max(index, 0);
    jumpOffset = std::isfinite(offset) ? offset : 0.0f;
    // A speed of zero or less means jumping at once, and so does one that is not finite.
    jumpSpeed = std::isfinite(speed) ? speed : -1.0f;
}

std::vector<CellData> ListView::ActiveCells() const {
    // A copy: the view may be walking its own list when a callback asks.
    std::vector<CellData> sorted = activeCells;
    // Cells fetched while scrolling back are appended after later ones, so the held list is not in
    // index order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CellData& a, const CellData& b) { return a.Index < b.Index; });
    return sorted;
}

void ListView::OnBeginDrag(Engine::PointerEventData&) {
    draging = true;
}

void ListView::OnEndDrag(Engine::PointerEventData&) {
    draging = false;
}

// Does nothing here; derived views can override it to adjust each shown cell after a refresh.
void ListView::UpdateCell(Engine::GameObject&, int32_t) {}

Engine::ScrollRect* ListView::ScrollRect() {
    if (!scrollRect) {
        scrollRect = GetGameObject().GetComponent<Engine::ScrollRect>();
    }
    return scrollRect.Get();
}

Engine::RectTransform* ListView::ScrollContent() {
    Engine::ScrollRect* scroll = ScrollRect();
    return scroll ? scroll->content.Get() : nullptr;
}

Engine::RectTransform* ListView::ScrollView() {
    Engine::ScrollRect* scroll = ScrollRect();
    if (!scroll) {
        return nullptr;
    }
    // A scroll rect without a viewport is measured by the view's own rect.
    return scroll->viewport ? scroll->viewport.Get() : dynamic_cast<Engine::RectTransform*>(&GetTransform());
}

Engine::Vector2 ListView::CellSize(int32_t index) {
    if (!GetCellSizeDel) {
        Fail("GetCellSizeDel is not set");
        return {0.0f, 0.0f};
    }
    const Engine::Vector2 size = GetCellSizeDel(index);
    // Each axis is checked separately. A single NaN would otherwise spread into every offset
    // summed after it.
    return {std::isfinite(size.x) ? size.x : 0.0f, std::isfinite(size.y) ? size.y : 0.0f};
}

void ListView::Fail(std::string_view what) const {
    LogSystem::GetLogger("ListView")
        .LogError(Logger::Context(const_cast<ListView*>(this)), "{0}: {1}", GetGameObject().Name(), std::string(what));
}

void ListView::OnEnable() {
    if (Engine::ScrollRect* scroll = ScrollRect()) {
        const Engine::Ref<ListView> self(this);
        scrolled = scroll->onValueChanged.Add([self](Engine::Vector2) {
            if (self) {
                // Only a flag is set, so several scroll events in one frame cost a single refresh.
                self->refreshActive = true;
            }
        });
    }
}

void ListView::OnDisable() {
    scrolled.Reset();
}

void ListView::OnUpdate() {
    // The size comes first, since a jump or a snap needs the count and content size that a reload
    // may have changed.
    RefreshSize();
    if (jumpIndex < 0) {
        if (!draging) {
            UpdateSnapping();
        }
    } else if (cellCount > 0) {
        UpdateJumping();
    }
    RefreshDataOrActive();
}

void ListView::OnLateUpdate() {
    RefreshSize();
    // Only immediate jumps run here. One with a speed has already taken its step in OnUpdate and
    // would move twice a frame.
    if (jumpIndex >= 0 && jumpSpeed <= 0.0f && cellCount > 0) {
        UpdateJumping();
    }
    RefreshDataOrActive();
}

void ListView::RefreshSize() {
    if (!refreshSize) {
        return;
    }
    refreshSize = false;
    if (!CellCountDel) {
        Fail("CellCountDel is not set");
        cellCount = 0;
    } else {
        cellCount = std::max(CellCountDel(), 0);
    }
    Engine::Vector2 size = CalculateContentSize(cellCount);
    if (Engine::RectTransform* view = ScrollView()) {
        // Content at least as large as the view keeps the scrolling room from going negative, also
        // for an empty list.
        size = glm::max(size, view->GetRect().Size());
    }
    if (Engine::RectTransform* content = ScrollContent()) {
        // GridView::UpdateSnapping relies on this centring when it turns a scroll distance into an
        // anchored position.
        content->SetAnchorMin({0.5f, 0.5f});
        content->SetAnchorMax({0.5f, 0.5f});
        content->SetPivot({0.5f, 0.5f});
        content->SetSizeDelta(size);
    }
}

void ListView::RefreshDataOrActive() {
    // Flags and callback are taken first, so that a callback that reloads asks for the next frame.
    if (refreshData) {
        refreshData = false;
        // A full refresh works out the visible range as well, so a pending scroll refresh is
        // covered by it.
        refreshActive = false;
        std::function<void()> callback = std::move(refreshCallback);
        // A moved-from function is left in an unspecified state, so it is emptied explicitly.
        refreshCallback = nullptr;
        RefreshData();
        if (callback) {
            callback();
        }
    } else if (refreshActive) {
        refreshActive = false;
        RefreshActive();
    }
}

void ListView::ActiveRange(int32_t& start, int32_t& end) {
    Engine::ScrollRect* scroll = ScrollRect();
    const Engine::Vector2 position = scroll ? scroll->NormalizedPosition() : Engine::Vector2(0.0f, 0.0f);
    start = 0;
    end = 0;
    CalculateCurrentActiveCellRange(position, start, end);
    // The derived views may return a range past the ends: 7 cells at 3 a line can give an end of
    // 9, which becomes 7.
    start = std::clamp(start, 0, cellCount);
    end = std::clamp(end, 0, cellCount);
}

void ListView::HandBack(const CellData& cell) {
    // A recycle callback takes over the cell entirely, and is called even if the reference has
    // gone empty. Without one, live cells go back to the pool.
    if (RecycleCellDel) {
        RecycleCellDel(cell.Index, cell.Cell);
    } else if (cell.Cell) {
        GameObjectPool::Instance().Free(cell.Cell, false);
    }
}

bool ListView::Fetch(int32_t index) {
    if (!GetCellDel) {
        Fail("GetCellDel is not set");
        return false;
    }
    const Engine::Ref<Engine::GameObject> cell = GetCellDel(index);
    if (!cell) {
        Fail(fmt::format("GetCellDel gave no cell for index {}", index));
        return false;
    }
    if (Engine::RectTransform* content = ScrollContent()) {
        // The parent is set before the layout, because anchors and anchored positions are relative
        // to it.
        cell->GetTransform().SetParent(Engine::Ref<Engine::Transform>(content), false);
    }
    LayoutCell(*cell, index);
    // Reached only on success. An index that failed is not listed as held, so RefreshActive asks
    // for it again when the range next changes.
    activeCells.push_back({cell, index});
    return true;
}

void ListView::RefreshData() {
    int32_t start = 0;
    int32_t end = 0;
    ActiveRange(start, end);
    // The list is emptied before any callback runs, so one that asks for the active cells does not
    // see cells being returned.
    const std::vector<CellData> leaving = std::move(activeCells);
    activeCells.clear();
    // All old cells go back before new ones are fetched, which lets a pool hand the same objects
    // out again.
    for (const CellData& cell : leaving) {
        HandBack(cell);
    }
    for (int32_t index = start; index < end; ++index) {
        Fetch(index);
    }
    activeCellsStartIndex = start;
    activeCellsEndIndex = end;
    UpdateActiveCells();
}

void ListView::RefreshActive() {
    int32_t start = 0;
    int32_t end = 0;
    ActiveRange(start, end);
    // Scrolling within the same range changes no cells and goes straight to the update below.
    if (start != activeCellsStartIndex || end != activeCellsEndIndex) {
        std::vector<CellData>& leaving = leavingScratch;
        leaving.clear();
        // Cells in both ranges stay as they are. Going from 6 to 15 to 9 to 18, ends excluded,
        // returns 6 to 8, keeps 9 to 14 and fetches 15 to 17.
        std::erase_if(activeCells, [&](const CellData& cell) {
            const bool outside = cell.Index < start || cell.Index >= end;
            if (outside) {
                leaving.push_back(cell);
            }
            return outside;
        });
        for (const CellData& cell : leaving) {
            if (cell.Cell) {
                Engine::Transform& place = cell.Cell->GetTransform();
                // Clears the placement before the object is returned, so that its next use does
                // not inherit it.
                place.SetLocalPosition(Engine::kZero);
                place.SetLocalRotation(Engine::kNoRotation);
                place.SetLocalScale(Engine::kOne);
            }
            HandBack(cell);
        }
        for (int32_t index = start; index < end; ++index) {
            const bool held = std::any_of(activeCells.begin(), activeCells.end(),
                                          [index](const CellData& cell) { return cell.Index == index; });
            if (!held) {
                Fetch(index);
            }
        }
        // The scratch list keeps its memory for the next scroll but drops its references to the
        // returned cells.
        leaving.clear();
        activeCellsStartIndex = start;
        activeCellsEndIndex = end;
    }
    UpdateActiveCells();
}

void ListView::UpdateActiveCells() {
    // Over a copy, kept from frame to frame: an update may lead to a reload.
    shownScratch.assign(activeCells.begin(), activeCells.end());
    for (const CellData& cell : shownScratch) {
        if (cell.Cell) {
            UpdateCell(*cell.Cell, cell.Index);
        }
    }
    shownScratch.clear();
}

void ListView::UpdateJumping() {
    Engine::ScrollRect* scroll = ScrollRect();
    Engine::RectTransform* content = ScrollContent();
    Engine::RectTransform* view = ScrollView();
    if (!scroll || !content || !view) {
        jumpIndex = -1;
        return;
    }
    // Both callers check that there are cells; with a count of 0 the upper bound would be below
    // the lower one, which clamp does not allow.
    jumpIndex = std::clamp(jumpIndex, 0, cellCount - 1);
    const Engine::Vector2 at = GetCellPositionAtIndex(jumpIndex);
    const Engine::Vector2 room = content->GetRect().Size() - view->GetRect().Size();
    const Engine::Vector2 now = scroll->NormalizedPosition();
    // Turns a distance into a normalized position; an axis without room to scroll keeps its
    // present value instead of dividing by zero.
    const float targetX = room.x > 0.0f ? (at.x + jumpOffset) / room.x : now.x;
    // Vertical positions run from 1 at the top, so a cell 220 down with room 400 and no offset
    // gives 1 - 0.55 = 0.45.
    const float targetY = room.y > 0.0f ? 1.0f - (at.y + jumpOffset) / room.y : now.y;
    if (jumpSpeed > 0.0f) {
        const float distance = targetX - now.x;
        // The speed is in normalized units a second: 0.5 over a frame of 0.02 s moves by 0.01.
        const float step = (distance >= 0.0f ? 1.0f : -1.0f) * jumpSpeed * Engine::Time::DeltaTime();
        if (std::abs(step) < std::abs(distance)) {
            scroll->SetNormalizedPosition({now.x + step, now.y});
            return;
        }
    }
    scroll->SetNormalizedPosition({targetX, targetY});
    // Marks the jump as done, which lets snapping resume.
    jumpIndex = -1;
}

}  // namespace Corvane
