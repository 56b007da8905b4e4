/*
 * Settles which canvas an element belongs to, how canvases are sorted and scaled, and how a
 * screen-space root is laid over the screen. The getters for mode, order, scale and camera climb
 * through ParentCanvas, so a nested canvas answers with values held higher up while its own fields
 * stay stored. Setters that affect sorting tell CanvasUpdateRegistry, and changes to what is drawn
 * raise batchesDirty or fill the patch list, which CanvasBatcher works off later. Enabling and
 * disabling also reach the canvas above, because elements then move from one set of batches to
 * another.
 */
#include "engine/ui/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/graphic/CanvasRenderer.h"
#include "engine/ui/mask/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"

namespace Engine {

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.Named("Engine.Canvas").Base<Component>().Requires<RectTransform>();
    type.Stored<&Canvas::renderMode>("renderMode");
    type.Stored<&Canvas::overrideSorting>("overrideSorting");
    type.Stored<&Canvas::pixelPerfect>("pixelPerfect");
    type.Stored<&Canvas::sortingOrder>("sortingOrder");
    type.Stored<&Canvas::additionalShaderChannels>("additionalShaderChannels");
    type.Stored<&Canvas::scaleFactor>("scaleFactor");
    type.Stored<&Canvas::referencePixelsPerUnit>("referencePixelsPerUnit");
    type.Stored<&Canvas::planeDistance>("planeDistance");
    type.Stored<&Canvas::worldCamera>("worldCamera");

    // Properties read the value in effect, not the stored one: a nested canvas that stores a scale
    // factor of 3 under a root with 2 reads as 2, and its 3 counts again once it is a root.
    type.Property<&Canvas::GetRenderMode, &Canvas::SetRenderMode>("renderMode");
    type.Property<&Canvas::SortingOrder, &Canvas::SetSortingOrder>("sortingOrder");
    type.Property<&Canvas::OverrideSorting, &Canvas::SetOverrideSorting>("overrideSorting");
    type.Property<&Canvas::ScaleFactor, &Canvas::SetScaleFactor>("scaleFactor");
    type.Property<&Canvas::ReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit>("referencePixelsPerUnit");
    type.Property<&Canvas::PlaneDistance, &Canvas::SetPlaneDistance>("planeDistance");
    type.Property(
        "worldCamera", [](const Canvas& self) { return Ref<Camera>(self.WorldCamera()); },
        [](Canvas& self, const Ref<Camera>& camera) { self.SetWorldCamera(camera); });
    type.Property<&Canvas::PixelPerfect, &Canvas::SetPixelPerfect>("pixelPerfect");
    type.Property<&Canvas::AdditionalShaderChannels, &Canvas::SetAdditionalShaderChannels>("additionalShaderChannels");
    type.Property<&Canvas::IsRootCanvas>("isRootCanvas");
    type.Property<&Canvas::RootCanvas>("rootCanvas");
    type.Property<&Canvas::RenderOrder>("renderOrder");
}

RenderMode Canvas::GetRenderMode() const {
    if (const Canvas* above = ParentCanvas()) {
        return const_cast<Canvas*>(above)->RootCanvas().renderMode;
    }
    // Only a root gets here, and its number may come from stored data, so it is checked against
    // the known modes before callers branch on it.
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
        case RenderMode::ScreenSpaceCamera:
        case RenderMode::WorldSpace:
            return renderMode;
    }
    return RenderMode::ScreenSpaceOverlay;  // A stored number that names no mode.
}

void Canvas::SetRenderMode(RenderMode mode) {
    if (mode != renderMode) {
        renderMode = mode;
        Service<CanvasUpdateRegistry>().MarkCanvasesUnsorted();
    }
}

// The climb ends at the first canvas that overrides sorting, or at the root. With a root of order
// 1, an overriding child of order 5 and a plain grandchild of order 9, the grandchild gives 5.
int Canvas::SortingOrder() const {
    if (overrideSorting) {
        return sortingOrder;
    }
    const Canvas* above = ParentCanvas();
    return above ? above->SortingOrder() : sortingOrder;
}

