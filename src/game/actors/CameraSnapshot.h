#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "render/core/targets/RtDimensionSize.h"

namespace Engine {
class Camera;
class RawImage;
class RenderTexture;
}  // namespace Engine

namespace SrpEngine {
class Grab;
class QVBlur;
}  // namespace SrpEngine

namespace Game {

/// Freezes the world camera's view into a small, optionally blurred picture behind a full-screen panel, and stops
/// the camera a few frames later. The picture is drawn by the blur or the colour grab feature into a temporary
/// texture that a raw image on "GameRoot/UILayer/SnapShotBackground" shows.
class CameraSnapshot final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<CameraSnapshot>& type);

    static constexpr const char* kBackgroundPath = "GameRoot/UILayer/SnapShotBackground";

    CameraSnapshot();
    ~CameraSnapshot() override;

    /// Shows a snapshot; nothing while one is shown. Without the camera, a texture or the background's image it
    /// only enables the camera.
    void SnapShot();
    /// Takes the snapshot away and runs the camera again; the texture is kept for the next one.
    void DelSnapShotImg();
    /// Switches the drawing of every actor and of the world's effects off or on.
    void SetForceRendererOff(bool off);

    bool IsSnapShoting() const { return isSnapShoting; }

    int stopRenderTime = 10;   ///< Frames the camera runs on; 100 for the first snapshot of a new component.
    bool needBlur = true;      ///< Set back after an unblurred snapshot.
    float screenScale = 1.0f;  ///< Not used.

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void RemoveFeatures();

    bool isSnapShoting = false;
    int nextStopRender = 0;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::RawImage> snapshotImg;
    Engine::Ref<Engine::RenderTexture> renderTexture;
    std::unique_ptr<SrpEngine::QVBlur> blur;
    std::unique_ptr<SrpEngine::Grab> grab;
    float gaussianMaxRadius = 1.5f;
    int iteration = 1;
    SrpEngine::RtDimensionSize rtSise = SrpEngine::RtDimensionSize::Percent30;
};

}  // namespace Game
