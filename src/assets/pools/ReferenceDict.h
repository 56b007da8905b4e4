#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "assets/pools/PoolKinds.h"
#include "core/scheduling/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Corvane {

/// Ties one pool use of an asset to the object that shows it. Pointing it elsewhere gives the use back at once; its
/// end hands the asset to ReferenceDict, which gives the use back on the main thread in its frame step.
template <class Kind>
class PooledReference {
public:
    using Object = typename Kind::Object;

    PooledReference() = default;
    PooledReference(const PooledReference&) = delete;
    ~PooledReference() { TryRelease(true); }

    void TryRetain();
    void TryRelease(bool finilized);
    bool IsRetained() const { return isRetained; }

protected:
    void Set(const Engine::Ref<Object>& newTarget);

    Engine::Ref<Object> target;
    bool isRetained = false;
};

/// A clone's use of its template.
class PrefabReference final : public PooledReference<PoolKinds::Prefab> {
public:
    void SetPrefab(const Engine::Ref<Engine::GameObject>& prefab) { Set(prefab); }
    const Engine::Ref<Engine::GameObject>& Prefab() const { return target; }
};

/// A UI image's use of its sprite.
class SpriteReference final : public PooledReference<PoolKinds::Sprite> {
public:
    void SetSprite(const Engine::Ref<Engine::Sprite>& sprite) { Set(sprite); }
    const Engine::Ref<Engine::Sprite>& Sprite() const { return target; }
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

/// Carries an image's sprite reference; the reference ends with it.
class SpriteReferenceHolder final : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SpriteReferenceHolder>& type);

    void SetSpriteReference(std::shared_ptr<SpriteReference> spriteRef) { _spriteRef = std::move(spriteRef); }
    const std::shared_ptr<SpriteReference>& SpriteRef() const { return _spriteRef; }

private:
    std::shared_ptr<SpriteReference> _spriteRef;
};

/// Finds the reference of a clone or an image by its identity, and gives back on the main thread the uses whose
/// references have ended. Its frame step runs on the Scheduler from its first use on.
class ReferenceDict {
public:
    ReferenceDict();
    ReferenceDict(const ReferenceDict&) = delete;
    ~ReferenceDict();

    /// The clone's reference, made when it has none, pointed at the template.
    static std::shared_ptr<PrefabReference> AddPrefabReference(const Engine::GameObject& clone,
                                                               const Engine::Ref<Engine::GameObject>& prefab);

    /// The image's reference, made when it has none, pointed at the sprite.
    static std::shared_ptr<SpriteReference> AddSpriteReference(const Engine::Component& image,
                                                               const Engine::Ref<Engine::Sprite>& sprite);

    /// Any thread: one use back at the next frame step.
    static void ReleasePrefab(Engine::Ref<Engine::GameObject> prefab);
    static void ReleaseSprite(Engine::Ref<Engine::Sprite> sprite);

    /// Frees the handed-back uses, last first, and drops dead references every 5 seconds of game time.
    static void Update();

    /// For a restart: registers the frame step again.
    static void Reset();

    static size_t PendingReleases();

private:
    static ReferenceDict& Get() { return Engine::Service<ReferenceDict>(); }

    /// Frees what other threads have handed over since the last frame.
    void ReleaseQueued();
    /// Drops the entries whose references have ended.
    [[gnu::noinline]] void CollectExpired(float now);

    std::unordered_map<int32_t, std::weak_ptr<SpriteReference>> spriteDict;
    std::unordered_map<int32_t, std::weak_ptr<PrefabReference>> prefabDict;
    std::mutex needReleaseSpriteLock;
    std::vector<Engine::Ref<Engine::Sprite>> needReleaseSprites;
    std::vector<Engine::Ref<Engine::Sprite>> releasingSprites;
    std::mutex needReleaseLock;
    std::vector<Engine::Ref<Engine::GameObject>> needReleasePrefabs;
    std::vector<Engine::Ref<Engine::GameObject>> releasing;
    std::atomic<bool> anyReleaseQueued =
        false;  ///< Set with either list's lock held, so a frame with none locks nothing.
    float lastGCTime = 0.0f;
    float gcInterval = 5.0f;
    FrameListenerHandle updateHandle;
};

}  // namespace Corvane
