#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"

namespace SrpEngine {

/// Told when a registered box enters or leaves the main camera's view.
class ICulling {
public:
    virtual void InVisible() = 0;
    virtual void OutVisible() = 0;

protected:
    ~ICulling() = default;
};

namespace Modules {

/// Keeps a visibility flag for the boxes of scene objects and tells each box's observer when the flag changes. The
/// boxes are tested against the main camera's frustum once a frame, before the cameras draw; with no main camera
/// the flags stay as they are. A new box counts as visible and is first reported when that changes. Observers may
/// add and remove boxes while they are told. Main thread only.
class SceneObjBoundsCullings {
public:
    static SceneObjBoundsCullings& Instance();

    SceneObjBoundsCullings();

    /// The slot of the new box; it stays the box's until removed.
    int32_t AddCullingBounds(const Engine::Vector3& center, const Engine::Vector3& extents, ICulling& cullingObserver);

    /// Ignored for a slot that is not in use.
    void RemoveCullingBounds(int32_t index);
    void UpdateCullingBounds(int32_t index, const Engine::Vector3& center, const Engine::Vector3& extents);

    /// Whether the box of the slot was in view at the last test; false for a slot not in use.
    bool IsActive(int32_t index) const;

    /// Tests every box against the main camera and tells the observers of those that changed.
    void Execute();

private:
    enum class SlotState : uint8_t { Free, Using };

    struct CullingInfo {
        Engine::Vector3 center{0.0f};
        Engine::Vector3 extents{0.0f};
        ICulling* cullingObserver = nullptr;
        SlotState slotState = SlotState::Free;
        bool isActive = true;
        bool lastSyncActiveState = true;
    };

    bool InUse(int32_t index) const;

    std::vector<CullingInfo> cullingInfos;
    std::vector<int32_t> freeSlotIndices;
    Engine::Subscription frame;
};

}  // namespace Modules
}  // namespace SrpEngine
