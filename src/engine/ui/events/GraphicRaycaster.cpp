/*
 * Finds the graphics under a pointer for one canvas and appends a result for each. Enabled ray
 * casters stand in a shared list, which EventSystem::RaycastAll goes through before it sorts all
 * results by the module, depth, distance and sorting order filled in here. Raycast makes a ray,
 * Collect gathers the graphics below this object, and those that pass every test become hits.
 * `candidates` and `hits` keep their storage between calls, so a ray caster must not be run again
 * from within its own Raycast.
 */
#include "engine/ui/events/GraphicRaycaster.h"

#include <algorithm>

#include "engine/graphics/Camera.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphic/Graphic.h"
#include "engine/ui/mask/Mask.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/rect/RectTransformUtility.h"

namespace Engine {
namespace {

struct Raycasters {
    std::vector<Ref<GraphicRaycaster>> list;
};

/// Whether every mask above the graphic, rectangular or stencil, lets the ray through: what a mask hides cannot be
/// clicked. A stencil mask cuts by its rectangle.
bool InsideMasks(const Graphic& graphic, const Ray& ray) {
    // Starts at the graphic's own object, so a mask there counts too, and goes on to the root,
    // past any canvas between.
    for (const Transform* at = &graphic.GetTransform(); at; at = at->Parent()) {
        for (Component* component : at->GetGameObject().Components()) {
            bool masks = false;
            if (auto* rectangular = dynamic_cast<RectMask2D*>(component)) {
                masks = rectangular->IsActiveAndEnabled();
            } else if (auto* stencil = dynamic_cast<Mask*>(component)) {
                masks = stencil->MaskEnabled();
            }
            // A mask that is switched off does not cut. The cast relies on masks sitting on
            // objects with a RectTransform, and is reached only where an active mask was found.
            if (masks && !RectTransformUtility::RectangleContainsRay(static_cast<const RectTransform&>(*at), ray)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void GraphicRaycaster::Describe(TypeBuilder<GraphicRaycaster>& type) {
    type.Named("Engine.GraphicRaycaster").Base<Component>().Requires<Canvas>();
    type.Property<&GraphicRaycaster::SortOrderPriority>("sortOrderPriority");
}

const std::vector<Ref<GraphicRaycaster>>& GraphicRaycaster::All() {
    auto& list = Service<Raycasters>().list;
    // Drops dead refs, then returns the shared list itself. Enabling or disabling a ray caster
    // changes it, so a caller that runs other code while looping needs a copy.
    std::erase_if(list, [](const Ref<GraphicRaycaster>& each) { return !each; });
    return list;
}

void GraphicRaycaster::OnEnable() {
    Service<Raycasters>().list.emplace_back(this);
}

void GraphicRaycaster::OnDisable() {
    std::erase_if(Service<Raycasters>().list,
                  [this](const Ref<GraphicRaycaster>& each) { return !each || each.Get() == this; });
}

const Canvas* GraphicRaycaster::SortingCanvas() const {
    // A nested canvas that does not sort itself is passed over for the one that orders it.
    // EventSystem::InFront compares these pointers, so ray casters below one sorting canvas count
    // as one. Null when no such canvas is found.
    const Canvas* canvas = Canvas::Of(GetTransform());
    while (canvas && !canvas->SortsItself()) {
        canvas = canvas->ParentCanvas();
    }
    return canvas;
}

int GraphicRaycaster::SortOrderPriority() const {
    const Canvas* canvas = SortingCanvas();
    return canvas ? canvas->RenderOrder() : -1;
}

void GraphicRaycaster::Collect(Transform& at, int depth, std::vector<Graphic*>& found) {
    GameObject& object = at.GetGameObject();
    // An inactive object ends the walk for its whole subtree; the depth limit bounds the
    // recursion.
    if (!object.ActiveInHierarchy() || depth > Transform::kMaxDepth) {
        return;
    }
    // Depth 0 is this ray caster's own object. Without that exception the walk would find this
    // very component and stop with nothing.
    if (depth > 0 && HasOwnRaycaster(object)) {
        return;
    }
    for (Component* component : object.Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component); graphic && graphic->IsActiveAndEnabled()) {
            // A parent is added before its children and siblings in their order, so the index in
            // `found` can stand in for the drawing order in Raycast.
            found.push_back(graphic);
        }
    }
    for (Transform* child : at.Children()) {
        Collect(*child, depth + 1, found);
    }
}

bool GraphicRaycaster::HasOwnRaycaster(const GameObject& object) {
    // A nested canvas with a ray caster of its own answers for its subtree.
    for (Component* component : object.Components()) {
        // A disabled ray caster does not claim its subtree; the one above it then covers those
        // graphics.
        if (dynamic_cast<GraphicRaycaster*>(component) && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    const Canvas* canvas = Canvas::Of(GetTransform());
    if (!canvas) {
        return;
    }
    // Camera and world canvases are found by the ray from their camera through the point.
    const Camera* camera = canvas->EventCamera();
    // Without a camera, only an overlay canvas gives a way to turn the point into a ray.
    if (!camera && !canvas->DrawsAsOverlay()) {
        return;
    }
    const Ray ray = camera ? camera->ScreenPointToRay({eventData.position, 0.0f})
                           : RectTransformUtility::OverlayRay(eventData.position);
    candidates.clear();
    Collect(GetTransform(), 0, candidates);
    hits.clear();
    for (size_t i = 0; i < candidates.size(); ++i) {
        Graphic& graphic = *candidates[i];
        // InsideMasks climbs to the root for each graphic, so it comes last, for those that passed
        // everything else.
        if (graphic.RaycastTarget() && !graphic.GetCanvasRenderer().Cull() && graphic.Raycast(ray) &&
            CanvasGroup::BlocksRaycastsOf(graphic.GetTransform()) && InsideMasks(graphic, ray)) {
            // The place in the drawing order of the canvas's batches, which nested ray casters share; until the
            // first batching, the place in this caster's own walk.
            const int drawn = graphic.GetCanvasRenderer().AbsoluteDepth();
            // Zero is a valid depth. A graphic at index 4 with depth -1 gets 4, while one with
            // depth 0 keeps 0.
            hits.emplace_back(&graphic, drawn >= 0 ? drawn : static_cast<int>(i));
        }
    }
    // Later in the hierarchy is drawn later, so it is in front.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const int order = SortOrderPriority();
    for (const auto& [graphic, depth] : hits) {
        RaycastResult result;
        result.gameObject = &graphic->GetGameObject();
        result.module = this;
        result.depth = depth;
        result.sortingOrder = order;
        result.screenPosition = eventData.position;
        const Transform& place = graphic->GetTransform();
        const Vector3 normal = place.TransformDirection(kForward);
        const float facing = glm::dot(ray.direction, normal);
        // Where the ray meets the graphic's plane: from z = -10 along +z to a plane at z = 5
        // facing the same way, 15 / 1 = 15. A ray parallel to the plane would divide by zero and
        // gets 0 instead.
        const float distance = facing != 0.0f ? glm::dot(place.Position() - ray.origin, normal) / facing : 0.0f;
        result.worldPosition = camera ? ray.GetPoint(distance) : ray.GetPoint(place.Position().z - ray.origin.z);
        // Overlay hits all have distance 0, so among them sorting order and depth decide.
        result.distance = camera ? distance : 0.0f;
        results.push_back(result);
    }
}

}  // namespace Engine
