#pragma once

#include "engine/base/Math.h"

namespace SrpEngine {

/// Told by the bounds culling when a registered box turns visible or hidden on screen; gives the cost of acting on
/// it.
class IBoundsCullingObserver {
public:
    virtual ~IBoundsCullingObserver() = default;
    virtual int OnCullingInvoke(bool active, int param) = 0;
};

/// The budgeted screen-size culling of registered boxes, which the world layer supplies through
/// `BoundsCullingHook`. Until it does, nothing is culled by screen size.
class IBoundsCullings {
public:
    virtual ~IBoundsCullings() = default;
    /// The slot of the new box. `param` comes back with every notice to `observer`.
    virtual int AddCullingBounds(const Engine::Vector3& center, const Engine::Vector3& extents, float cullingNear,
                                 float screenSizeCulling, IBoundsCullingObserver* observer, int param,
                                 bool visible) = 0;
    virtual void UpdateCullingBounds(int slot, const Engine::Vector3& center, const Engine::Vector3& extents,
                                     float cullingNear, float screenSizeCulling) = 0;
    virtual void RemoveCullingBounds(int slot) = 0;
};

/// Where the bounds culling of effects and actors plugs in; a service.
struct BoundsCullingHook {
    IBoundsCullings* boundsCullings = nullptr;
};

}  // namespace SrpEngine
