/*
 * Works out the rectangle that a mask and the enabled masks above it share, and tells it to the
 * clippables that have joined. Rectangles are compared in the space of the canvas that sorts the
 * element, so the searches upwards end at that canvas. PerformClipping keeps the last result and
 * does nothing while it stays the same, unless forceClip is set. When a mask is enabled or
 * disabled, the clippables below are told to look for their mask again.
 */
#include "engine/ui/mask/RectMask2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

template <class T>
T* EnabledOn(const GameObject& object) {
    for (Component* component : object.Components()) {
        if (auto* found = dynamic_cast<T*>(component); found && component->IsActiveAndEnabled()) {
            return found;
        }
    }
    return nullptr;
}

/// The canvas whose batches hold the element.
Canvas* SortingCanvasOf(const Transform& element) {
    // A canvas that does not sort itself passes the question on to its parent canvas; the result
    // is null when none is found.
    Canvas* canvas = Canvas::Of(element);
    while (canvas && !canvas->SortsItself()) {
        canvas = canvas->ParentCanvas();
    }
    return canvas;
}

std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const Vector2 min = glm::max(a.Min(), b.Min());
    const Vector2 max = glm::min(a.Max(), b.Max());
    // An overlap needs some width and height: 0 to 100 and 80 to 150 share 80 to 100, while
    // rectangles that only touch share nothing.
    if (!(max.x > min.x && max.y > min.y)) {
        return std::nullopt;
    }
    return Rect::FromMinMax(min, max);
}

}  // namespace

void RectMask2D::Describe(TypeBuilder<RectMask2D>& type) {
    type.Named("Engine.RectMask2D").Base<Component>().Requires<RectTransform>();
    type.Stored<&RectMask2D::padding>("padding");
    type.Stored<&RectMask2D::softness>("softness");
    type.Property<&RectMask2D::Padding, &RectMask2D::SetPadding>("padding");
    type.Property<&RectMask2D::Softness, &RectMask2D::SetSoftness>("softness");
    type.Property<&RectMask2D::CanvasRect>("canvasRect");
    type.Method<&RectMask2D::PerformClipping>("PerformClipping");
}

void RectMask2D::SetPadding(const Vector4& value) {
    // A NaN or an infinity in one component makes the whole sum non-finite, so a single test
    // covers all four.
    if (value != padding && std::isfinite(value.x + value.y + value.z + value.w)) {
        padding = value;
        MarkDirty();
    }
}

void RectMask2D::SetSoftness(const Vector2Int& value) {
    // Clamped before the comparison, so (-3, 5) is kept as (0, 5), and setting it again changes
    // nothing.
    const Vector2Int kept = glm::max(value, Vector2Int(0, 0));
    if (kept != softness) {
        softness = kept;
        MarkDirty();
    }
}

Rect RectMask2D::CanvasRect() const {
    const auto& rect = static_cast<const RectTransform&>(GetTransform());
    const Canvas* canvas = SortingCanvasOf(rect);
    return RectTransformUtility::BoundsIn(rect, canvas ? &canvas->GetTransform() : nullptr, padding);
}

void RectMask2D::AddClippable(Component& owner, Clippable& clippable) {
    // A member is known by its owning component, so joining twice leaves a single entry and the
    // clippable is told once.
    for (const Member& member : members) {
        if (member.owner.Get() == &owner) {
            return;
        }
    }
    members.push_back({&owner, &clippable});
    MarkDirty();
}

void RectMask2D::RemoveClippable(const Component& owner) {
    // Entries whose owner is gone are swept out along the way.
    std::erase_if(members, [&owner](const Member& member) { return !member.owner || member.owner.Get() == &owner; });
}

void RectMask2D::PerformClipping() {
    std::optional<Rect> area = CanvasRect();
    const Canvas* canvas = SortingCanvasOf(GetTransform());
    // Each enabled mask on the way up narrows the area. Once nothing is left the loop ends, and
    // the members are told that there is no valid rectangle.
    for (const Transform* at = GetTransform().Parent(); at && area; at = at->Parent()) {
        if (const auto* above = EnabledOn<RectMask2D>(at->GetGameObject())) {
            area = Intersect(*area, above->CanvasRect());
        }
        // Tested after the mask on the same object, so a mask beside the canvas still counts.
        if (canvas && &canvas->GetTransform() == at) {
            break;
        }
    }
    const bool valid = area.has_value();
    const Rect rect = area.value_or(Rect{});
    const Vector2 soft(softness);
    if (!forceClip && valid == validRect && rect == clipRect && soft == lastSoftness) {
        return;
    }
    forceClip = false;
    validRect = valid;
    clipRect = rect;
    lastSoftness = soft;
    std::erase_if(members, [](const Member& member) { return !member.owner; });
    // Copied: a clippable may leave while it is told.
    const std::vector<Member> told = members;
    for (const Member& member : told) {
        // The owner is tested just before each use, as an earlier callback may have removed it
        // since the copy was made.
        if (member.owner) {
            member.clippable->SetClipRect(rect, valid);
            member.clippable->SetClipSoftness(soft);
            member.clippable->Cull(rect, valid);
        }
    }
    OnClipSoftnessUpdated();
}

RectMask2D* RectMask2D::Of(const Transform& element, bool includeSelf) {
    const Canvas* canvas = SortingCanvasOf(element);
    for (const Transform* at = includeSelf ? &element : element.Parent(); at; at = at->Parent()) {
        if (auto* mask = EnabledOn<RectMask2D>(at->GetGameObject())) {
            return mask;
        }
        if (canvas && &canvas->GetTransform() == at) {
            return nullptr;
        }
    }
    return nullptr;
}

// An inactive object ends the walk for its whole subtree. Masks further down do not, so clippables
// that belong to them look again too.
void RectMask2D::NotifyClippablesBelow(Transform& root) {
    if (!root.GetGameObject().ActiveInHierarchy()) {
        return;
    }
    root.GetGameObject().Notify<Clippable>([](Clippable& clippable) { clippable.RecalculateClipping(); });
    const std::vector<Transform*> children = root.Children();
    for (Transform* child : children) {
        NotifyClippablesBelow(*child);
    }
}

void RectMask2D::OnEnable() {
    Service<CanvasUpdateRegistry>().AddClipper(*this);
    MarkDirty();
    NotifyClippablesBelow(GetTransform());
}

void RectMask2D::OnDisable() {
    Service<CanvasUpdateRegistry>().RemoveClipper(*this);
    // Those that leave stop clipping; the others find the next mask up.
    const std::vector<Member> leaving = std::exchange(members, {});
    for (const Member& member : leaving) {
        if (member.owner) {
            member.clippable->SetClipRect({}, false);
            member.clippable->Cull({}, true);
        }
    }
    NotifyClippablesBelow(GetTransform());
}

}  // namespace Engine
