#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "render/world/scene/PVSData.h"
#include "render/world/scene/SRPSceneObjects.h"

namespace SrpEngine::PVS {

/// A scene's potentially visible sets in use: each frame it finds the main camera's cell and takes that cell's set,
/// which the queries answer from. One instance is enabled at a time; the queries are for every subsystem.
class SRPSceneOcclusionCulling final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SRPSceneOcclusionCulling>& type);

    /// The enabled instance, or null.
    static SRPSceneOcclusionCulling* Instance();

    /// True unless the current set of an enabled instance has a zero byte at the index.
    static bool IsOcclusionVisible(int32_t sceneIndex);
    /// True unless an enabled instance with a current set stands in a cell without the flag.
    static bool IsPlanarHighQuality();
    /// Switches the current instance's answers, if there is one; the cell tracking goes on.
    static void SetEnable(bool enable);

    /// Switches this instance's answers.
    void Enable(bool value) { enable = value; }
    bool IsEnabled() const { return enable; }

    const Engine::Ref<PVSData>& Data() const { return data; }
    /// A new asset starts afresh from the camera's cell; none has no cell.
    void SetData(const Engine::Ref<PVSData>& value);

    /// One frame's cell tracking.
    void UpdateCell();

    int32_t LastInfoIndex() const { return lastInfoIndex; }
    /// The current visible set, or null.
    const Engine::Bytes* CurVisibleObjs() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    Engine::Ref<PVSData> data;
    int32_t lastInfoIndex = -1;
    /// The set's index in `data`; kept apart from `lastInfoIndex`, which stays when the set is missing.
    int32_t curInfoIndex = -1;
    bool enable = true;
    bool usePlanarHighQuality = false;
};

/// Links a PVS decision to a scene object's record.
class PVSRenderer {
public:
    explicit PVSRenderer(Modules::BaseSRPSceneObject* sceneObject = nullptr) : sceneObj(sceneObject) {}

    /// Occlusion-culls the record exactly when not active.
    void SetActive(bool active) {
        if (sceneObj) {
            sceneObj->SetIsOcclusionCulled(!active);
        }
    }

    Modules::BaseSRPSceneObject* sceneObj;
};

}  // namespace SrpEngine::PVS
