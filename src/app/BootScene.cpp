#include "app/BootScene.h"

#include "app/GameRoot.h"
#include "core/script/EventDispatcher.h"
#include "engine/base/Service.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/rect/RectTransform.h"

namespace Game {

using namespace Engine;

namespace {

/// Draws the screens after the world cameras, over what they drew: the layers of the UI and of the effects and
/// models shown inside it.
void AddUICamera(GameObject& root) {
    GameObject& node = GameObject::CreateTemplate("UICamera", &root.GetTransform());
    node.SetTag("UICamera");
    Camera& camera = *node.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::Depth;
    // Where no world camera drew first, the frame's first clear gives this colour: the screens stand on black.
    camera.backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    camera.depth = kUICameraDepth;
    camera.cullingMask = Layers::GetMask({"UI", "UI3D", "UI3DEffect", "UIEffect1", "UI3DTerrain"});
}

/// The shared canvas that mirrored graphics draw on: a rectangle with a canvas in front of the UI camera. Made once
/// for the process, so that each reload of the boot scene finds the same template.
Ref<GameObject> OverrideCanvasTemplate() {
    struct Template {
        Ref<GameObject> canvas;
    };
    Ref<GameObject>& made = Service<Template>().canvas;
    if (!made) {
        GameObject& canvasObject = GameObject::CreateTemplate("GraphicCanvas", nullptr, TypeOf<RectTransform>());
        canvasObject.SetLayer(Layers::NameToLayer("UI"));
        canvasObject.AddComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
        made = &canvasObject;
    }
    return made;
}

}  // namespace

std::vector<Ref<GameObject>> BuildBootScene() {
    GameObject& root = GameObject::CreateTemplate("GameRoot");
    root.AddComponent<GameRoot>()->CanvasPrefab = OverrideCanvasTemplate();
    GameObject::CreateTemplate("UILayer", &root.GetTransform());
    AddUICamera(root);
    GameObject& dispatcher = GameObject::CreateTemplate("EventDispatcher");
    dispatcher.AddComponent<Corvane::EventDispatcher>();
    return {dispatcher, root};
}

}  // namespace Game
