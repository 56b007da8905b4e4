#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/scroller/Scroller.h"
#include "ui/widgets/lists/ListViewCell.h"

namespace Engine {
class RectTransform;
}

namespace Game {

/// Feeds the scroller on its object with cells copied from one template, each handed to a script function to fill.
/// Errors of the script functions are logged, so that one broken cell does not stop the list.
class ListViewSimpleDelegate : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ListViewSimpleDelegate>& type);

    using NumberOfCellsDelegate = std::function<int32_t()>;
    using CellSizeDelegate = std::function<int32_t(int32_t dataIndex)>;
    using CellRefreshDelegate =
        std::function<void(Engine::Ref<ListViewCell> cell, int32_t dataIndex, int32_t cellIndex)>;

    const Engine::Ref<ListViewCell>& CellPrefab() const { return cellPrefab; }
    void SetCellPrefab(Engine::Ref<ListViewCell> value);

    /// `NumberOfCellsDel()`, or 0 when it is not set.
    int32_t GetNumberOfCells(Engine::Scroller& scroller);
    /// `CellSizeDel(dataIndex)`; without it, or when it fails, the template's length along the scroller's axis
    /// (10 without a template).
    float GetCellViewSize(Engine::Scroller& scroller, int32_t dataIndex);
    /// A recycled or new cell of the template, filled now and again on each refresh by the scroller.
    Engine::Ref<Engine::ScrollerCellView> GetCellView(Engine::Scroller& scroller, int32_t dataIndex, int32_t cellIndex);
    /// A new copy of the template, placed nowhere.
    Engine::Ref<ListViewCell> CreateCell();

    NumberOfCellsDelegate NumberOfCellsDel;
    CellSizeDelegate CellSizeDel;
    CellRefreshDelegate CellRefreshDel;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Fill(const Engine::Ref<ListViewCell>& cell, int32_t dataIndex, int32_t cellIndex);

    Engine::Ref<ListViewCell> cellPrefab;
    Engine::Ref<Engine::Scroller> scroller;
    Engine::Ref<Engine::RectTransform> cellPrefabRect;
    /// What the scroller holds as its delegate; it answers for this component while it lives.
    std::shared_ptr<Engine::ScrollerDelegate> forwarder;
};

}  // namespace Game
