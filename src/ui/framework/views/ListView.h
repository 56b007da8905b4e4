#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Corvane {

/// A cell on screen and the index that it shows.
struct CellData {
    static void Describe(Engine::TypeBuilder<CellData>& type);

    Engine::Ref<Engine::GameObject> Cell;
    int32_t Index = 0;
};

/// The base of the recycling scroll views: beside a scroll view, it keeps cells only for the indices in sight,
/// asking its owner for a cell when an index comes into view and handing the cell back when it leaves. Subclasses
/// lay the cells out. Callbacks may read the cells or reload the view while it calls them.
class ListView : public Engine::Component, public Engine::BeginDragHandler, public Engine::EndDragHandler {
public:
    static void Describe(Engine::TypeBuilder<ListView>& type);

    using CellCountDelegate = std::function<int32_t()>;
    using GetCellDelegate = std::function<Engine::Ref<Engine::GameObject>(int32_t)>;
    using GetCellSizeDelegate = std::function<Engine::Vector2(int32_t)>;
    using RecycleCellDelegate = std::function<void(int32_t, Engine::Ref<Engine::GameObject>)>;

    CellCountDelegate CellCountDel;
    GetCellDelegate GetCellDel;
    GetCellSizeDelegate GetCellSizeDel;
    /// Optional: without it, cells go back to the instance pool.
    RecycleCellDelegate RecycleCellDel;

    /// Sizes the content and builds the cells again in the next frame step, then calls `callback` once.
    void Reload(std::function<void()> callback);
    /// Scrolls so that the cell stands at the start of the view: over several frames when `speed` is above 0.
    void JumpToIndex(int32_t index, float offset, float speed);
    bool IsJumping() const { return jumpIndex >= 0; }

    /// The cells on screen by index.
    std::vector<CellData> ActiveCells() const;
    int32_t ActiveCellsStartIndex() const { return activeCellsStartIndex; }
    int32_t ActiveCellsEndIndex() const { return activeCellsEndIndex; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

protected:
    virtual Engine::Vector2 CalculateContentSize(int32_t cellCount) = 0;
    virtual void CalculateCurrentActiveCellRange(Engine::Vector2 normalizedPosition, int32_t& startIndex,
                                                 int32_t& endIndex) = 0;
    virtual void LayoutCell(Engine::GameObject& cell, int32_t index) = 0;
    virtual Engine::Vector2 GetCellPositionAtIndex(int32_t index) = 0;
    virtual void UpdateCell(Engine::GameObject& cell, int32_t index);
    virtual void UpdateSnapping() {}

    Engine::ScrollRect* ScrollRect();
    Engine::RectTransform* ScrollContent();
    Engine::RectTransform* ScrollView();
    int32_t CellCount() const { return cellCount; }
    bool Dragging() const { return draging; }

    /// The owner's size of a cell; zero, with an error, without a size callback.
    Engine::Vector2 CellSize(int32_t index);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void RefreshSize();
    void RefreshDataOrActive();
    void RefreshData();
    void RefreshActive();
    void UpdateJumping();
    /// UpdateCell for every cell on screen.
    void UpdateActiveCells();
    void ActiveRange(int32_t& start, int32_t& end);
    void HandBack(const CellData& cell);
    /// Asks for, places and keeps the cell of an index; false when the owner gives none.
    bool Fetch(int32_t index);
    void Fail(std::string_view what) const;

    Engine::Ref<Engine::ScrollRect> scrollRect;
    bool refreshSize = false;
    bool refreshData = false;
    bool refreshActive = false;
    std::function<void()> refreshCallback;
    int32_t activeCellsStartIndex = 0;
    int32_t activeCellsEndIndex = 0;
    std::vector<CellData> activeCells;
    std::vector<CellData> leavingScratch;  ///< Cells on their way back, reused by every scroll.
    std::vector<CellData> shownScratch;    ///< The cells that an update walks, reused likewise.
    bool draging = false;
    int32_t jumpIndex = -1;
    float jumpOffset = 0.0f;
    float jumpSpeed = -1.0f;
    int32_t cellCount = 0;
    Engine::Subscription scrolled;
};

}  // namespace Corvane
