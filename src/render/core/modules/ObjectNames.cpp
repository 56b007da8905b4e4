/*
 * Names are keyed by instance id and read on a miss only, so renames must go through SetObjectName
 * to reach a kept name.
 */
#include "render/core/modules/ObjectNames.h"

namespace SrpEngine {

const std::string& ObjectNameCache::GetObjectName(const Engine::Object& object) {
    const int32_t id = object.InstanceId();
    if (const auto found = slotIndexDic.find(id); found != slotIndexDic.end()) {
        return nameSlots[static_cast<size_t>(found->second)];
    }
    const int slot = curSlotIndex++;
    slotIndexDic.emplace(id, slot);
    nameSlots[static_cast<size_t>(slot)] = object.Name();
    // Filling slot 8191 empties only the index; the texts stay, so the reference returned below is
    // still valid.
    if (curSlotIndex > MAX_SLOT_SIZE - 1) {
        slotIndexDic.clear();
        curSlotIndex = 0;
    }
    return nameSlots[static_cast<size_t>(slot)];
}

void ObjectNameCache::SetObjectName(Engine::Object& object, const std::string& name) {
    if (const auto found = slotIndexDic.find(object.InstanceId()); found != slotIndexDic.end()) {
        nameSlots[static_cast<size_t>(found->second)] = name;
    }
    object.SetName(name);
}

}  // namespace SrpEngine
