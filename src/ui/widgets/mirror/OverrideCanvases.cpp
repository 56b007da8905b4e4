/*
 * Keeps one shared canvas for each sorting order and hands out mirror graphics that sit on it.
 * Once `Install` has registered the service, the graphic class can ask it for a mirror:
 * `TakeMirror` finds or makes the canvas, takes a mirror from the pool of `SrpGraphic` and parents
 * it there. `ReleaseMirror` gives the mirror back, while the canvas stays for the next request of
 * that order.
 */
#include "ui/widgets/mirror/OverrideCanvases.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/widgets/mirror/SrpGraphic.h"

namespace Game {

void OverrideCanvases::Install() {
    Engine::Graphic::SetOverrideCanvasProvider(&Engine::Service<OverrideCanvases>());
}

OverrideCanvases::~OverrideCanvases() {
    // Another provider may have been set since, so only this service's own registration is
    // cleared.
    if (Engine::Graphic::GetOverrideCanvasProvider() == this) {
        Engine::Graphic::SetOverrideCanvasProvider(nullptr);
    }
}

Engine::Canvas* OverrideCanvases::OverrideCanvas(int order) {
    // The reference is tested as well as the key, because a destroyed canvas leaves its key
    // behind. Such an entry is overwritten further down.
    if (const auto found = overrideCanvasDic.find(order); found != overrideCanvasDic.end() && found->second) {
        return found->second.Get();
    }
    const Engine::Ref<Engine::GameObject> prefab = Engine::Graphic::CanvasPrefab();
    const Engine::Ref<Engine::GameObject> layer = Engine::GameObject::Find(kLayerPath);
    const Engine::Ref<Engine::GameObject> cameraObject = Engine::GameObject::Find(kCameraPath);
    const Engine::Ref<Engine::Camera> camera =
        cameraObject ? cameraObject->GetComponent<Engine::Camera>() : Engine::Ref<Engine::Camera>();
    // Nothing is instantiated unless all three are there, so the only object to clean up below
    // comes from a template without a canvas.
    const Engine::Ref<Engine::GameObject> made =
        prefab && layer && camera ? Engine::Instantiate(*prefab, &layer->GetTransform()) : nullptr;
    const Engine::Ref<Engine::Canvas> canvas = made ? made->GetComponent<Engine::Canvas>() : nullptr;
    if (!canvas) {
        if (made) {
            Engine::Destroy(made);
        }
        if (warned.insert(order).second) {
            Engine::Log::Warning("[OverrideCanvas] no shared canvas of order {}: it needs {}, {} and a canvas template",
                                 order, kLayerPath, kCameraPath);
        }
        return nullptr;
    }
    made->SetName(fmt::format("GraphicCanvas_{}", order));
    // Anchors in opposite corners with no offset and no size difference stretch the canvas over
    // the whole layer.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&made->GetTransform())) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
    canvas->SetWorldCamera(camera);
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    // Stored before the callback runs, so a callback that asks for the same order gets this canvas
    // and not a second one.
    overrideCanvasDic[order] = canvas;
    if (const auto& callback = Engine::Graphic::CreateOverrideCanvasCallback()) {
        callback(canvas);
    }
    return canvas.Get();
}

Engine::Ref<Engine::Graphic> OverrideCanvases::TakeMirror(Engine::Graphic& source, int order) {
    Engine::Canvas* canvas = OverrideCanvas(order);
    if (!canvas) {
        return nullptr;
    }
    const Engine::Ref<SrpGraphic> mirror = SrpGraphic::CreateGraphic();
    mirror->SetSourceGraphic(&source);
    mirror->SetIsForceRenderingOff(source.IsForceRenderingOff());
    mirror->GetTransform().SetParent(&canvas->GetTransform(), false);
    return Engine::Ref<Engine::Graphic>(mirror.Get());
}

void OverrideCanvases::ReleaseMirror(Engine::Graphic& mirror) {
    if (auto* srpGraphic = dynamic_cast<SrpGraphic*>(&mirror)) {
        SrpGraphic::ReleaseGraphic(*srpGraphic);
    }
}

}  // namespace Game
