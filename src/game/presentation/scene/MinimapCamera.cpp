/*
 * Maps between world positions and minimap coordinates for the one orthographic camera that
 * pictures the map. OnCreate claims the shared instance, disables the camera and captures its
 * size, corner, aspect and heading; both transforms work from those captured values, so later
 * camera moves do not affect them.
 */
#include "game/presentation/scene/MinimapCamera.h"

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Corvane {
namespace {

struct CurrentMinimap {
    Engine::Ref<MinimapCamera> instance;
};

Engine::Vector3 TurnAboutUp(const Engine::Vector3& point, float degrees) {
    return Engine::FromEuler({0.0f, degrees, 0.0f}) * point;
}

}  // namespace

void MinimapCamera::Describe(Engine::TypeBuilder<MinimapCamera>& type) {
    type.Named("Corvane.MinimapCamera").Base<Engine::Component>();
    type.Stored<&MinimapCamera::mapTexture>("mapTexture");
    type.Stored<&MinimapCamera::mapTextureWidth>("mapTextureWidth");
    type.Stored<&MinimapCamera::mapTextureHeight>("mapTextureHeight");
    type.Stored<&MinimapCamera::snapEulerAnglesY>("snapEulerAnglesY");
    type.StaticProperty<&MinimapCamera::Instance>("Instance");
    type.Property<&MinimapCamera::MapTexture, &MinimapCamera::SetMapTexture>("MapTexture");
    type.Property<&MinimapCamera::MapTextureWidth>("MapTextureWidth");
    type.Property<&MinimapCamera::MapTextureHeight>("MapTextureHeight");
    type.Method<&MinimapCamera::TransformWorldToUV>("TransformWorldToUV");
    type.Method<&MinimapCamera::TransformUVToWorld>("TransformUVToWorld");
}

Engine::Ref<MinimapCamera> MinimapCamera::Instance() {
    // Asks for an existing holder, so a query before any minimap camera was created gives null and
    // makes nothing.
    const CurrentMinimap* current = Engine::ExistingService<CurrentMinimap>();
    return current ? current->instance : nullptr;
}

void MinimapCamera::OnCreate() {
    CurrentMinimap& current = Engine::Service<CurrentMinimap>();
    if (current.instance) {
        Engine::Throw("A scene has one minimap camera; {} is already it", current.instance->Name());
    }
    mapCamera = GetGameObject().GetComponent<Engine::Camera>();
    if (!mapCamera || !mapCamera->orthographic) {
        Engine::Throw("The minimap camera {} needs an orthographic camera on its object", Name());
    }
    // Claimed after both checks, so a component that throws above does not become the instance.
    current.instance = this;
    mapCamera->SetEnabled(false);
    cameraOrthSize = mapCamera->orthographicSize;
    cameraOrthRadio =
        mapTextureWidth != 0 ? static_cast<float>(mapTextureHeight) / static_cast<float>(mapTextureWidth) : 1.0f;
    const Engine::Vector3 position = GetTransform().Position();
    // The low corner of a square with side 2 * cameraOrthSize around the camera. At x 100, z 200
    // and size 50 it is (50, 150).
    cameraOrigin = {position.x - cameraOrthSize, position.z - cameraOrthSize};
    // Zero means no heading was set, so the camera's own yaw is taken.
    if (snapEulerAnglesY == 0.0f) {
        snapEulerAnglesY = Engine::ToEuler(GetTransform().Rotation()).y;
    }
}

void MinimapCamera::OnDestroy() {
    if (CurrentMinimap* current = Engine::ExistingService<CurrentMinimap>();
        current && current->instance.Get() == this) {
        current->instance = nullptr;
    }
}

// The result is centred on 0, not on 0.5. With corner (50, 150), size 50, no turn and a 512 by 256
// texture, x 125 and z 200 give 0.25 and 0; the ratio 0.5 then makes it (0.125, 0).
Engine::Vector2 MinimapCamera::TransformWorldToUV(const Engine::Vector3& pos) const {
    const float span = 2.0f * cameraOrthSize;
    const Engine::Vector3 centred{(pos.x - cameraOrigin.x) / span - 0.5f, pos.y,
                                  (pos.z - cameraOrigin.y) / span - 0.5f};
    const Engine::Vector3 turned = TurnAboutUp(centred, -snapEulerAnglesY);
    return {turned.x * cameraOrthRadio, turned.z};
}

// Undoes TransformWorldToUV step by step in reverse: (0.125, 0) becomes 0.25 and 0, then x 125 and
// z 200. Height is not part of a UV, so y comes back as 0.
Engine::Vector3 MinimapCamera::TransformUVToWorld(const Engine::Vector2& uv) const {
    const Engine::Vector3 turned = TurnAboutUp({uv.x / cameraOrthRadio, 0.0f, uv.y}, snapEulerAnglesY);
    const float span = 2.0f * cameraOrthSize;
    return {cameraOrigin.x + span * (turned.x + 0.5f), turned.y, cameraOrigin.y + span * (turned.z + 0.5f)};
}

}  // namespace Corvane