void Canvas::SetSortingOrder(int order) {
    if (order != sortingOrder) {
        sortingOrder = order;
        Service<CanvasUpdateRegistry>().MarkCanvasesUnsorted();
    }
}

void Canvas::SetOverrideSorting(bool value) {
    if (value != overrideSorting) {
        overrideSorting = value;
        // The subtree moves between this canvas's batches and those of the canvas above, so both
        // have to be built again whichever way the flag went.
        batchesDirty = true;
        if (Canvas* above = ParentCanvas()) {
            above->MarkBatchesDirty();
        }
        Service<CanvasUpdateRegistry>().MarkCanvasesUnsorted();
        // The canvas that sorts the graphics below changed, and with it the masks that reach them and the space of
        // their clip rectangles.
        RectMask2D::NotifyClippablesBelow(GetTransform());
    }
}

float Canvas::ScaleFactor() const {
    const Canvas* above = ParentCanvas();
    return above ? above->ScaleFactor() : scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negative numbers. FitToScreen divides by this value.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Log::Error("The scale factor of canvas \"{}\" must be above 0, not {}", Name(), factor);
        return;
    }
    if (factor != scaleFactor) {
        scaleFactor = factor;
        NotifyScale(GetTransform());
    }
}

void Canvas::NotifyScale(Transform& at) {
    // An inactive object ends the walk for its whole subtree, so listeners below it are not told.
    if (!at.GetGameObject().ActiveInHierarchy()) {
        return;
    }
    at.GetGameObject().Notify<CanvasScaleListener>(
        [](CanvasScaleListener& listener) { listener.OnCanvasScaleChanged(); });
    // The loop runs over a copy of the list, so a listener that adds or reorders children does not
    // upset the iteration.
    const std::vector<Transform*> children = at.Children();
    for (Transform* child : children) {
        NotifyScale(*child);
    }
}

float Canvas::ReferencePixelsPerUnit() const {
    const Canvas* above = ParentCanvas();
    return above ? above->ReferencePixelsPerUnit() : referencePixelsPerUnit;
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Log::Error("The pixels per unit of canvas \"{}\" must be above 0, not {}", Name(), value);
        return;
    }
    referencePixelsPerUnit = value;
}

void Canvas::SetPlaneDistance(float distance) {
    // A distance that is not finite is dropped silently and the old one stays. The camera's clip
    // planes are not looked at here; FitToScreen clamps to them on use.
    if (std::isfinite(distance)) {
        planeDistance = distance;
    }
}

Camera* Canvas::WorldCamera() const {
    if (const Canvas* above = ParentCanvas()) {
        return const_cast<Canvas*>(above)->RootCanvas().worldCamera.Get();
    }
    return worldCamera.Get();
}

void Canvas::SetWorldCamera(const Ref<Camera>& camera) {
    if (camera.Get() != worldCamera.Get()) {
        worldCamera = camera;
        Service<CanvasUpdateRegistry>().MarkCanvasesUnsorted();
    }
}

bool Canvas::DrawsAsOverlay() const {
    const RenderMode mode = GetRenderMode();
    return mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !WorldCamera());
}

Camera* Canvas::EventCamera() const {
    if (DrawsAsOverlay()) {
        return nullptr;
    }
    if (Camera* camera = WorldCamera()) {
        return camera;
    }
    // Only a world canvas comes this far: a camera canvas without a camera already counts as an
    // overlay above.
    return Camera::Main().Get();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* above = root->ParentCanvas()) {
        root = above;
    }
    return *root;
}

Canvas* Canvas::ParentCanvas() const {
    // The search starts at the parent, so a canvas never finds itself, whether it is enabled or
    // not. OnDisable and the root test rely on that.
    const Transform* parent = GetTransform().Parent();
    return parent ? Of(*parent) : nullptr;
}

