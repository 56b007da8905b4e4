/*
 * Connects a scroller to script functions: the scroller asks a forwarder for the count, sizes and
 * cells, and the forwarder passes each question to the component. GetCellView has the scroller
 * supply a copy of the template, binds the data index into the cell's refreshCell and fills the
 * cell through CellRefreshDel. The template and its cached rectangle change together in
 * SetCellPrefab, so code here should not assign cellPrefab alone. OnCreate installs the forwarder
 * and OnDestroy takes it back.
 */
#include "ui/widgets/lists/ListViewSimpleDelegate.h"

#include "core/logging/LogSystem.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/rect/RectTransform.h"

namespace Game {
namespace {

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("ListViewSimpleDelegate");
}

/// The scroller's delegate on behalf of a component, which the scroller cannot own.
class Forwarder final : public Engine::ScrollerDelegate {
public:
    // The owner reference is tested before each call, so once the component is gone the scroller
    // gets 0 cells, size 0 or a null cell instead of a call into a dead object.
    explicit Forwarder(Engine::Ref<ListViewSimpleDelegate> owner) : owner(std::move(owner)) {}

    int32_t GetNumberOfCells(Engine::Scroller& scroller) override {
        return owner ? owner->GetNumberOfCells(scroller) : 0;
    }
    float GetCellViewSize(Engine::Scroller& scroller, int32_t dataIndex) override {
        return owner ? owner->GetCellViewSize(scroller, dataIndex) : 0.0f;
    }
    Engine::Ref<Engine::ScrollerCellView> GetCellView(Engine::Scroller& scroller, int32_t dataIndex,
                                                      int32_t cellIndex) override {
        return owner ? owner->GetCellView(scroller, dataIndex, cellIndex) : nullptr;
    }

private:
    Engine::Ref<ListViewSimpleDelegate> owner;
};

}  // namespace

void ListViewSimpleDelegate::Describe(Engine::TypeBuilder<ListViewSimpleDelegate>& type) {
    type.Named("ListViewSimpleDelegate").Base<Engine::Component>();
    type.Stored<&ListViewSimpleDelegate::cellPrefab>("cellPrefab");
    // Assigning through the property runs SetCellPrefab and so refreshes cellPrefabRect. The
    // stored field above has no such step, which is why OnCreate runs the setter once on the
    // stored value.
    type.Property<&ListViewSimpleDelegate::CellPrefab, &ListViewSimpleDelegate::SetCellPrefab>("CellPrefab");
    type.Field<&ListViewSimpleDelegate::NumberOfCellsDel>("NumberOfCellsDel");
    type.Field<&ListViewSimpleDelegate::CellSizeDel>("CellSizeDel");
    type.Field<&ListViewSimpleDelegate::CellRefreshDel>("CellRefreshDel");
    type.Method<&ListViewSimpleDelegate::GetNumberOfCells>("GetNumberOfCells");
    type.Method<&ListViewSimpleDelegate::GetCellViewSize>("GetCellViewSize");
    type.Method<&ListViewSimpleDelegate::GetCellView>("GetCellView");
    type.Method<&ListViewSimpleDelegate::CreateCell>("CreateCell");
}

void ListViewSimpleDelegate::OnCreate() {
    scroller = GetGameObject().GetComponent<Engine::Scroller>();
    forwarder = std::make_shared<Forwarder>(Engine::Ref<ListViewSimpleDelegate>(this));
    if (scroller) {
        scroller->SetDelegate(forwarder);
    }
    SetCellPrefab(cellPrefab);
}

// The scroller's delegate is cleared only while it is still this forwarder, so one installed by
// other code in the meantime stays. Dropping the three script functions releases whatever they
// captured.
void ListViewSimpleDelegate::OnDestroy() {
    // The forwarder and the scroller hold each other and this component: the ring goes with it.
    if (scroller && scroller->Delegate() == forwarder) {
        scroller->SetDelegate(nullptr);
    }
    forwarder.reset();
    scroller = nullptr;
    NumberOfCellsDel = nullptr;
    CellSizeDel = nullptr;
    CellRefreshDel = nullptr;
}

// Taken by value, so OnCreate can pass cellPrefab itself: the argument is a copy before the member
// is overwritten. The rectangle becomes null when there is no template or its transform is not a
// RectTransform, and GetCellViewSize then uses its fixed length.
void ListViewSimpleDelegate::SetCellPrefab(Engine::Ref<ListViewCell> value) {
    cellPrefab = std::move(value);
    cellPrefabRect = cellPrefab ? dynamic_cast<Engine::RectTransform*>(&cellPrefab->GetTransform()) : nullptr;
}

int32_t ListViewSimpleDelegate::GetNumberOfCells(Engine::Scroller&) {
    return NumberOfCellsDel ? NumberOfCellsDel() : 0;
}

// The script's whole number wins when CellSizeDel returns normally. After an exception control
// falls through to the template: one of 200 by 40 gives 200 in a horizontal scroller and 40 in a
// vertical one.
float ListViewSimpleDelegate::GetCellViewSize(Engine::Scroller& asking, int32_t dataIndex) {
    if (CellSizeDel) {
        try {
            return static_cast<float>(CellSizeDel(dataIndex));
        } catch (const std::exception& error) {
            Log().Log(Corvane::LogSeverity::Error, error);
        }
    }
    if (!cellPrefabRect) {
        return 10.0f;
    }
    const Engine::Vector2 size = cellPrefabRect->GetRect().Size();
    return asking.scrollDirection == Engine::Scroller::ScrollDirection::Horizontal ? size.x : size.y;
}

Engine::Ref<Engine::ScrollerCellView> ListViewSimpleDelegate::GetCellView(Engine::Scroller& asking, int32_t dataIndex,
                                                                          int32_t cellIndex) {
    if (!cellPrefab) {
        Log().LogError("{0}: cellPrefab is not set", GetGameObject().Name());
        return nullptr;
    }
    // The cast yields null both when the scroller returns no cell and when the cell is of another
    // type, so one test covers the two cases.
    const Engine::Ref<ListViewCell> cell(dynamic_cast<ListViewCell*>(asking.GetCellView(cellPrefab).Get()));
    if (!cell) {
        return nullptr;
    }
    const Engine::Ref<ListViewSimpleDelegate> self(this);
    // Replaced on every call, because a recycled cell still carries the function of its previous
    // row. A cell first used for data index 3 and then for 12 must refresh with 12. Both
    // references are tested when the function runs, since either object may be gone by then.
    cell->refreshCell = [self, weakCell = Engine::Ref<ListViewCell>(cell), dataIndex, cellIndex] {
        if (self && weakCell) {
            self->Fill(weakCell, dataIndex, cellIndex);
        }
    };
    Fill(cell, dataIndex, cellIndex);
    return cell;
}

void ListViewSimpleDelegate::Fill(const Engine::Ref<ListViewCell>& cell, int32_t dataIndex, int32_t cellIndex) {
    if (!CellRefreshDel) {
        return;
    }
    // A copy: the function may replace itself.
    const CellRefreshDelegate refresh = CellRefreshDel;
    try {
        refresh(cell, dataIndex, cellIndex);
    } catch (const std::exception& error) {
        Log().Log(Corvane::LogSeverity::Error, error);
    }
}

// Does not go through the scroller, so the copy has no refreshCell bound here and CellRefreshDel
// is not called for it.
Engine::Ref<ListViewCell> ListViewSimpleDelegate::CreateCell() {
    return cellPrefab ? Engine::Instantiate(cellPrefab) : nullptr;
}

}  // namespace Game
