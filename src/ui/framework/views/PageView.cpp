/*
 * Lays out equal pages along one axis of a scroll view and works out which are in sight, how large
 * each is drawn and where scrolling comes to rest. ListView drives it through the overridden
 * methods, which keep no state beyond the settings and read the scroll position afresh. They share
 * one geometry: half of the view's spare length lies before the first page and half after the
 * last, so page i is centred once the content has scrolled by i times the pitch (page plus
 * spacing). Changing that lead-in means changing sizing, placing, indexing and snapping together.
 */
#include "ui/framework/views/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/rect/RectTransform.h"

namespace Corvane {

void PageView::Describe(Engine::TypeBuilder<PageView>& type) {
    type.Named("Corvane.PageView").Base<ListView>();
    type.Stored<&PageView::pageDirection>("pageDirection").Scripted();
    type.Stored<&PageView::pageSize>("pageSize").Scripted();
    type.Stored<&PageView::spacing>("spacing").Scripted();
    type.Stored<&PageView::pageScale>("pageScale").Scripted();
    type.Stored<&PageView::scaleRange>("scaleRange").Scripted();
    type.Stored<&PageView::snapping>("snapping").Scripted();
    type.Stored<&PageView::snapSpeed>("snapSpeed").Scripted();
    type.Property<&PageView::ActiveCellsMiddleIndex>("ActiveCellsMiddleIndex");
    type.Method<&PageView::GetCellIndexAtPositionXStart>("GetCellIndexAtPositionXStart");
    type.Method<&PageView::GetCellIndexAtPositionYStart>("GetCellIndexAtPositionYStart");
    type.Method<&PageView::GetCellIndexAtPositionXEnd>("GetCellIndexAtPositionXEnd");
    type.Method<&PageView::GetCellIndexAtPositionYEnd>("GetCellIndexAtPositionYEnd");
}

float PageView::ViewLength(int axis) {
    Engine::RectTransform* view = ScrollView();
    return view ? view->GetRect().Size()[axis] : 0.0f;
}

// Turns a position counted as in ScrolledTo into a fractional index whose boundaries lie in the
// middle of the gaps. With a view of 500, pages of 300 and spacing 20, the unscrolled position 100
// gives (100 - 190) / 320 = -0.28: the near edge stands in the empty slot before page 0.
float PageView::Start(float position, int axis) {
    const float page = pageSize[axis];
    return (position - (ViewLength(axis) - page - spacing / 2.0f)) / (page + spacing);
}

// Once floored, the result is one past the last page reached. With the same sizes the unscrolled
// far edge is 100 + 500 = 600, and (600 - 210) / 320 + 1 = 2.2 floors to 2: pages 0 and 1 are in
// sight.
float PageView::End(float position, int axis) {
    const float page = pageSize[axis];
    return (position - (ViewLength(axis) - page + spacing / 2.0f)) / (page + spacing) + 1.0f;
}

float PageView::GetCellIndexAtPositionXStart(float position) {
    return Start(position, 0);
}

float PageView::GetCellIndexAtPositionYStart(float position) {
    return Start(position, 1);
}

float PageView::GetCellIndexAtPositionXEnd(float position) {
    return End(position, 0);
}

float PageView::GetCellIndexAtPositionYEnd(float position) {
    return End(position, 1);
}

float PageView::ScrolledTo() {
    const int axis = Axis();
    Engine::ScrollRect* scroll = ScrollRect();
    Engine::RectTransform* content = ScrollContent();
    const float view = ViewLength(axis);
    const float room = content ? content->GetRect().Size()[axis] - view : 0.0f;
    const float n = scroll ? scroll->NormalizedPosition()[axis] : 0.0f;
    // Half of the spare length is added because Start and End take off the whole of it; what
    // remains is the lead-in before page 0.
    return n * room + (view - pageSize[axis]) / 2.0f;
}

int32_t PageView::ActiveCellsMiddleIndex() {
    if (!(Pitch() > 0.0f)) {
        return 0;
    }
    // The index changes when the view's middle crosses the middle of a gap, which is after half a
    // pitch of scrolling from a centred page.
    return Engine::ToInt<int32_t>(std::floor(Start(ScrolledTo() + ViewLength(Axis()) / 2.0f, Axis())));
}

Engine::Vector2 PageView::CalculateContentSize(int32_t count) {
    const int axis = Axis();
    const float page = pageSize[axis];
    // Adding the view's length less one page leaves a scrolling room of exactly pitch * (count -
    // 1), one pitch for each step between pages. The max keeps an empty list from counting a
    // negative gap.
    const float length = page * static_cast<float>(count) + spacing * static_cast<float>(std::max(count - 1, 0)) +
                         (ViewLength(axis) - page);
    return axis == 0 ? Engine::Vector2(length, pageSize.y) : Engine::Vector2(pageSize.x, length);
}

void PageView::CalculateCurrentActiveCellRange(Engine::Vector2, int32_t& startIndex, int32_t& endIndex) {
    // Without a pitch no page can be told from another: nothing is in sight.
    if (!(Pitch() > 0.0f) || !std::isfinite(Pitch())) {
        startIndex = endIndex = 0;
        return;
    }
    const int axis = Axis();
    const float position = ScrolledTo();
    // The range is not clamped to the cell count here: with page 0 centred, the start can be -1.
    startIndex = Engine::ToInt<int32_t>(std::floor(Start(position, axis)));
    endIndex = Engine::ToInt<int32_t>(std::floor(End(position + ViewLength(axis), axis)));
}

void PageView::LayoutCell(Engine::GameObject& cell, int32_t index) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&cell.GetTransform());
    if (!rect) {
        return;
    }
    const int axis = Axis();
    const float page = pageSize[axis];
    // With both anchors on the content's lower left corner, the size delta is the page's size
    // itself and positions count from that corner. Vertical pages therefore run upwards from index
    // 0 at the bottom.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta(pageSize);
    rect->SetPivot({0.5f, 0.5f});
    const float along = (ViewLength(axis) - page) / 2.0f + page / 2.0f + Pitch() * static_cast<float>(index);
    rect->SetAnchoredPosition(axis == 0 ? Engine::Vector2(along, pageSize.y / 2.0f)
                                        : Engine::Vector2(pageSize.x / 2.0f, along));
}

