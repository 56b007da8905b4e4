/*
 * Ties one box to one slot of the shared culling table and passes visibility changes on to a
 * callback. cullingId is the whole registration state: Enable fills it, Disable resets it to -1,
 * and the other methods test it before they touch the table. The table keeps this object's address
 * as observer, which is why copying is deleted and the destructor unregisters.
 */
#include "render/world/SrpSceneObj.h"

#include "engine/base/Service.h"

namespace SrpEngine {

SrpSceneObj::SrpSceneObj(const Engine::Vector3& center, const Engine::Vector3& extents)
    : center(center), extents(extents) {}

SrpSceneObj::~SrpSceneObj() {
    // At shutdown the culling may have gone before its last owners.
    if (cullingId >= 0 && Engine::Services::Find<Modules::SceneObjBoundsCullings>()) {
        Disable();
    }
}

void SrpSceneObj::Enable() {
    if (cullingId < 0) {
        cullingId = Modules::SceneObjBoundsCullings::Instance().AddCullingBounds(center, extents, *this);
    }
}

void SrpSceneObj::Disable() {
    if (cullingId >= 0) {
        Modules::SceneObjBoundsCullings::Instance().RemoveCullingBounds(cullingId);
        // Forgotten at once, since the table may hand the same index to another owner.
        cullingId = -1;
    }
}

void SrpSceneObj::SetCullingBounds(const Engine::Vector3& newCenter, const Engine::Vector3& newExtents) {
    center = newCenter;
    extents = newExtents;
    Update();
}

void SrpSceneObj::UpdateCenter(const Engine::Vector3& newCenter) {
    center = newCenter;
    Update();
}

void SrpSceneObj::Update() {
    // While unregistered the new box is only stored, and the next Enable registers it.
    if (cullingId >= 0) {
        Modules::SceneObjBoundsCullings::Instance().UpdateCullingBounds(cullingId, center, extents);
    }
}

void SrpSceneObj::InVisible() {
    // The callback is optional, and calling an empty std::function would throw.
    if (visibleChangedCallBack) {
        visibleChangedCallBack(true);
    }
}

void SrpSceneObj::OutVisible() {
    if (visibleChangedCallBack) {
        visibleChangedCallBack(false);
    }
}

}  // namespace SrpEngine
