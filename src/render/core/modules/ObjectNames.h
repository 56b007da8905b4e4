#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "core/singletons/Singleton.h"
#include "engine/object/Object.h"
#include "render/core/util/Singleton.h"

namespace SrpEngine {

/// Keeps the names of objects that are asked for again and again: the first request reads an object's name into a
/// ring of slots, later ones return the kept text. When the ring is full the index is emptied and filling starts
/// over, so every object is read afresh on its next request. Main thread only.
class ObjectNameCache {
public:
    static constexpr int MAX_SLOT_SIZE = 8192;

    ObjectNameCache() { slotIndexDic.reserve(MAX_SLOT_SIZE); }

    const std::string& GetObjectName(const Engine::Object& object);
    /// Renames the object, and its kept name when it has one.
    void SetObjectName(Engine::Object& object, const std::string& name);

    int CurrentSlot() const { return curSlotIndex; }

private:
    std::unordered_map<int32_t, int> slotIndexDic;
    std::array<std::string, MAX_SLOT_SIZE> nameSlots;
    int curSlotIndex = 0;
};

/// The render engine's name cache.
class ObjectNames final : public ObjectNameCache, public Singleton<ObjectNames> {
public:
    ObjectNames() = default;
};

}  // namespace SrpEngine

namespace Game {

/// The same cache for the rest of the client.
class ObjectNameMgr final : public SrpEngine::ObjectNameCache, public Corvane::Singleton<ObjectNameMgr> {
public:
    ObjectNameMgr() = default;
};

}  // namespace Game