Engine::Vector2 PageView::GetCellPositionAtIndex(int32_t index) {
    // This is the scroll distance that centres the page, not the page's place on the content, so
    // the lead-in is left out.
    const float along = Pitch() * static_cast<float>(index);
    return Axis() == 0 ? Engine::Vector2(along, 0.0f) : Engine::Vector2(0.0f, along);
}

void PageView::UpdateCell(Engine::GameObject& cell, int32_t) {
    auto* rect = dynamic_cast<Engine::RectTransform*>(&cell.GetTransform());
    Engine::RectTransform* view = ScrollView();
    if (!(scaleRange > 0.0f) || !rect || !view) {
        return;
    }
    const int axis = Axis();
    const float distance = std::abs(RectTransformExtensions::GetWorldCenter(*rect)[axis] -
                                    RectTransformExtensions::GetWorldCenter(*view)[axis]);
    // The scale is 1 in the middle and falls with distance until pageScale stops it: with the
    // defaults, 0.7 is reached about 86 units out. The centred pivot set in LayoutCell keeps the
    // page's centre still while it scales, so the next measurement is not disturbed.
    const float scale = std::max(pageScale, 1.0f / (distance / scaleRange + 1.0f));
    rect->SetLocalScale({scale, scale, scale});
}

void PageView::UpdateSnapping() {
    Engine::ScrollRect* scroll = ScrollRect();
    Engine::RectTransform* content = ScrollContent();
    const float pitch = Pitch();
    if (!snapping || !scroll || !content || !(pitch > 0.0f)) {
        return;
    }
    const int axis = Axis();
    const float room = content->GetRect().Size()[axis] - ViewLength(axis);
    const float page = std::nearbyint(scroll->NormalizedPosition()[axis] * room / pitch);
    // Page 0 rests at room / 2 and the last page at -room / 2, which are the anchored positions of
    // a content with centred anchors and pivot. For a pitch of 320 and 4 pages the room is 960; a
    // normalised 0.4 is 1.2 pages, so page 1 is chosen and the target is 480 - 320 = 160.
    const float target = room / 2.0f - pitch * page;
    Engine::Vector2 position = content->AnchoredPosition();
    const float now = position[axis];
    // Each frame covers a share of what is left, capped at 1 so that a long frame cannot
    // overshoot. That alone would only creep up on the target, so the last short stretch is taken
    // in one go.
    position[axis] = std::abs(target - now) > snapSpeed * 0.03f
                         ? now + (target - now) * std::min(1.0f, Engine::Time::DeltaTime() * snapSpeed)
                         : target;
    if (position != content->AnchoredPosition()) {
        content->SetAnchoredPosition(position);
    }
}

void RectTransformExtensions::Describe(Engine::TypeBuilder<RectTransformExtensions>& type) {
    type.Named("Corvane.RectTransformExtensions");
    type.Static<&RectTransformExtensions::GetWorldCenter>("GetWorldCenter");
    type.Static<&RectTransformExtensions::GetWorldCenterX>("GetWorldCenterX");
    type.Static<&RectTransformExtensions::GetWorldCenterY>("GetWorldCenterY");
    type.Static<&RectTransformExtensions::GetWorldCenterZ>("GetWorldCenterZ");
}

Engine::Vector3 RectTransformExtensions::GetWorldCenter(const Engine::RectTransform& rect) {
    const std::array<Engine::Vector3, 4> corners = rect.GetWorldCorners();
    // Corners run from the bottom left clockwise: the third is the top right.
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace Corvane
