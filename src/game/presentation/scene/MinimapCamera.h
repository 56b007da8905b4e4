#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/Component.h"

namespace Corvane {

/// The top-down orthographic view that a scene's minimap picture was made from, converting between world positions
/// and centred positions on the picture. Its camera stays off at run time; one per loaded scene.
class MinimapCamera final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MinimapCamera>& type);

    static Engine::Ref<MinimapCamera> Instance();

    const Engine::Ref<Engine::Texture2D>& MapTexture() const { return mapTexture; }
    void SetMapTexture(const Engine::Ref<Engine::Texture2D>& value) { mapTexture = value; }
    int MapTextureWidth() const { return mapTextureWidth; }
    int MapTextureHeight() const { return mapTextureHeight; }

    /// (0, 0) at the map's centre, ±0.5 at its edges along the height.
    Engine::Vector2 TransformWorldToUV(const Engine::Vector3& pos) const;
    /// The world point on the ground plane (height 0).
    Engine::Vector3 TransformUVToWorld(const Engine::Vector2& uv) const;

    Engine::Ref<Engine::Texture2D> mapTexture;
    int mapTextureWidth = 512;
    int mapTextureHeight = 512;
    float snapEulerAnglesY = 0.0f;  ///< Degrees; 0 takes the object's own at set-up.

private:
    void OnCreate() override;
    void OnDestroy() override;

    Engine::Ref<Engine::Camera> mapCamera;
    Engine::Vector2 cameraOrigin{0.0f};
    float cameraOrthSize = 0.0f;
    float cameraOrthRadio = 1.0f;
};

}  // namespace Corvane
