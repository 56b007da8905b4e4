/*
 * Supplies a framework list view with its cell count and cells by installing three functions on it
 * in OnCreate. A requested cell comes from Spawn, is filled by CellRefreshDel and goes back
 * through Free, so freeGameObjList must hold only cells that are not in use. Apart from that,
 * OnEndDrag turns a fast horizontal release into a jump of one page when the list view is a page
 * view. OnDestroy removes the three functions again.
 */
#include "ui/widgets/lists/PageViewSimpleDelegate.h"

#include <algorithm>

#include "core/logging/LogSystem.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "ui/framework/views/PageView.h"

namespace Game {
namespace {

const Corvane::Logger& Log() {
    return Corvane::LogSystem::GetLogger("PageViewSimpleDelegate");
}

}  // namespace

void PageViewSimpleDelegate::Describe(Engine::TypeBuilder<PageViewSimpleDelegate>& type) {
    type.Named("PageViewSimpleDelegate").Base<Engine::Component>();
    type.Stored<&PageViewSimpleDelegate::cellPrefab>("cellPrefab");
    type.Stored<&PageViewSimpleDelegate::highSensitivity>("highSensitivity");
    type.Field<&PageViewSimpleDelegate::NumberOfCellsDel>("NumberOfCellsDel");
    type.Field<&PageViewSimpleDelegate::CellRefreshDel>("CellRefreshDel");
    type.Method<&PageViewSimpleDelegate::Spawn>("Spawn");
    type.Method<&PageViewSimpleDelegate::Free>("Free");
    type.Method<&PageViewSimpleDelegate::OnEndDrag>("OnEndDrag");
}

void PageViewSimpleDelegate::OnCreate() {
    listView = GetGameObject().GetComponent<Corvane::ListView>();
    if (!listView) {
        return;
    }
    const Engine::Ref<PageViewSimpleDelegate> self(this);
    // The functions read the script delegates at call time, so scripts may set or replace them
    // after OnCreate. A missing count function is logged and counts as 0 cells, while a missing
    // CellRefreshDel just leaves the cell unfilled.
    listView->CellCountDel = [self]() -> int32_t {
        if (!self) {
            return 0;
        }
        if (!self->NumberOfCellsDel) {
            Log().LogError("{0}: NumberOfCellsDel is not set", self->GetGameObject().Name());
            return 0;
        }
        return self->NumberOfCellsDel();
    };
    listView->GetCellDel = [self](int32_t index) -> Engine::Ref<Engine::GameObject> {
        if (!self) {
            return nullptr;
        }
        const Engine::Ref<Engine::GameObject> cell = self->Spawn();
        // Calls a copy, so the script may replace CellRefreshDel while it is running. An exception
        // is logged and the cell is still returned, perhaps only partly filled.
        if (const CellRefreshDelegate refresh = self->CellRefreshDel) {
            try {
                refresh(index, cell);
            } catch (const std::exception& error) {
                Log().Log(Corvane::LogSeverity::Error, error);
            }
        }
        return cell;
    };
    listView->RecycleCellDel = [self](int32_t, Engine::Ref<Engine::GameObject> cell) {
        if (self) {
            self->Free(cell);
        }
    };
}

void PageViewSimpleDelegate::OnDestroy() {
    // The list view's functions hold this component.
    if (listView) {
        listView->CellCountDel = nullptr;
        listView->GetCellDel = nullptr;
        listView->RecycleCellDel = nullptr;
    }
    listView = nullptr;
    freeGameObjList.clear();
}

// Takes from the back of the list, so the cell freed last is reused first. References to destroyed
// cells are popped and dropped until a live one turns up; if none does, the template is copied, or
// null is returned when there is no template.
Engine::Ref<Engine::GameObject> PageViewSimpleDelegate::Spawn() {
    while (!freeGameObjList.empty()) {
        const Engine::Ref<Engine::GameObject> cell = freeGameObjList.back();
        freeGameObjList.pop_back();
        // Scripts may have destroyed a free cell.
        if (cell) {
            cell->SetActive(true);
            return cell;
        }
    }
    return cellPrefab ? Engine::Instantiate(*cellPrefab) : nullptr;
}

void PageViewSimpleDelegate::Free(const Engine::Ref<Engine::GameObject>& cell) {
    // The search for duplicates matters: a cell listed twice would be handed out by two Spawn
    // calls and shown at two indices at once.
    if (!cell || std::find(freeGameObjList.begin(), freeGameObjList.end(), cell) != freeGameObjList.end()) {
        return;
    }
    // With 99 cells free the next one is still kept, making 100; the one after that is destroyed
    // and the error is logged.
    if (static_cast<int32_t>(freeGameObjList.size()) < kMaxFreeGameObjCount) {
        freeGameObjList.push_back(cell);
        cell->SetActive(false);
        return;
    }
    Engine::Destroy(cell);
    Log().LogError("MaxFreeGameObjCount = {0}, need expanded !", kMaxFreeGameObjCount);
}

void PageViewSimpleDelegate::OnEndDrag(Engine::PointerEventData&) {
    // The cast gives null for a list view that is not a page view, and a jump already under way is
    // left to finish.
    auto* pageView = dynamic_cast<Corvane::PageView*>(listView.Get());
    if (!highSensitivity || !pageView || pageView->IsJumping()) {
        return;
    }
    // Looked up on the first drag that needs it and kept for later ones.
    if (!scrollRect) {
        scrollRect = GetGameObject().GetComponent<Engine::ScrollRect>();
    }
    if (!scrollRect) {
        return;
    }
    const float velocity = scrollRect->Velocity().x;
    // Content moving right (positive x) uncovers the previous page. With the middle index at 3, a
    // velocity of 8 jumps to 2 and -8 jumps to 4; speeds from -5 to 5 start no jump here.
    if (velocity > kFlipSpeed) {
        pageView->JumpToIndex(pageView->ActiveCellsMiddleIndex() - 1, 0.0f, 1.0f);
    } else if (velocity < -kFlipSpeed) {
        pageView->JumpToIndex(pageView->ActiveCellsMiddleIndex() + 1, 0.0f, 1.0f);
    }
}

}  // namespace Game
