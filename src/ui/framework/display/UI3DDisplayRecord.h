#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Renderer;
class Texture;
}  // namespace Engine

namespace Corvane {

class UI3DDisplayCamera;

/// Sits on each renderer's object of a model shown in a 3D display and remembers what the display changed there
/// (the layer, the renderer's enabled state, its main texture's mip bias), to put it back when the model is let go,
/// moved elsewhere or destroyed.
class UI3DDisplayRecord final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<UI3DDisplayRecord>& type);

    /// Remembers the renderer's state and sharpens its main texture while shown.
    void Initialize(const Engine::Ref<Engine::Renderer>& renderer, const Engine::Ref<UI3DDisplayCamera>& camera);
    /// Puts back what it remembered; a second call does nothing.
    void ManualDestroy();

    /// The mip bias of a displayed model's textures.
    static constexpr float kDisplayMipBias = -5.0f;

private:
    void OnDestroy() override { ManualDestroy(); }
    void OnParentChanged() override;

    bool holding = false;  ///< Between Initialize and the restore.
    int layer = 0;
    bool visible = false;
    Engine::Ref<Engine::Renderer> attachRenderer;
    Engine::Ref<UI3DDisplayCamera> displayCamera;
    Engine::Ref<Engine::Texture> texture;
    float oldMipMapBias = 0.0f;
};

}  // namespace Corvane