Canvas* Canvas::Of(const Transform& element) {
    // Asked for every element whose geometry or material changes: the class is final, so its description is
    // compared rather than casting to each component of every ancestor.
    const TypeInfo& canvasType = TypeOf<Canvas>();
    // Starts at the element itself. A disabled canvas is passed over, so its elements fall to the
    // next enabled one above, or to none.
    for (const Transform* at = &element; at; at = at->Parent()) {
        for (Component* component : at->GetGameObject().Components()) {
            if (&component->Type() == &canvasType) {
                if (auto* canvas = static_cast<Canvas*>(component); canvas->IsActiveAndEnabled()) {
                    return canvas;
                }
            }
        }
    }
    return nullptr;
}

RectTransform& Canvas::Rect() const {
    return static_cast<RectTransform&>(GetTransform());
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) {
        return;
    }
    // With any mode but ScreenSpaceCamera, or with the camera gone, this is null and the canvas is
    // laid out as an overlay.
    const Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    const Vector2 screen =
        camera ? Vector2(camera->PixelRect().width, camera->PixelRect().height) : Vector2(Screen::Size());
    RectTransform& area = Rect();
    area.SetAnchorMin({0.0f, 0.0f});
    area.SetAnchorMax({0.0f, 0.0f});
    area.SetPivot({0.5f, 0.5f});
    // On a 1920 by 1080 screen with a scale factor of 2 the rectangle is 960 by 540 units. As an
    // overlay it is then scaled by 2 and centred at (960, 540), so it covers exactly the screen's
    // pixels.
    area.SetSizeDelta(screen / scaleFactor);
    if (!camera || !(screen.y > 0.0f)) {
        area.SetLocalRotation(kNoRotation);
        area.SetLocalScale({scaleFactor, scaleFactor, scaleFactor});
        area.SetAnchoredPosition3D({screen * 0.5f, 0.0f});
        return;
    }
    // The slice of the view at the plane distance, a pixel of the screen to a unit over the scale factor.
    const Transform& eye = camera->GetTransform();
    // Kept between the clip planes, since a canvas standing outside them would be cut away by its
    // own camera.
    const float distance = std::clamp(planeDistance, camera->nearClipPlane, camera->farClipPlane);
    // An orthographic size of 5 makes the view 10 units high. On a screen 1000 pixels high that is
    // 0.01 a pixel, and with a scale factor of 2 the 500 units of the rectangle are scaled by 0.02
    // to fill those 10.
    const float height = camera->orthographic ? 2.0f * camera->orthographicSize
                                              : 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float perPixel = std::isfinite(height) ? height / screen.y : 0.0f;
    area.SetPositionAndRotation(eye.Position() + eye.Forward() * distance, eye.Rotation());
    area.SetLocalScale(Vector3(perPixel * scaleFactor));
}

void Canvas::MarkBatchesDirty() {
    Canvas* owner = this;
    // Ends at the latest at the root, which always sorts itself, so ParentCanvas is not null
    // inside the loop.
    while (!owner->SortsItself()) {
        owner = owner->ParentCanvas();
    }
    owner->batchesDirty = true;
}

void Canvas::MarkVerticesDirty(CanvasRenderer& renderer) {
    // Leaves batchesDirty alone: the batcher tries a patch only while that flag is down, and falls
    // back to a rebuild if the renderer no longer fits.
    patches.emplace_back(&renderer);
}

void Canvas::OnEnable() {
    batchesDirty = true;
    if (Canvas* above = ParentCanvas()) {
        above->MarkBatchesDirty();
    }
    Service<CanvasUpdateRegistry>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (Canvas* above = ParentCanvas()) {
        above->MarkBatchesDirty();
    }
    Service<CanvasUpdateRegistry>().RemoveCanvas(*this);
}

void Canvas::OnParentChanged() {
    // Sorting and ownership follow from the ancestors, so the walk to the owner is made from the
    // new place in the hierarchy, and the order among canvases is worked out afresh.
    MarkBatchesDirty();
    Service<CanvasUpdateRegistry>().MarkCanvasesUnsorted();
}

}  // namespace Engine
