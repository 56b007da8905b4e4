#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/scheduling/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

/// Ties one pool use of a template to the clone that shows it. Pointing it elsewhere gives the use back at once; its
/// end hands the template to ReferenceDict, which gives the use back on the main thread in its frame step.
class PrefabReference {
public:
    PrefabReference() = default;
    PrefabReference(const PrefabReference&) = delete;
    ~PrefabReference() { TryRelease(true); }

    void SetPrefab(const Engine::Ref<Engine::GameObject>& prefab);
    void TryRetain();
    void TryRelease(bool finilized);

    const Engine::Ref<Engine::GameObject>& Prefab() const { return prefab; }
    bool IsRetained() const { return isRetained; }

private:
    Engine::Ref<Engine::GameObject> prefab;
    bool isRetained = false;
};

/// Carries a clone's template reference; the reference ends with it.
class PrefabReferenceHolder final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PrefabReferenceHolder>& type);

    void SetPrefabReference(std::shared_ptr<PrefabReference> prefabRef) { _prefabRef = std::move(prefabRef); }
    const std::shared_ptr<PrefabReference>& PrefabRef() const { return _prefabRef; }

private:
    std::shared_ptr<PrefabReference> _prefabRef;
};

/// Finds the reference of a clone by the clone's identity, and gives back on the main thread the uses whose
/// references have ended. Its frame step runs on the Scheduler from its first use on.
class ReferenceDict {
public:
    ReferenceDict();
    ReferenceDict(const ReferenceDict&) = delete;
    ~ReferenceDict();

    /// The clone's reference, made when it has none, pointed at the template.
    static std::shared_ptr<PrefabReference> AddPrefabReference(const Engine::GameObject& clone,
                                                               const Engine::Ref<Engine::GameObject>& prefab);

    /// Any thread: one use back at the next frame step.
    static void ReleasePrefab(Engine::Ref<Engine::GameObject> prefab);

    /// Frees the handed-back uses, last first, and drops dead references every 5 seconds of game time.
    static void Update();

    /// For a restart: registers the frame step again.
    static void Reset();

    static size_t PendingReleases();

private:
    static ReferenceDict& Get() { return Engine::Service<ReferenceDict>(); }

    std::unordered_map<int32_t, std::weak_ptr<PrefabReference>> prefabDict;
    std::mutex needReleaseLock;
    std::vector<Engine::Ref<Engine::GameObject>> needReleasePrefabs;
    std::vector<Engine::Ref<Engine::GameObject>> releasing;
    float lastGCTime = 0.0f;
    float gcInterval = 5.0f;
    FrameListenerHandle updateHandle;
};

}  // namespace Corvane
