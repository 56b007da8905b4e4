/*
 * Answers a scroller's questions about its cells by passing them on to three replaceable
 * functions. Nothing is cached: each call looks at the function set at that moment, so a new one
 * counts from the next question on. A missing function is logged and answered with an empty value.
 */
#include "ui/widgets/lists/ListViewDelegate.h"

#include "core/logging/LogSystem.h"
#include "engine/object/TypeBuilder.h"

namespace Game {
namespace {

// Called for every unanswered question, so a function left unset logs again each time the scroller
// asks.
void Unset(std::string_view function) {
    Corvane::LogSystem::GetLogger("ListViewDelegate").LogError("{0} is not set", std::string(function));
}

}  // namespace

void ListViewDelegate::Describe(Engine::TypeBuilder<ListViewDelegate>& type) {
    type.Named("ListViewDelegate").Base<Engine::ScrollerDelegate>();
    type.Constructor<>();
    type.Field<&ListViewDelegate::numberOfCellsDel>("numberOfCellsDel");
    type.Field<&ListViewDelegate::cellViewSizeDel>("cellViewSizeDel");
    type.Field<&ListViewDelegate::cellViewDel>("cellViewDel");
    type.Method<&ListViewDelegate::GetNumberOfCells>("GetNumberOfCells");
    type.Method<&ListViewDelegate::GetCellViewSize>("GetCellViewSize");
    type.Method<&ListViewDelegate::GetCellView>("GetCellView");
}

int32_t ListViewDelegate::GetNumberOfCells(Engine::Scroller&) {
    if (!numberOfCellsDel) {
        Unset("numberOfCellsDel");
        return 0;
    }
    return numberOfCellsDel();
}

float ListViewDelegate::GetCellViewSize(Engine::Scroller&, int32_t dataIndex) {
    if (!cellViewSizeDel) {
        Unset("cellViewSizeDel");
        return 0.0f;
    }
    // The function returns whole numbers, so a cell's size cannot have a fraction.
    return static_cast<float>(cellViewSizeDel(dataIndex));
}

Engine::Ref<Engine::ScrollerCellView> ListViewDelegate::GetCellView(Engine::Scroller& scroller, int32_t dataIndex,
                                                                    int32_t cellIndex) {
    if (!cellViewDel) {
        Unset("cellViewDel");
        return nullptr;
    }
    // The function takes a ref, so the scroller's reference is wrapped for the call.
    return cellViewDel(Engine::Ref<Engine::Scroller>(&scroller), dataIndex, cellIndex);
}

}  // namespace Game
