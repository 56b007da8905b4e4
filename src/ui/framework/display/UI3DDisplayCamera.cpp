/*
 * Keeps a shown model's renderers on the display layer through a cache keyed by transform. Before
 * a render of its own camera, BeforeRender marks the entries unseen, walks the model to mark or
 * add them, drops the rest and sets the layer again. Letting a model go or disabling the component
 * removes the records, but only letting it go also forgets the entries.
 */
#include "ui/framework/display/UI3DDisplayCamera.h"

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/display/UI3DDisplayRecord.h"

namespace Corvane {

void UI3DDisplayCamera::Describe(Engine::TypeBuilder<UI3DDisplayCamera>& type) {
    type.Named("Corvane.UI3DDisplayCamera").Base<Engine::Component>();
}

void UI3DDisplayCamera::OnCreate() {
    rendering = Engine::Service<Engine::RenderPipelines>().BeginCamera.Add(
        [this](Engine::ScriptableRenderContext&, Engine::Camera& camera) { BeforeRender(camera); });
}

void UI3DDisplayCamera::SetDisplayObject(const Engine::Ref<Engine::GameObject>& value) {
    if (displayObject && displayObject != value) {
        // Both walks need the former model, so they run before displayObject is replaced. Giving
        // the same model again keeps its records.
        ResetRenderer(displayObject->GetTransform());
        RemoveFromCache(displayObject->GetTransform());
    }
    displayObject = value;
}

void UI3DDisplayCamera::OnDisable() {
    // The entries stay, so the records are made again at the first render after enabling.
    if (displayObject) {
        ResetRenderer(displayObject->GetTransform());
    }
}

void UI3DDisplayCamera::BeforeRender(Engine::Camera& camera) {
    // The event passes the camera about to render, so one on another object is skipped here.
    if (!displayObject || !IsActiveAndEnabled() || &camera.GetGameObject() != &GetGameObject()) {
        return;
    }
    for (auto& [transform, item] : cache) {
        item.IsExisted = false;
    }
    UpdateCache(displayObject->GetTransform());
    std::erase_if(cache, [](const auto& entry) { return !entry.second.IsExisted; });
    // Set again on each such render, so a new displayLayer also reaches renderers that already
    // have a record.
    for (const auto& [transform, item] : cache) {
        if (item.Renderer && item.Record) {
            item.Renderer->GetGameObject().SetLayer(displayLayer);
        }
    }
}

void UI3DDisplayCamera::UpdateCache(Engine::Transform& transform) {
    const Engine::Ref<Engine::Transform> key(&transform);
    auto found = cache.find(key);
    if (found == cache.end()) {
        RendererItem item;
        const Engine::Ref<Engine::Renderer> renderer = transform.GetGameObject().GetComponent<Engine::Renderer>();
        if (renderer && renderer->Enabled()) {
            item.Renderer = renderer;
            AddRecord(transform, renderer);
            item.Record = transform.GetGameObject().GetComponent<UI3DDisplayRecord>();
        }
        found = cache.emplace(key, item).first;
    } else if (found->second.Renderer && !found->second.Record) {
        AddRecord(transform, found->second.Renderer);
        found->second.Record = transform.GetGameObject().GetComponent<UI3DDisplayRecord>();
    }
    // Marked before the recursion, because inserting children can rehash the map and invalidate
    // `found`.
    found->second.IsExisted = true;
    for (Engine::Transform* child : transform.Children()) {
        // An inactive child hides its whole branch, whose entries then stay unseen and are dropped
        // by BeforeRender. The records remain on the objects and are found again when the branch
        // returns.
        if (child->GetGameObject().ActiveSelf()) {
            UpdateCache(*child);
        }
    }
}

void UI3DDisplayCamera::AddRecord(Engine::Transform& transform, const Engine::Ref<Engine::Renderer>& renderer) {
    Engine::GameObject& object = transform.GetGameObject();
    if (object.GetComponent<UI3DDisplayRecord>()) {
        return;
    }
    const Engine::Ref<UI3DDisplayRecord> record = object.AddComponent<UI3DDisplayRecord>();
    // Runs while the object is still on its former layer, which the next line replaces.
    record->Initialize(renderer, Engine::Ref<UI3DDisplayCamera>(this));
    object.SetLayer(displayLayer);
}

void UI3DDisplayCamera::ResetRenderer(Engine::Transform& root) {
    // A record whose renderer has been taken off restores as well: it still holds the layer and the texture.
    if (const Engine::Ref<UI3DDisplayRecord> record = root.GetGameObject().GetComponent<UI3DDisplayRecord>()) {
        record->ManualDestroy();
        Engine::DestroyImmediate(record);
        // The entry keeps its renderer but loses its record, the case in which UpdateCache makes a
        // new one.
        if (const auto found = cache.find(Engine::Ref<Engine::Transform>(&root)); found != cache.end()) {
            found->second.Record = nullptr;
        }
    }
    for (Engine::Transform* child : root.Children()) {
        ResetRenderer(*child);
    }
}

// Parts moved out of the model since the last render are not reached by this walk; the next sweep
// in BeforeRender drops their entries.
void UI3DDisplayCamera::RemoveFromCache(Engine::Transform& root) {
    cache.erase(Engine::Ref<Engine::Transform>(&root));
    for (Engine::Transform* child : root.Children()) {
        RemoveFromCache(*child);
    }
}

}  // namespace Corvane
