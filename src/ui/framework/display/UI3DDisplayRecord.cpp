#include "ui/framework/display/UI3DDisplayRecord.h"

#include <unordered_map>

#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/display/UI3DDisplayCamera.h"

namespace Corvane {
namespace {

/// The bias that each sharpened texture had before the first record took it, and how many records hold it. Several
/// displays may share a texture; the first one's original is the one to come back to, once the last lets go.
struct SharpenedTextures {
    struct Original {
        float bias = 0.0f;
        int holders = 0;
    };
    std::unordered_map<Engine::Ref<Engine::Texture>, Original> originals;
};

float Sharpen(const Engine::Ref<Engine::Texture>& texture) {
    auto& original = Engine::Service<SharpenedTextures>().originals[texture];
    if (original.holders++ == 0) {
        original.bias = texture->MipMapBias();
    }
    texture->SetMipMapBias(UI3DDisplayRecord::kDisplayMipBias);
    return original.bias;
}

void Unsharpen(const Engine::Ref<Engine::Texture>& texture, float fallback) {
    auto& originals = Engine::Service<SharpenedTextures>().originals;
    const auto found = originals.find(texture);
    if (found == originals.end()) {
        texture->SetMipMapBias(fallback);
        return;
    }
    if (--found->second.holders > 0) {
        return;
    }
    texture->SetMipMapBias(found->second.bias);
    originals.erase(found);
}

}  // namespace

void UI3DDisplayRecord::Describe(Engine::TypeBuilder<UI3DDisplayRecord>& type) {
    type.Named("Corvane.UI3DDisplayRecord").Base<Engine::Component>();
    type.Method<&UI3DDisplayRecord::ManualDestroy>("ManualDestroy");
}

void UI3DDisplayRecord::Initialize(const Engine::Ref<Engine::Renderer>& renderer,
                                   const Engine::Ref<UI3DDisplayCamera>& camera) {
    attachRenderer = renderer;
    displayCamera = camera;
    layer = GetGameObject().Layer();
    visible = renderer && renderer->Enabled();
    if (!renderer) {
        return;
    }
    if (const Engine::Ref<Engine::Material> material = renderer->SharedMaterial()) {
        if (const Engine::Ref<Engine::Texture> main = material->MainTexture()) {
            texture = main;
            oldMipMapBias = Sharpen(texture);
        }
    }
}

void UI3DDisplayRecord::ManualDestroy() {
    if (attachRenderer) {
        attachRenderer->SetEnabled(visible);
        attachRenderer->GetGameObject().SetLayer(layer);
    }
    // Also when the renderer went first: this record still holds the texture, and the last holder restores it.
    if (texture) {
        Unsharpen(texture, oldMipMapBias);
    }
    attachRenderer = nullptr;
    texture = nullptr;
}

void UI3DDisplayRecord::OnParentChanged() {
    if (displayCamera) {
        // Still under the display's camera: nothing to put back.
        for (const Engine::Transform* at = &GetTransform(); at; at = at->Parent()) {
            if (at == &displayCamera->GetTransform()) {
                return;
            }
        }
    }
    ManualDestroy();
    Engine::DestroyImmediate(Engine::Ref<UI3DDisplayRecord>(this));
}

}  // namespace Corvane
