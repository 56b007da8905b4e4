#pragma once

#include <unordered_map>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
class Renderer;
class ScriptableRenderContext;
}  // namespace Engine

namespace Corvane {

class UI3DDisplayRecord;

/// On the camera of a 3D display: before each render of that camera it moves every enabled renderer of the shown
/// model onto the display layer, leaving a record on each that puts it back when the model is let go.
class UI3DDisplayCamera final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UI3DDisplayCamera>& type);

    const Engine::Ref<Engine::GameObject>& DisplayObject() const { return displayObject; }
    /// A different model lets the one shown go first.
    void SetDisplayObject(const Engine::Ref<Engine::GameObject>& value);
    int DisplayLayer() const { return displayLayer; }
    void SetDisplayLayer(int value) { displayLayer = value; }

    /// Puts back every renderer below `root`, inactive parts included, and forgets their records.
    void ResetRenderer(Engine::Transform& root);
    /// Forgets `root` and everything below it.
    void RemoveFromCache(Engine::Transform& root);
    /// The record on the renderer's object, made where there is none.
    void AddRecord(Engine::Transform& transform, const Engine::Ref<Engine::Renderer>& renderer);
    /// Walks the active part of the hierarchy below `transform`, marking what it finds as seen.
    void UpdateCache(Engine::Transform& transform);

private:
    struct RendererItem {
        bool IsExisted = false;
        Engine::Ref<Engine::Renderer> Renderer;
        Engine::Ref<UI3DDisplayRecord> Record;
    };

    void OnCreate() override;
    void OnDisable() override;
    void BeforeRender(Engine::Camera& camera);

    Engine::Ref<Engine::GameObject> displayObject;
    int displayLayer = 0;
    std::unordered_map<Engine::Ref<Engine::Transform>, RendererItem> cache;
    Engine::Subscription rendering;
};

}  // namespace Corvane
